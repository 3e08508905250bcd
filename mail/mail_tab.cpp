#include "mail/mail_tab.h"

#include "platform/ui/named.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace lv::mail {

using ui::named;

namespace {

void fill(QComboBox* box, const QStringList& names) {
  QSignalBlocker guard(box);
  box->clear();
  box->addItems(names);
}

}  // namespace

TabEMail::TabEMail(core::Frame& frame, QWidget* parent) : Tab(frame, "TabEMail", parent) {
  auto* v = new QVBoxLayout(this);
  auto* split = named(new QSplitter(Qt::Vertical, this), "Splitter3");
  auto* mail = named(new QWidget(split), "Panel3");
  auto* mv = new QVBoxLayout(mail);
  StringGrid4 = named(new QTableWidget(0, 3, mail), "StringGrid4");
  StringGrid4->verticalHeader()->hide();
  MailFromEdit = named(new QLineEdit(mail), "Edit7");
  MailToEdit = named(new QLineEdit(mail), "Edit8");
  Memo4 = named(new QPlainTextEdit(mail), "Memo4");
  ListBox6 = named(new QListWidget(mail), "ListBox6");
  ViewBtn = named(new QPushButton("View", mail), "ViewBtn");
  ViewBtn->setVisible(false);
  mv->addWidget(StringGrid4, 1);
  mv->addWidget(MailFromEdit);
  mv->addWidget(MailToEdit);
  mv->addWidget(Memo4, 1);
  mv->addWidget(ListBox6);
  mv->addWidget(ViewBtn);
  TabControl3 = named(new QTabWidget(split), "TabControl3");
  for (const char* name : {"Google", "flickr", "Facebook", "DropBox"}) TabControl3->addTab(new QWidget, name);
  auto* cloud = new QVBoxLayout(TabControl3->widget(0));
  CMBALBUMS2 = named(new QComboBox, "CMBALBUMS2");
  CMBSLS2 = named(new QComboBox, "CMBSLS2");
  cloud->addWidget(CMBSLS2);
  RDALBUMCLD = named(new QRadioButton("Download Selected Album"), "RDALBUMCLD");
  cloud->addWidget(CMBALBUMS2);
  cloud->addWidget(RDALBUMCLD);
  cloud->addStretch(1);
  v->addWidget(split);
  connect(TabControl3, &QTabWidget::currentChanged, this, &TabEMail::TabControl3Change);
}

void TabEMail::FormCreate() {
  ViewBtn->setVisible(true);
  StringGrid4->setColumnWidth(0, 100);
  StringGrid4->setColumnWidth(1, 200);
  StringGrid4->setColumnWidth(2, 200);
}

void TabEMail::setAddresses(const QString& from, const QString& to) {
  if (!from.isEmpty()) MailFromEdit->setText(from);
  if (!to.isEmpty()) MailToEdit->setText(to);
}

void TabEMail::setAlbumNames(const QStringList& names) { fill(CMBALBUMS2, names); }
void TabEMail::setSlideShowNames(const QStringList& names) { fill(CMBSLS2, names); }

void TabEMail::TabControl3Change() {
  RDALBUMCLD->setEnabled(TabControl3->tabText(TabControl3->currentIndex()) != "DropBox");
}

}  // namespace lv::mail
