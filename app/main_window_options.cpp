// The main window's part of the options: the Options button, the read that
// fills the options dialog, the write of the record, the list colours and
// panel looks of the chosen style, and the mail "To" field.
#include "app/main_window.h"

#include "app/help/help_window.h"
#include "app/options/backup.h"
#include "app/options/options_dialog.h"
#include "sharing/lan_panel.h"
#include "app/options/options_store.h"
#include "catalog/catalog_schema.h"
#include "browse/thumbs_tab.h"
#include "catalog/organize_tab.h"
#include "editor/edit_tab.h"
#include "mail/mail_tab.h"
#include "slideshow/slideshow_tab.h"
#include "mail/account_schema.h"
#include "platform/ui/ports.h"

#include <QAbstractItemView>
#include <QColor>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>

namespace lv::app {

namespace {

// Panels whose look follows the style. Those not built yet are skipped.
const char* const kStyledPanels[] = {"Panel1", "Panel2", "Panel3", "Panel4",
                                     "Panel6", "Panel7", "Panel8", "Panel9"};

// The cloud lists of the "Cloud / EMail" tab. They take the list colour as
// soon as they exist under these object names.
const char* const kCloudListViews[] = {"ListVewAlbs",    "ListVewPhots",   "ListVewSets",
                                       "ListVewPhots2",  "CloudListView1", "CloudListView3",
                                       "CloudListView4"};

}  // namespace

void TLumivault1::OptionsBtnClick() {
  if (!TSetOptn1_) {
    OptionsLinks links;
    // What the slide-show and album selectors hold.
    links.slideShowEntries = [this] { return TabThumbs->slideShowEntries(); };
    links.albumEntries = [this] { return TabThumbs->albumEntries(); };
    links.setOptions = [this] { SetOptions(); };
    links.updateOptionsFile = [this] { return UpDateOptionsFile(); };
    links.setListTextColour = [this](std::optional<Argb> c) { setListTextColour(c); };
    links.showHelp = [this] {
      state_.FRMOPTIONS_FLG = true;
      showHelp(this, state_, activeTab(), TabEdit->onEditPage());
    };
    links.workingTables = [this] {
      std::vector<WorkingTable> tables = tableFiles(state_);
      for (WorkingTable& t : tables) {
        if (t.fileName == catalog::kCatalogFile) t.table = &catalogTable();
        else if (t.fileName == catalog::kSlideShowFile) t.table = ClientDataSet2.get();
        else if (t.fileName == catalog::kSlideShowAudioFile) t.table = ClientDataSet3.get();
        else if (t.fileName == catalog::kSlideShowHeaderFile) t.table = ClientDataSet5.get();
        else if (t.fileName == mail::kAccountFile) t.table = ClientDataSet4.get();
      }
      return tables;
    };
    links.tablesRestored = [this] {
      FillAlbumLists();
      LoadOrganizerTrees();
      TabOrganize->ShowAlbumPictures();
      TabSlideShow->LoadSlideShowTree();
      FillSlideShowLists();
    };
    links.lanPanel = [this] { return new sharing::LanPanel(*lanExchange_); };
    TSetOptn1_ = new TSetOptn1(state_, std::move(links), this);
  }
  OpenOptionsForDialog();
  TSetOptn1_->run();
}

// The read before the dialog opens fills the dialog only: the window keeps
// its place and the picture being edited stays as it is.
void TLumivault1::OpenOptionsForDialog() {
  OptionsDialogValues v = TSetOptn1_->values();
  const OptionsReadResult r = readOptionsForDialog(state_, v);
  if (r.outcome == OptionsReadResult::Failed) ui::warn(this, r.error);
  else if (r.outcome == OptionsReadResult::Read) TSetOptn1_->setValues(v);
}

bool TLumivault1::UpDateOptionsFile() {
  OptionsDialogValues v;
  if (TSetOptn1_) v = TSetOptn1_->values();
  else readOptionsForDialog(state_, v);  // keep what the record holds for the dialog
  QString error;
  if (!writeOptionsRecord(state_, v, &error)) {
    ui::warn(this, QStringLiteral("The options could not be saved.\n%1").arg(error));
    return false;
  }
  state_.QKSTRTNO_FLG = v.quickStartOff;
  state_.USETOEMAIL_FLG = v.useToEMail;
  if (state_.USETOEMAIL_FLG) FillToAddresses(v.toAddressList());
  return true;
}

void TLumivault1::FillToAddresses(const QStringList& storedToAddresses) {
  const QString to = joinToAddresses(storedToAddresses);
  TabEMail->setAddresses(QString(), to);
}

QString TLumivault1::storedToAddresses() {
  if (!state_.USETOEMAIL_FLG) return {};
  OptionsDialogValues v;
  if (TSetOptn1_) v = TSetOptn1_->values();
  else readOptionsForDialog(state_, v);
  return joinToAddresses(v.toAddressList());
}

void TLumivault1::SetOptions() {
  const AppState& s = state_;
  const int index = styleIndex(s.STYLE_NAME);
  if (TSetOptn1_) TSetOptn1_->selectStyle(s.STYLE_NAME);

  const QString look = panelLook(index);
  for (const char* name : kStyledPanels) {
    QWidget* panel = findChild<QWidget*>(QString::fromLatin1(name));
    if (!panel || panel->property(kPanelLookProperty).toString() == look) continue;
    panel->setProperty(kPanelLookProperty, look);
    panel->style()->unpolish(panel);
    panel->style()->polish(panel);
    panel->update();
  }
  // The list colours belong to the style sheets: a style whose file is
  // missing keeps the built-in look, and the lists keep its colours too.
  const bool styled = index >= 0 && QFileInfo(s.STYLE_PATH + s.STYLE_NAME).isFile();
  setListTextColour(styled ? std::optional<Argb>(listTextColour(index)) : std::nullopt);
}

void TLumivault1::setListTextColour(std::optional<Argb> colour) {
  QList<QAbstractItemView*> views{TabEMail->StringGrid4};
  for (const char* name : kCloudListViews)
    if (auto* v = findChild<QAbstractItemView*>(QString::fromLatin1(name))) views << v;
  QString rule;
  if (colour) {
    const QColor c = QColor::fromRgba(*colour);
    rule = QStringLiteral("color: rgba(%1, %2, %3, %4);").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
  }
  for (QAbstractItemView* v : views)
    v->setStyleSheet(rule.isEmpty() ? QString() : QStringLiteral("#%1 { %2 }").arg(v->objectName(), rule));
}

}  // namespace lv::app
