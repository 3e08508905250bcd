/*
 * Builds and runs the help window: a tool window kept above the others, with back, forward, home
 * and find buttons over a hideable topic panel and a document view. The frame's ShowHelp sets
 * HelpFile and calls showHelpFile, which reloads the view only when that file differs from the one
 * last shown. Typing in the topic field selects the matching row, and double-clicking a row sends
 * that topic's page back through the frame. The window's place is read from the options when it is
 * built and written back when it closes.
 */
#include "classic/shell/help_window.h"

#include "classic/shell/classic_path.h"
#include "classic/shell/doc_view.h"
#include "classic/shell/navigation.h"
#include "platform/ui/named.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace lv::classic {

using ui::named;

TMDIChild9::TMDIChild9(ClassicFrame& frame, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), frame_(frame) {
  setObjectName("TMDIChild9");
  // Freed on close; the frame clears its pointer on destroyed and builds a new window on the next
  // ShowHelp.
  setAttribute(Qt::WA_DeleteOnClose);
  auto* layout = new QVBoxLayout(this);
  auto* buttons = new QHBoxLayout;
  BackBtn = named(new QPushButton("Back", this), "BackBtn");
  FwdBtn = named(new QPushButton("Forward", this), "FwdBtn");
  HomeBtn = named(new QPushButton("Home", this), "HomeBtn");
  FindBtn = named(new QPushButton("Find", this), "FindBtn");
  for (QPushButton* b : {BackBtn, FwdBtn, HomeBtn, FindBtn}) buttons->addWidget(b);
  buttons->addStretch();
  layout->addLayout(buttons);
  auto* body = new QHBoxLayout;
  Panel1 = named(new QWidget(this), "Panel1");
  auto* panel = new QVBoxLayout(Panel1);
  panel->setContentsMargins(0, 0, 0, 0);
  Edit1 = named(new QLineEdit(Panel1), "Edit1");
  Edit1->setPlaceholderText("Type the topic");
  ListBox1 = named(new QListWidget(Panel1), "ListBox1");
  // Rows follow HelpTopics() order, so a row from FindHelpTopic or from the list is also an index
  // into HelpTopics().
  for (const HelpTopic& t : HelpTopics()) ListBox1->addItem(QString::fromLatin1(t.caption));
  panel->addWidget(Edit1);
  panel->addWidget(ListBox1);
  Panel1->setFixedWidth(220);
  Panel1->hide();
  WebBrowser1 = named(new DocView(this), "WebBrowser1");
  body->addWidget(Panel1);
  body->addWidget(WebBrowser1, 1);
  layout->addLayout(body, 1);

  const ClassicOptions& o = frame_.globals().Options;
  // The stored place is passed through ClampHelpGeometry, which takes height before width, the
  // order of the option fields.
  setGeometry(ClampHelpGeometry(o.HelpLeft, o.HelpTop, o.HelpHeight, o.HelpWidth));
  frame_.globals().HelpWindowOpen = true;

  connect(BackBtn, &QPushButton::clicked, WebBrowser1, &DocView::backward);
  connect(FwdBtn, &QPushButton::clicked, WebBrowser1, &DocView::forward);
  // Home goes through the frame, so HelpFile is set to Index.htm in the program's Help folder and
  // showHelpFile runs.
  connect(HomeBtn, &QPushButton::clicked, this, [this] { frame_.ShowHelp("Index.htm"); });
  connect(FindBtn, &QPushButton::clicked, this, [this] { Panel1->setVisible(!Panel1->isVisible()); });
  connect(Edit1, &QLineEdit::textEdited, this, &TMDIChild9::EditIndexChange);
  connect(ListBox1, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem* i) { openTopic(ListBox1->row(i)); });
}

void TMDIChild9::showHelpFile() {
  const QString file = frame_.globals().HelpFile;
  // Asking for the same file again does not reload the view; the window is still raised below.
  if (file != shown_) {
    shown_ = file;
    const QString name = ClassicPath::nameOf(file);
    // Drops the last four characters: "Index.htm" gives "Help with Index". std::max keeps the
    // count at zero for names shorter than four characters.
    setWindowTitle("Help with " + name.left(std::max<qsizetype>(0, name.size() - 4)));
    if (!WebBrowser1->showFile(file))
      WebBrowser1->setPlainText("This help page is missing: " + file);
  }
  show();
  raise();
  activateWindow();
}

void TMDIChild9::EditIndexChange(const QString& typed) {
  const int row = FindHelpTopic(typed);
  // No match (-1) leaves the selection as it was.
  if (row >= 0) ListBox1->setCurrentRow(row);
}

void TMDIChild9::openTopic(int row) {
  const auto& topics = HelpTopics();
  // Rows outside the topic table are ignored, including the -1 that row() gives for an item not in
  // the list.
  if (row < 0 || row >= int(topics.size())) return;
  frame_.ShowHelp(QString::fromLatin1(topics[size_t(row)].page));
}

void TMDIChild9::closeEvent(QCloseEvent* event) {
  // The main window writes these options to Options.INI on its own close, so the next help window
  // opens in the same place.
  ClassicOptions& o = frame_.globals().Options;
  const QRect r = geometry();
  o.HelpLeft = r.left();
  o.HelpTop = r.top();
  o.HelpHeight = r.height();
  o.HelpWidth = r.width();
  frame_.globals().HelpWindowOpen = false;
  event->accept();
}

}  // namespace lv::classic
