/*
 * Runs the window that collects pictures received over the network. Each picture becomes a list
 * entry that holds the full image and a unique name in item data roles, shown by an item widget
 * with a thumbnail above the name. Clicking an entry shows it in the large view, and Select or a
 * double click hands it to the editor. Save and Save All write entries through the save request
 * refreshed each time the window shows. Names come from MakeSafeName, checked against the names
 * already listed.
 */
#include "sharing/tether_window.h"

#include "sharing/lan_rules.h"
#include "platform/ui/named.h"
#include "platform/ui/picture_view.h"

#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QStatusBar>
#include <QVBoxLayout>

namespace lv::sharing {
namespace {

using ui::named;

// Full pictures and names live in the items, so viewing and saving use them and never the scaled
// thumbnail widgets.
constexpr int kPictureRole = Qt::UserRole;
constexpr int kNameRole = Qt::UserRole + 1;
constexpr int kEntryHeight = 102;
constexpr int kPictureSize = 85;

// One list entry: the picture centred above its name.
QWidget* entryWidget(const QImage& picture, const QString& name, int width) {
  auto* w = new QWidget;
  w->setObjectName(name);
  auto* pic = new QLabel(w);
  pic->setAlignment(Qt::AlignCenter);
  // The thumbnail is centred in the entry: for width 200, x = (200 - 85) / 2 = 57.
  pic->setGeometry((width - kPictureSize) / 2, 0, kPictureSize, kPictureSize);
  pic->setPixmap(QPixmap::fromImage(
      picture.scaled(kPictureSize, kPictureSize, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
  auto* label = new QLabel(name, w);
  // Plain text keeps a name from ever being read as rich text.
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(false);
  label->setObjectName(name);
  label->setGeometry(42, kPictureSize + 2, 180, 25);
  return w;
}

}  // namespace

QStringList qtFilters(const QString& filter) {
  // Pairs of "title | patterns": "Jpg | *.jpg;" gives "Jpg (*.jpg)".
  const QStringList parts = filter.split(QLatin1Char('|'));
  QStringList out;
  // Steps over title and pattern pairs. A trailing title without patterns is dropped, and the
  // empty part left after a final ';' is skipped.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (QString& p : patterns) p = p.trimmed();
    out.append(parts[i].trimmed() + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')'));
  }
  return out;
}

TTetherWin1::TTetherWin1(core::Frame& frame, QWidget* parent)
    : QWidget(parent, Qt::Window), frame_(frame) {
  setObjectName(QStringLiteral("TTetherWin1"));
  setWindowTitle(QStringLiteral("Photos Sent from another Computer or Device"));
  resize(830, 617);

  Image1 = named(new ui::PictureView, "Image1");
  Image1->setFit(ui::PictureView::Fit::KeepAspect);
  ListBox1 = named(new QListWidget, "ListBox1");
  ListBox1->setViewMode(QListView::IconMode);
  ListBox1->setFlow(QListView::LeftToRight);
  ListBox1->setWrapping(true);
  ListBox1->setResizeMode(QListView::Adjust);
  ListBox1->setMovement(QListView::Static);
  ListBox1->setMinimumWidth(2 * 200 + 24);  // two columns
  Splitter1 = named(new QSplitter(Qt::Horizontal), "Splitter1");
  Splitter1->addWidget(Image1);
  Splitter1->addWidget(ListBox1);
  Splitter1->setStretchFactor(0, 1);

  HelpBtn = named(new QPushButton(QStringLiteral("Help")), "HelpBtn");
  SelctBtn = named(new QPushButton(QStringLiteral("Select")), "SelctBtn");
  SelctBtn->setToolTip(QStringLiteral("Select Photo here to Edit"));
  SaveBtn = named(new QPushButton(QStringLiteral("Save")), "SaveBtn");
  SaveAllBtn = named(new QPushButton(QStringLiteral("Save All")), "SaveAllBtn");
  SaveBtn->setToolTip(QStringLiteral("Permanently Save Edits to Photo"));
  SaveAllBtn->setToolTip(QStringLiteral("Permanently Save Edits to Photo"));
  SaveBtn->setEnabled(false);
  AddThmbBtn = named(new QPushButton(QStringLiteral("ThumbNail")), "AddThmbBtn");
  // The ThumbNail button and the camera choice are built and wired, but start hidden.
  AddThmbBtn->hide();
  GRPBKFRNT = named(new QGroupBox(QStringLiteral(" Front or Back Camera ")), "GRPBKFRNT");
  RDFRNT = named(new QRadioButton(QStringLiteral("Front")), "RDFRNT");
  RDBACK = named(new QRadioButton(QStringLiteral("Back")), "RDBACK");
  RDFRNT->setChecked(true);
  auto* camera = new QHBoxLayout(GRPBKFRNT);
  camera->addWidget(RDFRNT);
  camera->addWidget(RDBACK);
  GRPBKFRNT->hide();

  StatusBar1 = named(new QStatusBar, "StatusBar1");
  StatusBar1->setSizeGripEnabled(false);
  Label1 = named(new QLabel, "Label1");
  Label1->setTextFormat(Qt::PlainText);
  StatusBar1->addWidget(Label1, 1);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(HelpBtn);
  buttons->addStretch(1);
  buttons->addWidget(GRPBKFRNT);
  buttons->addWidget(AddThmbBtn);
  buttons->addWidget(SelctBtn);
  buttons->addWidget(SaveBtn);
  buttons->addWidget(SaveAllBtn);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Splitter1, 1);
  layout->addLayout(buttons);
  layout->addWidget(StatusBar1);

  connect(ListBox1, &QListWidget::itemClicked, this, &TTetherWin1::ListBox1Click);
  connect(ListBox1, &QListWidget::itemDoubleClicked, this, &TTetherWin1::ListBox1DblClick);
  connect(SelctBtn, &QPushButton::clicked, this, &TTetherWin1::SelctBtnClick);
  connect(SaveBtn, &QPushButton::clicked, this, &TTetherWin1::SaveBtnClick);
  connect(SaveAllBtn, &QPushButton::clicked, this, &TTetherWin1::SaveAllBtnClick);
  connect(HelpBtn, &QPushButton::clicked, this, &TTetherWin1::HelpBtnClick);
  // This button route adds whatever the large view shows as a new entry.
  connect(AddThmbBtn, &QPushButton::clicked, this, [this] { AddThmbBtnClick(Image1->image()); });
  FormCreate();
}

void TTetherWin1::FormCreate() {
  WKTHMBNAME = freshName(QStringLiteral("CAM"));
  WKFILTER = QStringLiteral(
      "Bitmap | *.bmp;|Icon | *.ico;|Jpg | *.jpg;|Jpeg | *.jpeg;|Png | *.png;|Gif | *.gif;|Tif | "
      "*.tif;|Wmf | *.wmf;|All Files | *.bmp;*.ico;*.jpg;*.jpeg;*.png;*.gif;*.tif;*.wmf");
  SaveDialog1.defaultSuffix = QStringLiteral("jpg");
}

void TTetherWin1::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  FormShow();
}

void TTetherWin1::FormShow() {
  // Refreshed at every show, so the folder follows the current transfer folder, and the filter and
  // proposed name are reset too.
  SaveDialog1.filters = qtFilters(WKFILTER);
  SaveDialog1.caption = QStringLiteral("Save Photo in ThumbNail to Folder");
  SaveDialog1.selectedFilter = 3;
  SaveDialog1.directory = frame_.state().SAVETOTRAN_FOLDER;
  SaveDialog1.proposedName = QStringLiteral("any name");
}

QString TTetherWin1::freshName(const QString& prefix) const {
  // Names are checked against every listed entry's name role, so two pictures stamped in the same
  // second get -2, -3 and so on.
  return MakeSafeName(prefix, ui::clock().now(), [this](const QString& name) {
    // FormCreate calls this from the constructor after ListBox1 exists; the null check returns
    // "not taken" when there is no list.
    if (!ListBox1) return false;
    for (int i = 0; i < ListBox1->count(); ++i)
      if (ListBox1->item(i)->data(kNameRole).toString() == name) return true;
    return false;
  });
}

QString TTetherWin1::AddThmbBtnClick(const QImage& picture) {
  // A null picture adds nothing and returns an empty name, and receivePicture then skips the main
  // window's thumbnail.
  if (picture.isNull()) return {};
  Image1->setImage(picture);
  WKTHMBNAME = freshName(QStringLiteral("LAN"));
  AddReceivedPicture(picture, WKTHMBNAME);
  return WKTHMBNAME;
}

void TTetherWin1::AddReceivedPicture(const QImage& picture, const QString& name) {
  const int width = 200;
  auto* item = new QListWidgetItem(ListBox1);
  item->setData(kPictureRole, picture);
  item->setData(kNameRole, name);
  // The size hint fixes each cell at 200 by 114, the entry height plus a margin, matching the
  // widget built for the same width.
  item->setSizeHint(QSize(width, kEntryHeight + 12));
  ListBox1->setItemWidget(item, entryWidget(picture, name, width));
  // The newest entry becomes current, so Save writes it unless another is picked. Save stays
  // enabled from the first entry on.
  ListBox1->setCurrentItem(item);
  SaveBtn->setEnabled(true);
}

int TTetherWin1::pictureCount() const { return ListBox1->count(); }

void TTetherWin1::ListBox1Click(QListWidgetItem* item) {
  if (item) Image1->setImage(item->data(kPictureRole).value<QImage>());
}

void TTetherWin1::ListBox1DblClick(QListWidgetItem* item) {
  ListBox1Click(item);
  SelctBtnClick();
}

void TTetherWin1::SelctBtnClick() {
  // Needs an entry and a picture in the large view. Each hand-over gets a newly made LAN name, and
  // ChkSaveEdits runs before the editor's picture is replaced.
  if (ListBox1->count() == 0 || Image1->image().isNull()) return;
  WKTHMBNAME = freshName(QStringLiteral("LAN"));
  frame_.ChkSaveEdits();
  frame_.showImageInEditor(Image1->image(), WKTHMBNAME);
}

void TTetherWin1::SaveBtnClick() {
  QListWidgetItem* item = ListBox1->currentItem();
  if (!item) return;
  // The prepared request is copied, so this save's caption and name leave SaveDialog1 unchanged
  // for later saves.
  ui::FileRequest request = SaveDialog1;
  request.caption = QStringLiteral("Save Photo in ThumbNail to a Folder");
  request.proposedName = item->data(kNameRole).toString();
  const ui::FileChoice choice = ui::dialogs().saveFile(this, request);
  if (!choice.accepted()) return;
  const QString path = choice.paths.first();
  // The full picture stored in the item is written, in the format QImage picks from the chosen
  // path's suffix.
  if (!item->data(kPictureRole).value<QImage>().save(path)) {
    ui::warn(this, QStringLiteral("Cannot write %1").arg(path));
    return;
  }
  Label1->setText(path + QStringLiteral(" Successfully Saved."));
}

void TTetherWin1::SaveAllBtnClick() {
  if (ListBox1->count() == 0) return;
  ui::FileRequest request = SaveDialog1;
  request.caption = QStringLiteral("Save All Photos in ThumbNails to Selected Folder");
  const ui::FileChoice choice = ui::dialogs().saveFile(this, request);
  if (!choice.accepted()) return;
  const QString chosen = choice.paths.first();
  // Only the folder of the chosen path is used, cut at its last '/'. For example, choosing
  // /pics/any.jpg writes every entry as /pics/ plus its own name.
  const QString folder = chosen.left(chosen.lastIndexOf(QLatin1Char('/')) + 1);
  QStringList failed;
  for (int i = 0; i < ListBox1->count(); ++i) {
    const QListWidgetItem* item = ListBox1->item(i);
    const QString path = folder + item->data(kNameRole).toString();
    // A failed write is collected and the loop goes on, so one bad file does not stop the rest,
    // and all failures are shown in one message.
    if (!item->data(kPictureRole).value<QImage>().save(path)) failed.append(path);
  }
  if (!failed.isEmpty()) ui::warn(this, QStringLiteral("Cannot write %1").arg(failed.join(", ")));
}

void TTetherWin1::HelpBtnClick() {
  // The flag is set before helpRequested is emitted, so any receiver already sees it set.
  frame_.state().FRMTETH_FLG = true;
  emit helpRequested();
}

}  // namespace lv::sharing
