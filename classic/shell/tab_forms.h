#pragma once
// The tab forms of the classic main window. The picture and document tabs
// show a file now; the others are entry points that their own windows fill.

#include "classic/shell/tab_form.h"

#include <QImage>

class QLabel;
class QPlainTextEdit;
class QStackedWidget;

namespace lv::ui {
class PictureView;
}

namespace lv::classic {

class DocView;

class TTabPicture1 : public ClassicTabForm {
  Q_OBJECT
 public:
  explicit TTabPicture1(ClassicFrame& frame);
  // Loads `path` into the viewer; false (viewer unchanged) when it cannot be read.
  bool LoadTabPicture(const QString& path);
  const QImage& picture() const { return picture_; }
  QSize pictureSize() const { return picture_.size(); }
  // Unsaved edits made on this tab (the picture commands set it).
  bool TabEdited = false;

 private:
  ui::PictureView* ImageEnView1;
  QImage picture_;
};

class TTabThumb1 : public ClassicTabForm {
  Q_OBJECT
 public:
  explicit TTabThumb1(ClassicFrame& frame);
};

class TTabMultiMedia1 : public ClassicTabForm {
  Q_OBJECT
 public:
  explicit TTabMultiMedia1(ClassicFrame& frame);
  // Takes the file to play; the player itself comes with the multimedia window.
  void SetMediaFile(const QString& path, bool isVideo);
  const QString& mediaFile() const { return mediaFile_; }

 private:
  QLabel* Panel1;
  QString mediaFile_;
};

class TTabSlideShow1 : public ClassicTabForm {
  Q_OBJECT
 public:
  explicit TTabSlideShow1(ClassicFrame& frame);
};

class TTabOrganize1 : public ClassicTabForm {
  Q_OBJECT
 public:
  explicit TTabOrganize1(ClassicFrame& frame);
};

class TTabDocument1 : public ClassicTabForm {
  Q_OBJECT
 public:
  explicit TTabDocument1(ClassicFrame& frame);
  // Shows `path` as a page (web documents) or as text; false when it cannot be read.
  bool ShowDocument(const QString& path, bool asText);
  bool showingText() const;

 private:
  QStackedWidget* stack_;
  DocView* WebBrowser1;
  QPlainTextEdit* RichEdit1;
};

class TTabDistribute1 : public ClassicTabForm {
  Q_OBJECT
 public:
  explicit TTabDistribute1(ClassicFrame& frame);
};

}  // namespace lv::classic
