#pragma once
// The options dialog's row for the local-network exchange: "Connect", the
// device list CMBUSERS and the pairing code, bound to the exchange.

#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace lv::sharing {

class LanExchange;

class LanPanel : public QWidget {
  Q_OBJECT
 public:
  LanPanel(LanExchange& exchange, QWidget* parent = nullptr);

  QPushButton* ConnectBtn = nullptr;
  QComboBox* CMBUSERS = nullptr;
  QLineEdit* EDTPAIRCODE = nullptr;  // the pairing code, shared with the peers

 public slots:
  void ConnectBtnClick();
  void CMBUSERSChange(int entry);

 private:
  void fillDeviceList();

  LanExchange& exchange_;
};

}  // namespace lv::sharing
