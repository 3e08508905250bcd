#include "classic/shell/set_conf_dialog.h"

#include "classic/shell/classic_path.h"
#include "classic/shell/settings_files.h"
#include "platform/ui/named.h"
#include "platform/ui/ports.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace lv::classic {

using ui::named;

// A small field that shows one colour; a double click chooses another.
class ColorSwatch : public QLabel {
 public:
  // Auto-filled background is what lets the palette's Window colour set in setValue actually paint
  // the box.
  explicit ColorSwatch(QWidget* parent) : QLabel(parent) {
    setFixedSize(36, 20);
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
  }
  int value() const { return value_; }
  // The stored value stays in the settings encoding and may be a negative system-colour code; only
  // the painted colour is resolved through the application palette.
  void setValue(int classic) {
    value_ = classic;
    QPalette p = palette();
    p.setColor(QPalette::Window, fromClassic(classic));
    setPalette(p);
  }

 protected:
  // The picker opens on the current colour; cancelling yields an invalid colour and leaves the
  // value untouched. A chosen colour is stored through toClassic, so a system colour becomes a
  // fixed RGB value.
  void mouseDoubleClickEvent(QMouseEvent*) override {
    const QColor c = QColorDialog::getColor(fromClassic(value_), this);
    if (c.isValid()) setValue(toClassic(c));
  }

 private:
  int value_ = 0;
};

namespace {

// The colour page: each row names its "Colors.Ini" lines (Start, End, Text).
struct ColorRow {
  const char* caption;
  // Columns in order Start, End, Text; the number is the 1-based line of "Colors.Ini" edited by
  // that swatch.
  int lines[3];  // 0: no field in that column
};
const ColorRow kColorRows[] = {
    {"Set Main Window Background and Text Color:", {1, 2, 3}},
    {"Set Toolbar Background and Text Color:", {4, 5, 6}},
    {"Set List Boxes Background and Text Color:", {7, 0, 8}},
    {"Set Entry Fields Background and Text Color:", {9, 0, 10}},
    {"Set Display Fields Background and Text Color:", {11, 0, 12}},
    {"Set ThumbNail Background and Text Color:", {13, 0, 14}},
    {"Set ThumbNail Selected Background Color:", {15, 16, 0}},
    {"Set Selection Window Colors:", {17, 18, 19}},
    {"Set Quick Tips Window Colors:", {20, 21, 22}},
    {"Set Picture Background Color:", {23, 24, 0}},
    {"Set Button Text Color:", {25, 26, 27}},
};

}  // namespace

TSetConf1::TSetConf1(ClassicFrame& frame, QWidget* parent) : QDialog(parent), frame_(frame) {
  setObjectName("TSetConf1");
  setWindowTitle("Set Lumi Vault Program Colors and Options");
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  PageControl1 = named(new QTabWidget(this), "PageControl1");
  layout->addWidget(PageControl1);

  auto* colors = named(new QWidget, "TabSheet1");
  auto* grid = new QGridLayout(colors);
  grid->addWidget(new QLabel("Start", colors), 0, 1);
  grid->addWidget(new QLabel("End", colors), 0, 2);
  grid->addWidget(new QLabel("Text", colors), 0, 3);
  // Grid row 0 holds the column headers, so colour rows start at 1.
  int r = 1;
  for (const ColorRow& row : kColorRows) {
    grid->addWidget(new QLabel(row.caption, colors), r, 0);
    for (int col = 0; col < 3; ++col) {
      const int line = row.lines[col];
      if (!line) continue;
      auto* s = new ColorSwatch(colors);
      s->setObjectName(QStringLiteral("Color%1").arg(line));
      s->setToolTip("Double click to choose the colour");
      swatches_[size_t(line - 1)] = s;
      grid->addWidget(s, r, col + 1);
    }
    ++r;
  }
  CHKBOLD = named(new QCheckBox("Use Bold Type on Program Text", colors), "CHKBOLD");
  CHKGRID = named(new QCheckBox("Use Grid Lines on File Explorer", colors), "CHKGRID");
  // Both check boxes span all four grid columns below the last colour row.
  grid->addWidget(CHKBOLD, r++, 0, 1, 4);
  grid->addWidget(CHKGRID, r++, 0, 1, 4);
  PageControl1->addTab(colors, "Set Window Colors");

  auto* options = named(new QWidget, "TabSheet2");
  auto* form = new QFormLayout(options);
  Edit1 = named(new QLineEdit(options), "Edit1");
  Edit2 = named(new QLineEdit(options), "Edit2");
  form->addRow("Set ThumbNail Height:", Edit1);
  form->addRow("Set ThumbNail Width:", Edit2);
  form->addRow("", new QLabel(" 0.5 - 5.0 cm", options));
  CMBRES = named(new QComboBox(options), "CMBRES");
  CMBRES->addItems(ResolutionRows());
  form->addRow("Select ThumbNail Resolution:", CMBRES);
  auto* quality = new QHBoxLayout;
  ScrollBar1 = named(new QScrollBar(Qt::Horizontal, options), "ScrollBar1");
  // The label beside the bar shows this 0..99 value; the form caption says 0 is high quality.
  ScrollBar1->setRange(0, 99);
  Label1 = named(new QLabel(options), "Label1");
  Label1->setMinimumWidth(30);
  quality->addWidget(ScrollBar1, 1);
  quality->addWidget(Label1);
  form->addRow("Set JPG Quality - 0 High Quality / Large Size", quality);
  Edit3 = named(new QLineEdit(options), "Edit3");
  form->addRow("From EMail Address: ", Edit3);
  Edit4 = named(new QLineEdit(options), "Edit4");
  Edit5 = named(new QLineEdit(options), "Edit5");
  Edit6 = named(new QLineEdit(options), "Edit6");
  form->addRow("Default To EMail Addresses: ", Edit4);
  form->addRow("", Edit5);
  form->addRow("", Edit6);
  CHKSOURCE = named(new QCheckBox("Display HTML or DOC Source", options), "CHKSOURCE");
  CHKTIPS = named(new QCheckBox("Show Start Up Tips when program starts.", options), "CHKTIPS");
  form->addRow(CHKSOURCE);
  form->addRow(CHKTIPS);
  PageControl1->addTab(options, "Set Program Options");

  auto* buttons = new QHBoxLayout;
  OKBtn = named(new QPushButton("OK", this), "OKBtn");
  CancelBtn = named(new QPushButton("Cancel", this), "CancelBtn");
  HelpBtn = named(new QPushButton("Help", this), "HelpBtn");
  buttons->addStretch();
  for (QPushButton* b : {OKBtn, CancelBtn, HelpBtn}) buttons->addWidget(b);
  layout->addLayout(buttons);

  // Keeps the number beside the bar in step while it is dragged.
  connect(ScrollBar1, &QScrollBar::valueChanged, Label1,
          [this](int v) { Label1->setText(QString::number(v)); });
  connect(OKBtn, &QPushButton::clicked, this, &TSetConf1::OKBtnClick);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(HelpBtn, &QPushButton::clicked, this, [this] { frame_.ShowHelp("Settings.htm"); });
}

// Reloading before the base class shows the window means the dialog always opens on the current
// globals.
void TSetConf1::showEvent(QShowEvent* event) {
  GetOptions();
  QDialog::showEvent(event);
}

void TSetConf1::GetOptions() {
  const TGlobals& g = frame_.globals();
  const ClassicOptions& o = g.Options;
  for (int i = 0; i < kColorCount; ++i) swatches_[size_t(i)]->setValue(g.Colors[size_t(i)]);
  CHKBOLD->setChecked(o.BoldText);
  CHKGRID->setChecked(o.GridLines);
  Edit1->setText(FormatReal(o.ThumbHeight));
  Edit2->setText(FormatReal(o.ThumbWidth));
  // A stored depth of 0 selects "16 Bits". An unknown depth yields -1 and no selection, which OK
  // then refuses because the blank text gives no depth.
  CMBRES->setCurrentIndex(ResolutionRowForDepth(o.ThumbDepth));
  ScrollBar1->setValue(o.JpgQuality);
  Label1->setText(QString::number(o.JpgQuality));
  Edit3->setText(o.FromAddress);
  Edit4->setText(o.ToAddress1);
  Edit5->setText(o.ToAddress2);
  Edit6->setText(o.ToAddress3);
  CHKSOURCE->setChecked(o.ShowSource);
  CHKTIPS->setChecked(o.ShowTips);
  // Only ConfigPage "O" opens the options page; any other value opens the colour page.
  PageControl1->setCurrentIndex(g.ConfigPage == "O" ? 1 : 0);
}

std::array<int, kColorCount> TSetConf1::swatchColors() const {
  std::array<int, kColorCount> out{};
  for (int i = 0; i < kColorCount; ++i) out[size_t(i)] = swatches_[size_t(i)]->value();
  return out;
}

// Line numbers outside 1..kColorCount are ignored.
void TSetConf1::setSwatchColor(int line, int classic) {
  if (line >= 1 && line <= kColorCount) swatches_[size_t(line - 1)]->setValue(classic);
}

// Every checked field is on the options page, so that page is brought forward before focusing the
// field.
void TSetConf1::refuse(const QString& text, QWidget* focus) {
  ui::dialogs().message(this, ui::Severity::Information, " Lumi Vault 5.3 ", text, {ui::Button::Ok});
  PageControl1->setCurrentIndex(1);
  focus->setFocus();
}

// The first failing check returns early, before anything is copied, so a refused OK leaves the
// globals unchanged.
void TSetConf1::OKBtnClick() {
  TGlobals& g = frame_.globals();
  const auto height = ValidThumbSize(Edit1->text());
  if (!height) return refuse("Height must be between 0.5 and 5.0 Centimeters.", Edit1);
  const auto width = ValidThumbSize(Edit2->text());
  if (!width) return refuse("Width must be between 0.5 and 5.0 Centimeters.", Edit2);
  const auto depth = DepthFromResolution(CMBRES->currentText());
  if (!depth) return refuse("You must Select a Resolution for Displaying ThumbNails.", CMBRES);
  g.Colors = swatchColors();
  ClassicOptions& o = g.Options;
  o.BoldText = CHKBOLD->isChecked();
  o.GridLines = CHKGRID->isChecked();
  o.ThumbHeight = *height;
  o.ThumbWidth = *width;
  o.ThumbDepth = *depth;
  // Quality is read from the scroll bar itself, not from its label.
  o.JpgQuality = ScrollBar1->value();
  o.FromAddress = Edit3->text();
  o.ToAddress1 = Edit4->text();
  o.ToAddress2 = Edit5->text();
  o.ToAddress3 = Edit6->text();
  o.ShowSource = CHKSOURCE->isChecked();
  o.ShowTips = CHKTIPS->isChecked();
  // Colours are applied before the file is written, and the dialog closes whatever SaveColors
  // returns. The options go only into the globals here.
  frame_.ApplyColors();
  SaveColors(ClassicPath::join(g.ProgramFolder, "\\Colors.Ini"), g.Colors);
  accept();
}

}  // namespace lv::classic
