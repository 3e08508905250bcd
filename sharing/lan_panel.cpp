/*
 * Binds the options dialog's row to a LanExchange. Connect applies any edited pairing code and
 * then starts FindList, and a choice in CMBUSERS is passed to the exchange. Every
 * deviceListChanged refills the combo box from the exchange's texts and chosen entry.
 */
#include "sharing/lan_panel.h"

#include "sharing/lan_exchange.h"
#include "platform/ui/named.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace lv::sharing {

using ui::named;

LanPanel::LanPanel(LanExchange& exchange, QWidget* parent) : QWidget(parent), exchange_(exchange) {
  setObjectName(QStringLiteral("LanPanel"));
  ConnectBtn = named(new QPushButton(QStringLiteral("Connect")), "ConnectBtn");
  CMBUSERS = named(new QComboBox, "CMBUSERS");
  CMBUSERS->setToolTip(QStringLiteral("List of Users on LAN to share Photos and Photo Albums"));
  CMBUSERS->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  CMBUSERS->setMinimumContentsLength(24);  // a whole profile text shows
  CMBUSERS->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  EDTPAIRCODE = named(new QLineEdit(exchange.pairingCode()), "EDTPAIRCODE");
  EDTPAIRCODE->setToolTip(QStringLiteral(
      "Pairing code: copies pair only when they use the same code (the link is not encrypted)"));
  EDTPAIRCODE->setMinimumWidth(90);
  EDTPAIRCODE->setMaximumWidth(160);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(ConnectBtn);
  layout->addWidget(CMBUSERS, 1);
  auto* codeLabel = new QLabel(QStringLiteral("Pairing Code:"));
  codeLabel->setBuddy(EDTPAIRCODE);
  layout->addWidget(codeLabel);
  layout->addWidget(EDTPAIRCODE);

  connect(ConnectBtn, &QPushButton::clicked, this, &LanPanel::ConnectBtnClick);
  connect(CMBUSERS, &QComboBox::currentIndexChanged, this, &LanPanel::CMBUSERSChange);
  // A refused, empty code puts the exchange's current code back into the field.
  connect(EDTPAIRCODE, &QLineEdit::editingFinished, this, [this] {
    if (!exchange_.setPairingCode(EDTPAIRCODE->text().trimmed())) EDTPAIRCODE->setText(exchange_.pairingCode());
  });
  connect(&exchange_, &LanExchange::deviceListChanged, this, &LanPanel::fillDeviceList);
  fillDeviceList();
}

void LanPanel::ConnectBtnClick() {
  // The field may hold an edit that editingFinished has not yet committed. It is applied before
  // searching, and reset if refused, so FindList runs with whatever code the exchange holds.
  if (EDTPAIRCODE->text().trimmed() != exchange_.pairingCode() &&
      !exchange_.setPairingCode(EDTPAIRCODE->text().trimmed()))
    EDTPAIRCODE->setText(exchange_.pairingCode());
  exchange_.FindList();
}

void LanPanel::CMBUSERSChange(int entry) { exchange_.CMBUSERSChange(entry); }

void LanPanel::fillDeviceList() {
  // Signals are blocked because clear and setCurrentIndex would otherwise send index changes, such
  // as -1 on clear, back to the exchange. A chosen entry of -1 leaves the box with no selection.
  const QSignalBlocker block(CMBUSERS);
  CMBUSERS->clear();
  CMBUSERS->addItems(exchange_.deviceTexts());
  CMBUSERS->setCurrentIndex(exchange_.chosenEntry());
}

}  // namespace lv::sharing
