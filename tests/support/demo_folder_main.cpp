// Fills a Lumivault data folder for screenshots: an album "Holidays" and a
// slide show "Summer" of the pictures in a folder, and options that open the
// window at a fixed place on that folder's thumbnails with its first picture.
//   lv_demo_folder <data-folder> <picture-folder> <width> <height>
#include "app/options/options_store.h"
#include "catalog/catalog_schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <functional>

#include <cstdio>

namespace {

using lv::dataset::Table;
using lv::dataset::View;

// Makes the file's folder, opens a table with the schema at that path and hands its view to rows
// to fill; false comes back only when open fails.
bool fill(const lv::dataset::Schema& schema, const QString& file,
          const std::function<void(View&)>& rows) {
  QDir().mkpath(QFileInfo(file).absolutePath());
  Table t(schema);
  if (!t.open(file)) return false;
  rows(t.view());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  // Exit code 2 means a wrong argument count, and 1 means no pictures or a table that could not be
  // written.
  if (argc != 5) {
    std::fputs("usage: lv_demo_folder <data-folder> <picture-folder> <width> <height>\n", stderr);
    return 2;
  }
  const QString data = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
  const QString pictures = QDir(QString::fromLocal8Bit(argv[2])).absolutePath();
  // Only .jpg and .png files directly inside the folder are taken, sorted by name, so
  // files.first() is the first name alphabetically.
  const QStringList files = QDir(pictures).entryList({"*.jpg", "*.png"}, QDir::Files, QDir::Name);
  if (files.isEmpty()) {
    std::fputs("lv_demo_folder: no pictures\n", stderr);
    return 1;
  }
  // One fixed stamp is used for every row, so repeated runs write the same values.
  const QString stamp = "20261214120000";
  // The catalog gets one album row of RecordType " A", then one "DA" row per picture tied to it by
  // LinkName "Holidays".
  bool ok = fill(lv::catalog::catalogSchema(), data + "/Favorites/Favorites.cds", [&](View& v) {
    v.append();
    v.setValue("RecordType", " A");
    v.setValue("Name", "Holidays");
    v.setValue("Description", "Pictures of the summer");
    v.setValue("LastUpdated", stamp);
    v.post();
    for (const QString& f : files) {
      v.append();
      v.setValue("RecordType", "DA");
      v.setValue("Name", f);
      v.setValue("Description", f + " Description");
      v.setValue("Path", pictures + "/" + f);
      v.setValue("LinkName", "Holidays");
      v.setValue("SearchWord", f);
      v.setValue("Comments", f + " Enter Comments Here");
      v.setValue("LastUpdated", stamp);
      v.post();
    }
  });
  // Through ok &&, a table that fails to open stops the later tables from being written.
  ok = ok && fill(lv::catalog::slideShowHeaderSchema(), data + "/SlideShow/SlideShowsHDR.cds",
                  [&](View& v) {
                    v.append();
                    v.setValue("Name", "Summer");
                    v.setValue("Description", "A summer slide show");
                    // The first picture by name is the show's icon, the same file the options open
                    // on.
                    v.setValue("IconPath", pictures + "/" + files.first());
                    v.setValue("DateCreated", stamp);
                    v.post();
                  });
  ok = ok && fill(lv::catalog::slideShowPictureSchema(), data + "/SlideShow/SlideShows.cds",
                  [&](View& v) {
                    for (const QString& f : files) {
                      v.append();
                      v.setValue("Name", "Summer");
                      v.setValue("Path", pictures + "/" + f);
                      // Every picture in the show gets TranTime "3" and Type "P".
                      v.setValue("TranTime", "3");
                      v.setValue("Type", "P");
                      v.setValue("LastUpdated", stamp);
                      v.post();
                    }
                  });
  // A single options row names the album, the show, the thumbnail folder and the last picture,
  // with the window at 0,0; toInt turns a width or height that is not a number into 0.
  ok = ok && fill(lv::app::optionsSchema(), data + "/Options.cds", [&](View& v) {
         v.append();
         v.setValue("PhotoAlbum", "Holidays");
         v.setValue("SlideShow", "Summer");
         v.setValue("ThumbPath", pictures);
         v.setValue("LastPicture", pictures + "/" + files.first());
         v.setValue("Left", 0);
         v.setValue("Top", 0);
         v.setValue("Width", QString::fromLocal8Bit(argv[3]).toInt());
         v.setValue("Height", QString::fromLocal8Bit(argv[4]).toInt());
         v.setValue("ImageHeight", 230);
         v.setValue("QuikStrtOff", true);
         v.post();
       });
  if (!ok) {
    std::fputs("lv_demo_folder: cannot write the tables\n", stderr);
    return 1;
  }
  return 0;
}
