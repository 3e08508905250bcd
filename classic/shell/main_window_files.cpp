// File commands of the classic main window: open, save as, copy, rename,
// delete, new folder, convert, unzip.
#include "classic/shell/classic_path.h"
#include "classic/shell/file_copy.h"
#include "classic/shell/folder_browser.h"
#include "classic/shell/main_window.h"
#include "classic/shell/navigation.h"
#include "classic/shell/open_route.h"
#include "classic/shell/scanner_panel.h"
#include "classic/shell/tab_forms.h"
#include "platform/files/file_names.h"
#include "platform/imaging/picture_io.h"
#include "platform/net/file_download.h"
#include "platform/ui/ports.h"
#include "platform/zip/safe_extract.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QNetworkAccessManager>
#include <QDir>
#include <QFileInfo>
#include "classic/shell/folder_list_model.h"

namespace lv::classic {
namespace {

const QString kTitle = QStringLiteral("Lumi Vault");
const QString kCopyFailed = QStringLiteral("Error Copying File - File not Copied.");

// The picture formats Save As offers, in order.
const QString kSaveDialog2Filter = QStringLiteral(
    "JPEG Bitmap (JPG)|*.jpg|CompuServe Bitmap (GIF)|*.gif|TIFF Bitmap (TIF)|*.tif|"
    "PaintBrush (PCX)|*.pcx|Portable Network Graphics (PNG)|*.png|Windows Bitmap (BMP)|*.bmp|"
    "OS/2 Bitmap (BMP)|*.bmp|Targa Bitmap (TGA)|*.tga|Portable PixMap (PXM)|*.pxm|"
    "Portable PixMap (PPM)|*.ppm|Portable GreyMap (PGM)|*.pgm|Portable Bitmap (PBM)|*.pbm|"
    "JPEG2000 (JP2)|*.jp2|JPEG2000 Code Stream (J2K)|*.j2k|Multipage PCX (DCX)|*.dcx");

// Turns the Save As filter into bare extensions in dialog order. The pattern fields are the
// odd-indexed parts, and mid(2) drops the "*.", so "*.jpg" gives "jpg". Both BMP entries give
// "bmp", which keeps this list aligned with the dialog's filter index.
QStringList saveDialog2Extensions() {
  QStringList out;
  const QStringList parts = kSaveDialog2Filter.split('|');
  for (qsizetype i = 1; i < parts.size(); i += 2) out << parts[i].mid(2);
  return out;
}

// Builds the Open dialog's filters in this order: one combined entry for every readable extension
// in lower case, then "All Files", then one entry per extension ("PNG (*.png)" for "PNG"), then
// the three video types.
QStringList openDialog1Filters() {
  QStringList common;
  QStringList each;
  for (const QString& ext : imaging::readableExtensions()) {
    common << "*." + ext.toLower();
    each << QStringLiteral("%1 (*.%2)").arg(ext, ext.toLower());
  }
  QStringList out{"Common Graphic Files (" + common.join(' ') + ")", "All Files (*)"};
  out << each << "Video for Windows (*.avi)" << "Mpeg (*.mpeg *.mpg)"
      << "Windows Media Video (*.wmv)";
  return out;
}

}  // namespace

// Lets the user pick one file in the browser's current folder. A file without an extension is
// ignored; otherwise its class is stored in the shared state before OpenFile runs.
void TLumivault1::OpenPictDialog() {
  ui::FileRequest r;
  r.caption = "Open File";
  r.directory = browser_->folder();
  r.filters = openDialog1Filters();
  r.selectedFilter = 1;
  const ui::FileChoice c = ui::dialogs().openFiles(this, r, false);
  if (!c.accepted()) return;
  const QString path = c.paths.first();
  if (ClassicExtension(path).isEmpty()) return;
  // The class must be stored first because OpenFile is handed only the path.
  state_.Class = ClassifyFileType(types_, ClassicExtension(path));
  OpenFile(path);  // asks about unsaved edits before a picture replaces them
}

// Writes the picture tab's picture under a name the user picks, starting in the current picture's
// folder with its base name proposed. It returns false when there is no picture, on cancel, on a
// blank name, when a replace is declined or when the write fails, and true only after a good
// write.
bool TLumivault1::savePictureAs() {
  if (!TabPicture1 || TabPicture1->picture().isNull()) return false;
  ui::FileRequest r;
  r.caption = "Save File As";
  r.directory = QFileInfo(g_.PictureFile).absolutePath();
  r.proposedName = QFileInfo(g_.PictureFile).completeBaseName();
  r.filters = files::ToQtNameFilters(kSaveDialog2Filter);
  r.selectedFilter = 1;
  const ui::FileChoice c = ui::dialogs().saveFile(this, r);
  if (!c.accepted() || c.paths.first().trimmed().isEmpty()) return false;
  QString name = c.paths.first();
  // The extension goes on before the replace question, so the question
  // names the file that is really written.
  if (ClassicExtension(name).isEmpty()) {
    const QStringList exts = saveDialog2Extensions();
    // filterIndex is treated as 1-based and clamped to 1..15, so any index still picks a real
    // extension. Index 1 gives "jpg", so "scan" becomes "scan.jpg".
    const int i = std::clamp(c.filterIndex, 1, int(exts.size())) - 1;
    name += '.' + exts[i];
  }
  if (QFileInfo::exists(name) && !question("Do You want to Replace File - " + name + "?"))
    return false;
  const imaging::SaveResult saved = imaging::writePicture(TabPicture1->picture(), name, -1);
  if (!saved.ok()) {
    ui::dialogs().message(this, ui::Severity::Warning, kTitle, saved.message, {ui::Button::Ok});
    return false;
  }
  // The edit flags are cleared and both file names moved to the new path only after a good write,
  // so a failed save keeps the old name and the unsaved state.
  g_.PictureModified = false;
  TabPicture1->TabEdited = false;
  g_.PictureFile = g_.CurrentFile = name;
  SetStatusBarImage();
  return true;
}

// Save As for the active tab. The picture tab goes through savePictureAs, the multimedia and
// document tabs copy their source file to a chosen path, and any other tab returns false.
bool TLumivault1::SaveCurrentFile() {
  const int tab = activeTab();
  QString source;
  if (tab == kTabPicture) return savePictureAs();
  if (tab == kTabMultiMedia) source = TabMultiMedia1->mediaFile();
  else if (tab == kTabDocument) source = g_.DocumentFile;
  else return false;
  const QString ext = ClassicExtension(source);
  if (source.isEmpty() || ext.isEmpty()) return false;
  const FileClass cls = ClassifyFileType(types_, ext);
  // Only multimedia or text sources are copied. A source of another class, or one with no name or
  // extension, returns false without showing a dialog.
  if (!cls.IsMultimedia && !cls.IsText) return false;
  ui::FileRequest r;
  r.caption = "Save File As";
  r.directory = QFileInfo(source).absolutePath();
  // ClassicExtension keeps the dot, so mid(1) drops it. For a source ending ".MP3" the suffix is
  // "MP3" and the only filter reads "File Type - MP3| *.MP3".
  r.defaultSuffix = ext.mid(1);
  r.filters = files::ToQtNameFilters("File Type - " + ext.mid(1) + "| *" + ext);
  const ui::FileChoice c = ui::dialogs().saveFile(this, r);
  if (!c.accepted()) return false;
  if (!CopyFileOver(source, c.paths.first())) {
    information(kCopyFailed);
    return false;
  }
  return true;
}

// Copies (mode 'C') or moves (any other mode) a file picked in the browser's folder to a second
// path picked in a save dialog. Both dialogs share one caption, and either failure shows the same
// copy-failed message.
void TLumivault1::CopyRenameFile(QChar mode) {
  QString filter;
  // Each row of the type table adds "label|pattern|" to the filter text; the loop stops one row
  // short of kFilterRows.
  for (int row = 0; row < kFilterRows - 1; ++row)
    filter += types_.FILELABEL_ARR[row] + '|' + types_.FILEFILTR_ARR[row] + '|';
  ui::FileRequest open;
  open.caption = mode == 'C' ? "Copy File" : "Rename File";
  open.directory = browser_->folder();
  open.filters = files::ToQtNameFilters(filter);
  const ui::FileChoice from = ui::dialogs().openFiles(this, open, false);
  if (!from.accepted()) return;
  const QString source = from.paths.first();
  const QString ext = ClassicExtension(source);
  ui::FileRequest save;
  save.caption = open.caption;
  save.directory = QFileInfo(source).absolutePath();
  save.defaultSuffix = ext.mid(1);
  // If the picked file has no extension, the save dialog gets no filter.
  if (!ext.isEmpty()) save.filters = files::ToQtNameFilters("File Type - " + ext.mid(1) + "| *" + ext);
  const ui::FileChoice to = ui::dialogs().saveFile(this, save);
  if (!to.accepted()) return;
  const bool ok = mode == 'C' ? CopyFileOver(source, to.paths.first())
                              : MoveFileOver(source, to.paths.first());
  if (!ok) information(kCopyFailed);
}

// Sends the file under the browser list's current item to the Trash after asking. Nothing happens
// without a current item, and a failed move only shows a warning.
void TLumivault1::DeleteFile() {
  const QModelIndex index = browser_->listView()->currentIndex();
  if (!index.isValid()) return;
  const QString path = browser_->listModel()->filePath(index);
  if (!question("Do You want to move " + path + " to the Trash?")) return;
  if (!QFile::moveToTrash(path))
    ui::dialogs().message(this, ui::Severity::Warning, kTitle,
                          "Could not move " + path + " to the Trash.", {ui::Button::Ok});
}

// Makes a folder in the browser's current folder, then selects it and opens in-place editing so
// its name can be changed at once.
void TLumivault1::CreateNewFolder() {
  const QString base = browser_->folder();
  if (base.isEmpty()) return;
  QString name = "New Folder";
  // Picks the first free name, tested on disk under base: "New Folder", then "New Folder (2)",
  // "New Folder (3)" and so on.
  for (int n = 2; QFileInfo::exists(ClassicPath::join(base, name)); ++n)
    name = QStringLiteral("New Folder (%1)").arg(n);
  const QModelIndex made = browser_->listModel()->mkdir(name);
  if (!made.isValid()) {
    ui::dialogs().message(this, ui::Severity::Warning, kTitle,
                          "Could not create a folder in " + base + ".", {ui::Button::Ok});
    return;
  }
  browser_->listView()->setCurrentIndex(made);
  browser_->listView()->edit(made);
}

// Converting means opening a picture and saving it again under another format. The current file
// must already be classed as a picture.
void TLumivault1::ConvertFile() {
  if (!ClassifyFileType(types_, ClassicExtension(g_.CurrentFile)).IsPicture) {
    information("Can Only Convert Image or Picture Files.");
    return;
  }
  OpenPictDialog();
  // Whether the save step runs depends only on which tab is active afterwards, not on whether a
  // file was actually opened.
  if (activeTab() == kTabPicture) savePictureAs();
}

// Unpacks the current file into the folder UnzipTarget derives from it. A non-ZIP name or an empty
// base gives an empty target, and then nothing is done. Entries the extractor refused are listed
// in a warning even when the rest unpacked.
void TLumivault1::UnZipFile() {
  const QString target = UnzipTarget(g_.CurrentFile);
  if (target.isEmpty()) return;
  const zip::ExtractResult r = zip::extractAll(g_.CurrentFile, target);
  if (!r.ok) {
    ui::dialogs().message(this, ui::Severity::Warning, kTitle, r.error, {ui::Button::Ok});
  } else if (!r.refused.isEmpty()) {
    ui::dialogs().message(this, ui::Severity::Warning, kTitle,
                          "These entries were not unpacked (they would land outside " + target +
                              " or are links or devices):\n" + r.refused.join('\n'),
                          {ui::Button::Ok});
  }
}

}  // namespace lv::classic

namespace lv::classic {

// Places the scanner panel near the window's top-left corner, in front of sibling widgets, and
// fills its device list.
void TLumivault1::TwainSelectSource() {
  Frame2->move(10, 10);
  Frame2->show();
  Frame2->raise();
  Frame2->listSources();
}

// Scans one image from the selected device into the Pictures folder under the program folder, then
// opens it. The callback runs when the scan ends.
void TLumivault1::TwainAcquire() {
  const QString folder = ClassicPath::join(g_.ProgramFolder, "\\Pictures");
  Frame2->acquire([this, folder](const QImage& image, const QString& error) {
    if (image.isNull()) {
      // Failure or cancel: nothing is saved.
      if (!error.isEmpty())
        ui::dialogs().message(this, ui::Severity::Warning, kTitle, error, {ui::Button::Ok});
      return;
    }
    // The name comes from the clock port at the moment the scan result arrives, not when the scan
    // was started.
    const QString name = TwainFileName(folder, ui::clock().now(),
                                       [](const QString& p) { return QFileInfo::exists(p); });
    if (!imaging::savePicture(image, name, -1)) {
      information(kCopyFailed);
      return;
    }
    // These are set after OpenFile so they win over anything it sets. The scan is already on disk,
    // so it counts as unmodified.
    OpenFile(name);
    g_.CurrentFile = name;
    g_.PictureModified = false;
  });
}

}  // namespace lv::classic

namespace lv::classic {

// Opens a typed address. Non-picture names go to OpenFile unchanged. Pictures are downloaded into
// Temp under the program folder and then opened, one download at a time, with the window disabled
// until the download ends.
void TLumivault1::OpenAddress(const QString& address) {
  AskSavePicture();
  const QUrl url = QUrl::fromUserInput(address);
  // The file name part of the address, as one plain name inside Temp.
  QString name = QFileInfo(url.path()).fileName();
  // Backslashes become underscores so the name stays one plain entry in Temp: "a\b.jpg" becomes
  // "a_b.jpg".
  name.replace('\\', '_');
  const QString ext = ClassicExtension(name);
  // An address whose last path part has no extension, or starts with a dot, is dropped without a
  // message.
  if (ext.isEmpty() || name.startsWith('.')) return;
  if (!ClassifyFileType(types_, ext).IsPicture) {
    OpenFile(address);
    return;
  }
  // Starting a second download while download_ is set, or giving a URL that isFetchableUrl
  // rejects, only shows the load error.
  if (!net::isFetchableUrl(url) || download_) {
    information(kCouldNotLoad);
    return;
  }
  // The network manager is made on first use and kept as a child of the window for later
  // downloads.
  if (!network_) network_ = new QNetworkAccessManager(this);
  auto* fetch = new net::FileDownload(network_, this);
  const QString target = ClassicPath::join(g_.ProgramFolder, "\\Temp\\" + name);
  if (!fetch->start(url, target)) {
    // A download that did not start is deleted here and download_ stays null, so the next address
    // can try again.
    delete fetch;
    information(kCouldNotLoad);
    return;
  }
  download_ = fetch;
  setEnabled(false);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  connect(fetch, &net::FileDownload::finished, this, [this, fetch, target](bool ok, const QString&) {
    QApplication::restoreOverrideCursor();
    setEnabled(true);
    download_ = nullptr;
    // deleteLater rather than delete, because this handler runs inside the download's own finished
    // signal.
    fetch->deleteLater();
    if (!ok) {
      information(kCouldNotLoad);
      return;
    }
    // The from-web flag and the status bar are updated only after openPicture has loaded the
    // downloaded file.
    openPicture(target, false);
    g_.PictureFromUrl = true;
    SetStatusBarImage();
  });
}

}  // namespace lv::classic
