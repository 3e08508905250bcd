/*
 * Builds the classic tab forms on the shared base; the picture, multimedia and document tabs build
 * their own child widgets, and the others only set a name and a caption. The picture tab loads a
 * file into a viewer inside a centred scroll area and keeps the decoded image. The multimedia tab
 * records a path and shows it in a label. The document tab switches a stacked widget between a
 * page view and a plain-text editor.
 */
#include "classic/shell/tab_forms.h"

#include "classic/shell/doc_view.h"
#include "platform/imaging/picture_io.h"
#include "platform/ui/named.h"
#include "platform/ui/picture_view.h"

#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace lv::classic {

using ui::named;

TTabPicture1::TTabPicture1(ClassicFrame& frame)
    : ClassicTabForm(frame, "TTabPicture1", "Edit Pictures") {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* scroll = named(new QScrollArea(this), "ScrollBox1");
  // Centres the viewer when it is smaller than the scroll area.
  scroll->setAlignment(Qt::AlignCenter);
  ImageEnView1 = named(new ui::PictureView(scroll), "ImageEnView1");
  scroll->setWidget(ImageEnView1);
  layout->addWidget(scroll);
}

bool TTabPicture1::LoadTabPicture(const QString& path) {
  QImage image = imaging::loadPicture(path);
  // A file that cannot be decoded returns here, before picture_ or the viewer is touched, so the
  // last good picture stays shown.
  if (image.isNull()) return false;
  picture_ = std::move(image);
  ImageEnView1->setImage(picture_);
  // A scroll area does not resize its widget by default, so sizing the viewer to the picture lets
  // the scroll bars reach all of it.
  ImageEnView1->resize(picture_.size());
  return true;
}

TTabThumb1::TTabThumb1(ClassicFrame& frame)
    : ClassicTabForm(frame, "TTabThumb1", "Thumbnails") {}

TTabMultiMedia1::TTabMultiMedia1(ClassicFrame& frame)
    : ClassicTabForm(frame, "TTabMultiMedia1", "Multimedia Files") {
  auto* layout = new QVBoxLayout(this);
  Panel1 = named(new QLabel(this), "Panel1");
  Panel1->setTextFormat(Qt::PlainText);
  Panel1->setAlignment(Qt::AlignCenter);
  layout->addWidget(Panel1);
}

void TTabMultiMedia1::SetMediaFile(const QString& path, bool isVideo) {
  mediaFile_ = path;
  Panel1->setText((isVideo ? QStringLiteral("Video: ") : QStringLiteral("Audio: ")) + path);
}

TTabSlideShow1::TTabSlideShow1(ClassicFrame& frame)
    : ClassicTabForm(frame, "TTabSlideShow1", "Slide Show") {}

TTabOrganize1::TTabOrganize1(ClassicFrame& frame)
    : ClassicTabForm(frame, "TTabOrganize1", "Organize Files") {}

TTabDocument1::TTabDocument1(ClassicFrame& frame)
    : ClassicTabForm(frame, "TTabDocument1", "Text / Documents") {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  stack_ = new QStackedWidget(this);
  WebBrowser1 = named(new DocView(stack_), "WebBrowser1");
  RichEdit1 = named(new QPlainTextEdit(stack_), "RichEdit1");
  stack_->addWidget(WebBrowser1);
  stack_->addWidget(RichEdit1);
  layout->addWidget(stack_);
}

bool TTabDocument1::ShowDocument(const QString& path, bool asText) {
  if (!asText) {
    // The page view is made current only once showFile succeeds, so on failure whichever view was
    // showing stays.
    if (!WebBrowser1->showFile(path)) return false;
    stack_->setCurrentWidget(WebBrowser1);
    return true;
  }
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return false;
  // Documents can be large: read at most 16 MB.
  RichEdit1->setPlainText(QString::fromUtf8(f.read(16 * 1024 * 1024)));
  stack_->setCurrentWidget(RichEdit1);
  return true;
}

bool TTabDocument1::showingText() const { return stack_->currentWidget() == RichEdit1; }

TTabDistribute1::TTabDistribute1(ClassicFrame& frame)
    : ClassicTabForm(frame, "TTabDistribute1", "Distribute Files") {}

}  // namespace lv::classic
