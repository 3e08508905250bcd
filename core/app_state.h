#pragma once
// The working state of one run of Lumivault: every upper-case field of the
// main window with its start value. The main window owns one instance; tabs
// and dialogs get a reference to it.

#include "core/file_types.h"

#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

namespace lv::core {

using Argb = std::uint32_t;

struct AppState {
  // Paths and names.
  QString ROOTPATH;
  QString FILE_DELIM = QStringLiteral("/");
  QChar FILE_DELIM2 = QLatin1Char('/');
  QString HELPPATH;
  QString STYLE_PATH;
  QString BMP_PATH;
  QString BMPFILE_EXT = QStringLiteral(".Ico");
  QString HLDCAPTION = QStringLiteral("Lumi Vault 7.9 for Windows");
  QString PICTFOLDER;
  QString COPYMOVETO_FOLDER;
  QString WKDWNLD_PATH;
  QString SAVETOTRAN_FOLDER;
  QString STYLE_NAME = QStringLiteral("Air.Style");
  QString CURRENT_SLIDESHOWFILE = QStringLiteral("SlideShows.cds");
  QString CURRENT_SLIDESHOWAUDFILE = QStringLiteral("SlideShowsAUD.cds");
  QString CURRENT_SLIDESHOWHDRFILE = QStringLiteral("SlideShowsHDR.cds");
  QString CURRENT_PHOTOALBUMFILE = QStringLiteral("Favorites.cds");
  QString CURRENT_SLIDESHOW = QStringLiteral("New Slide Show");
  QString CURRENT_SLIDESHOWAUD = QStringLiteral("New Slide Show");
  QString CURR_TYPE = QStringLiteral("DA");
  QString EMAIL_MODE = QStringLiteral("R");
  QString DRAW_MODE = QStringLiteral("LINE");
  QString FOCUSEDCONTROL = QStringLiteral("IMAGE1");
  QString FRMSAVE_FLG = QStringLiteral("O");
  QString DSTMODE = QStringLiteral("C");
  QString HPWIDTH = QStringLiteral("100");
  QString HPHEIGHT = QStringLiteral("80");
  QString SELEXT = QStringLiteral("jpg");
  QString SETFOLDER;
  QString WKFILTER;
  QString LASTPICTURE;
  QString PICTFILENAME;
  QString CURRENT_PATH;
  QString HLDPATH;
  QString CURRENT_THUMBS;
  QString LOCAL_USER;

  // Cleared at start.
  QString START_THUMBNAILS, START_SLIDESHOW, START_FAVORITES, CURR_PHOTOALBUM, CURR_ALBPHOFILE,
      CURRENT_SSPICTURE, CURRENT_SSAUDIO, CURRENT_PHOTOPATH, HLDPATH2, FROM_EMAIL,
      REPLYFORWRD_FLG, OPTNS_PHOTALB, RENAME_FILE, HTML_PATH, TOPATH, PAGE_TITLE, PAGE_NAME,
      WKZIPFILE, PARM_FILE;
  QString MESSAGEWIN_MSG = QStringLiteral("Are You sure You want to Delete the Current Record ?");

  // Numbers.
  int JPG_QUAL = 100;
  int IMAGE1_HEIGHT = 230;
  int WINLEFT = 50, WINTOP = 50, WINHEIGHT = 628, WINWIDTH = 969;
  int WKALBCOUNT = 1, WKVIDCOUNT = 1, WKMUSCOUNT = 1;
  int TOTLTHMBDSP = 1;
  int WKCOUNT = 1;
  int MEDIA_CTN = 0, FEEDOFFSET = 0, ZIPHTML_CTN = 0;
  // The media tab: file playing, album-show seconds per picture.
  int MPLAY_CTN = 0, CURRTIME2 = 5;
  QString CURR_ALBUM, CURRTRAN, CURRTIME;
  int HTMLPAGE_COUNT = 0, FIRST_PAGE = 0, LAST_PAGE = 0, CUR_PAGE = 0, TOTAL_PICS = 0,
      PICSPER_PAGE = 0, PICSPERROW = 0, PICSPERCOL = 0, BGNPICTCNT = 0, ENDPICTCNT = 0,
      RENAME_COUNT = 0;
  int IMAGE_ARRPOS = 0, UNDO_POS = 0;
  FilterPositions filters;  // HLDFILTER_INDEX .. HLDFILTER_INDEX4
  // Drawing on the working picture (positions in picture pixels).
  float WKARCANGLE = 180, WKARCANGLE2 = 180;
  float WKFONTWIDTH = 100, WKFONTHEIGHT = 100;
  float WKBGNREG_X = 0, WKBGNREG_Y = 0, WKENDREG_X = 0, WKENDREG_Y = 0;
  QPointF P1, P2;
  QRectF WKRECT;
  float DRAWPEN_THK = 1, DRWSHPPEN_THK = 1;
  // Marking the merge area on the merge source (its pixels).
  float WKBGNREG2_X = 0, WKBGNREG2_Y = 0, WKENDREG2_X = 0, WKENDREG2_Y = 0;
  QRectF WKRECT2;
  int HLDLIST8_INDEX = -1;

  // Colours (ARGB).
  Argb PATHFILL_CLR = 0xFF008000, PATHINN_CLR = 0xFF000000, PATHOUT_CLR = 0xFF808080;
  Argb DRAW_COLOR = 0xFF000000;
  Argb BACKGRND_CLR = 0xFF000000, INNERFRAM_CLR = 0xFF8A2BE2, OUTERFRAM_CLR = 0xFF2E8B57;

  // Flags.
  bool SKIP_FLG = true;
  bool DRWFIL_FLG = true;
  bool HTMLUSE_FLG = true;
  bool FIRST_TIME_FLG = false, OPTIONS_FLG = false, SLIDESHOW_FLG = false, SLIDESHOW2_FLG = false,
       CANCEL_FLG = false, PRNTPRMPT_FLG = false, VGRIDLINES_FLG = false, HGRIDLINES_FLG = false,
       EMSETUP_FLG = false, HELPWIN_FLG = false, FRMOPTIONS_FLG = false, FRMPRINT_FLG = false,
       FRMOPTNS_FLG = false, RESIZEON_FLG = false, SAVESSPICT_FLG = false,
       AUTOSAVETRAN_FLG = false, FRMCAM_FLG = false, FRMTETH_FLG = false, FRMCLOUD_FLG = false,
       USETOEMAIL_FLG = false, PLYLSTLOOP_FLG = false, MOUSEDOWN_FLG = false,
       MOUSEDOWN_FLG2 = false, DRAW_FLG = false, DRAW2_FLG = false, DRAW3_FLG = false,
       DRAW4_FLG = false, FRSTRECT_FLG = false, FRSTRNDRECT_FLG = false,
       FRSTELLIPSE_FLG = false, IMAGENOBITMAP_FLG = false, DRWINN_FLG = false,
       DRWOUT_FLG = false, NEEDSAVE_FLG = false, RESZLRG_FLG = false, CROP_FLG = false,
       HTMLASPECT_FLG = false, HTMLZIP_FLG = false, PLAY_MLIST_FLG = false,
       PLAY_VLIST_FLG = false, GCONNECTED_FLG = false, YCONNECTED_FLG = false,
       FCONNECTED_FLG = false, FBSKIP_FLG = false, MOUSEDOWNSPLT_FLG = false,
       QKSTRTNO_FLG = false;

  // Fixed arrays (slots indexed from 0).
  std::array<QString, 93> ALPHA_ARR;
  std::array<QString, 93> ALPHCNV_ARR;
  std::array<QString, 302> DRWIMAGE_ARR;  // undo snapshots, slots 1..301
  std::array<QString, 502> HTMLPICTS_ARR;
  std::array<QString, 502> ZIPHTML_ARR;
  QStringList MEDIA_ARR;  // the play list of the media tab (no fixed size)
  FileTypeTables types;  // EXT_PICT_ARR, EXT_MULT_ARR, FILETYPE_ARR, labels ...

  // Path of a working file or folder directly under ROOTPATH.
  QString rootFile(const QString& name) const { return ROOTPATH + FILE_DELIM + name; }
  // ROOTPATH + delimiter + folder + delimiter + name.
  QString folderFile(const QString& folder, const QString& name) const {
    return ROOTPATH + FILE_DELIM + folder + FILE_DELIM + name;
  }
  void clearUndoSlots() {
    for (int i = 1; i <= 301; ++i) DRWIMAGE_ARR[i].clear();
  }
};

}  // namespace lv::core
