#pragma once
// The shared record of the classic program: one instance, owned by the main
// window and handed to every tab form and dialog. Other windows add their
// own fields here as they land.

#include <QString>

#include <array>
#include <atomic>

namespace lv::classic {

inline constexpr int kColorCount = 27;

// The option values kept in "Options.INI" beside the main window's own.
struct ClassicOptions {
  double ThumbHeight = 2.2;      // centimetres
  double ThumbWidth = 2.2;       // centimetres
  int ThumbDepth = 8;            // bits a pixel
  int HelpLeft = 500;
  int HelpTop = 100;
  int HelpHeight = 400;
  int HelpWidth = 600;
  int JpgQuality = 9;            // 0-99
  int PlayerVolume = -600;
  int DocFontColor = 0;          // classic colour value
  int DocFontSize = 10;
  QString DocFontName = QStringLiteral("MS Sans Serif");
  QString FromAddress;
  QString ToAddress1;
  QString ToAddress2;
  QString ToAddress3;
  bool BoldText = false;         // "Use Bold Type on Program Text"
  bool GridLines = false;        // "Use Grid Lines on File Explorer"
  bool ShowSource = false;       // "Display HTML or DOC Source"
  bool ShowTips = false;         // "Show Start Up Tips when program starts."
};

struct TGlobals {
  QString ProgramFolder;   // no trailing separator
  QString CurrentFile;
  QString PictureFile;
  QString DocumentFile;
  QString TempFolder;      // ProgramFolder + "/Temp/"
  QString StartFile;
  bool PictureModified = false;
  bool ThumbsStale = true;
  bool SlideShowAddMode = false;
  bool OrganizerAddMode = false;
  bool DistributeAddMode = false;
  QString LastAddedFile;
  bool OrganizerChanged = false;
  // Read by worker threads (file search, distribution job) while they run.
  std::atomic<bool> SearchRunning{false};
  std::atomic<bool> CancelRequest{false};
  QString SearchPattern;
  QString MailMode;        // "S" send, "R" receive
  QString TipsMode;        // "N" start-up tips, "X" quick tips
  QString HelpFile;
  bool HelpWindowOpen = false;
  bool PictureFromUrl = false;
  QString ConfigPage = QStringLiteral("C");  // "C" colours, "O" options
  bool UrlDialogOpen = false;

  ClassicOptions Options;
  std::array<int, kColorCount> Colors{};
};

}  // namespace lv::classic
