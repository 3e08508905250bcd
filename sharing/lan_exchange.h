#pragma once
// The exchange with other running copies on the local network, as the main
// window runs it: finding peers ("Connect"), the device list of the options
// dialog, sending the edited picture, an album or play list, or a slide show
// to the chosen peer, and taking in what peers send.
//
// Nothing listens until FindList. From then on this copy answers and pairs
// for the rest of the run. Only peers that proved the pairing code are heard,
// and only resources addressed to this copy's own profile are taken in.

#include "core/frame.h"
#include "platform/net/lan_manager.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

namespace lv::sharing {

class TTetherWin1;

class LanExchange : public QObject {
  Q_OBJECT
 public:
  LanExchange(core::Frame& frame, net::LanOptions options = {}, QObject* parent = nullptr);
  ~LanExchange() override;

  // This copy's profile text (set before the first FindList).
  void setProfileText(const QString& text) { profileText_ = text; }
  QString profileText() const { return profileText_; }
  // The pairing code; a change takes effect for pairings made after it. An
  // empty code is refused (false). With a code file, the code is read from
  // it now and each change is written to it (owner-only).
  bool setPairingCode(const QString& code);
  QString pairingCode() const { return code_; }
  void setPairingCodeFile(const QString& path);
  // The received-pictures window.
  void setReceivedWindow(TTetherWin1* window);
  bool isListening() const { return manager_ && manager_->isListening(); }

  // Empties the device list, drops the pairings made before and looks for
  // peers anew; the list is filled as peers pair.
  void FindList();
  // The device list: the listed profiles' texts, in order; the chosen entry.
  QStringList deviceTexts() const { return texts_; }
  int chosenEntry() const { return chosen_; }
  void CMBUSERSChange(int entry);
  // "Send" may be used: a peer is listed.
  bool sendEnabled() const { return !texts_.isEmpty(); }

  // Sends the picture being edited (as PNG); nothing when no peer is listed,
  // a message when the picture is empty.
  void SendEditedPicture(const QImage& picture, const QString& pictureFile);
  // Asks, builds the package of album `album` (kind 'A', 'V' or 'M') and
  // sends it. False when declined or nothing could be sent.
  bool sendAlbum(QChar kind, const QString& album);
  bool sendSlideShow(const QString& show);
  // True while a send waits for the peer's acknowledgement.
  bool sending() const { return !pending_.isEmpty(); }

 signals:
  // The device list or the "Send" state changed.
  void deviceListChanged();
  // A send ended: ok, or the message shown (it names the peer).
  void sendFinished(bool ok, const QString& message);
  // A received resource was handled (taken in, refused or ignored).
  void resourceHandled(const QString& description);

 private:
  net::LanManager& manager();
  void onManagersDiscovered(const QList<net::RemoteManager>& managers);
  void RefreshDeviceList();
  bool sendStream(const QString& description, std::unique_ptr<QIODevice> data);
  bool sendPackage(const QString& archive, const QString& name);
  void onResource(const net::ReceivedResource& resource);
  void receivePackage(const net::ReceivedResource& resource);
  void receivePicture(const net::ReceivedResource& resource);

  core::Frame& frame_;
  net::LanOptions options_;
  std::unique_ptr<net::LanManager> manager_;
  QString profileText_;
  QString code_;
  QString codeFile_;
  QPointer<TTetherWin1> window_;
  QStringList texts_;   // CMBUSERS
  QStringList pids_;    // the profile of each entry
  QStringList peers_;   // each entry's manager
  int chosen_ = -1;
  QSet<quint64> pending_;
};

}  // namespace lv::sharing
