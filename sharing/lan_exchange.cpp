/*
 * Runs the local-network exchange on a LanManager that is made lazily. FindList makes the manager,
 * listens and discovers other managers, and pairs those announcing this program's manager text.
 * Each profile discovery or remote shutdown rebuilds the parallel lists texts_, pids_ and peers_
 * that back the device list. Every send goes through sendStream to the chosen entry's profile, and
 * its ticket stays in pending_ while a wait cursor shows. Received resources are sorted by their
 * description, and only those addressed to profileText_ are taken in as packages or pictures.
 */
#include "sharing/lan_exchange.h"

#include "sharing/lan_rules.h"
#include "sharing/tether_window.h"
#include "sharing/transfer_package.h"
#include "platform/ui/ports.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace lv::sharing {

LanExchange::LanExchange(core::Frame& frame, net::LanOptions options, QObject* parent)
    : QObject(parent), frame_(frame), options_(std::move(options)), code_(kDefaultPairingCode) {
  // The manager text is forced to kManagerText whatever options were passed, since
  // onManagersDiscovered pairs only managers announcing that same text.
  options_.managerText = kManagerText;
}

void LanExchange::setReceivedWindow(TTetherWin1* window) { window_ = window; }

LanExchange::~LanExchange() {
  // Pending sends mean the override cursor set in sendStream was never restored, so it is undone
  // here rather than outliving the exchange.
  if (!pending_.isEmpty()) QApplication::restoreOverrideCursor();
}

// Made on first use, so nothing listens before FindList. The pairing code and local profile
// current at that moment are handed over; later setProfileText calls do not reach the manager.
net::LanManager& LanExchange::manager() {
  if (!manager_) {
    manager_ = std::make_unique<net::LanManager>(options_);
    manager_->setPairingCode(code_);
    manager_->addLocalProfile(profileText_);
    connect(manager_.get(), &net::LanManager::managersDiscovered, this, &LanExchange::onManagersDiscovered);
    connect(manager_.get(), &net::LanManager::profilesDiscovered, this, &LanExchange::RefreshDeviceList);
    connect(manager_.get(), &net::LanManager::remoteManagerShutdown, this, &LanExchange::RefreshDeviceList);
    connect(manager_.get(), &net::LanManager::resourceReceived, this, &LanExchange::onResource);
    connect(manager_.get(), &net::LanManager::sendFinished, this,
            [this](quint64 ticket, bool ok, const QString& error) {
              // Tickets not in pending_, such as a repeated finish or a send this object did not
              // start, are ignored. This keeps the cursor restore to one, made when the last
              // pending send ends.
              if (!pending_.remove(ticket)) return;
              if (pending_.isEmpty()) QApplication::restoreOverrideCursor();
              if (!ok) frame_.report(error);
              emit sendFinished(ok, error);
            });
  }
  return *manager_;
}

bool LanExchange::setPairingCode(const QString& code) {
  // An empty code is refused so the manager never receives one; callers put the old code back on
  // false.
  if (code.isEmpty()) return false;
  code_ = code;
  if (manager_) manager_->setPairingCode(code);
  if (!codeFile_.isEmpty()) {
    // QSaveFile replaces the file only on commit; a failed open keeps the old file while the
    // in-memory code still changes.
    QSaveFile file(codeFile_);
    if (file.open(QIODevice::WriteOnly)) {
      file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
      file.write(code.toUtf8());
      file.commit();
    }
  }
  return true;
}

void LanExchange::setPairingCodeFile(const QString& path) {
  // At most 256 bytes are read, and a missing, unreadable or blank file leaves the current code.
  // The code read here reaches only a manager made later, not one that already exists.
  codeFile_ = path;
  QFile file(path);
  if (file.open(QIODevice::ReadOnly)) {
    const QString stored = QString::fromUtf8(file.read(256)).trimmed();
    if (!stored.isEmpty()) code_ = stored;
  }
}

void LanExchange::FindList() {
  texts_.clear();
  pids_.clear();
  peers_.clear();
  chosen_ = -1;
  // The list is emptied and announced before any network step, so the panel drops stale peers even
  // when listen fails. unpairAll then clears earlier pairings, so only peers pairing anew get
  // listed.
  emit deviceListChanged();
  net::LanManager& m = manager();
  m.unpairAll();
  if (!m.listen()) {
    frame_.report(m.errorString());
    return;
  }
  m.discoverManagers();
}

void LanExchange::onManagersDiscovered(const QList<net::RemoteManager>& managers) {
  // manager_ is used directly because this slot is connected only inside manager(), after it was
  // made.
  for (const net::RemoteManager& m : managers)
    if (m.text == kManagerText) manager_->pairManager(m);
}

void LanExchange::RefreshDeviceList() {
  // The choice is remembered by profile id, not by index, since the rebuilt list may drop or
  // reorder entries.
  const QString chosenPid = chosen_ >= 0 ? pids_.value(chosen_) : QString();
  texts_.clear();
  pids_.clear();
  peers_.clear();
  // One loop fills the texts and their profiles, so entry i stays the i-th
  // listed profile whatever other programs' profiles are about.
  for (const net::RemoteProfile& p : manager_->remoteProfiles()) {
    if (!isListedProfile(p.text)) continue;
    texts_.append(p.text);
    pids_.append(p.id);
    peers_.append(p.managerId);
  }
  // indexOf gives -1 when the chosen profile is gone or nothing was chosen, and qMax turns that
  // into the first entry. For example, if the chosen pid moves from index 2 to 1 after a peer
  // leaves, chosen_ becomes 1.
  chosen_ = texts_.isEmpty() ? -1 : qMax(0, int(pids_.indexOf(chosenPid)));
  emit deviceListChanged();
}

void LanExchange::CMBUSERSChange(int entry) {
  // Out-of-range entries, such as the -1 an emptied combo box reports, leave the choice unchanged.
  if (entry >= 0 && entry < texts_.size()) chosen_ = entry;
}

bool LanExchange::sendStream(const QString& description, std::unique_ptr<QIODevice> data) {
  if (chosen_ < 0 || !manager_) return false;
  // Only the first pending send sets the cursor, and the finish handler restores it after the last
  // one, so set and restore stay paired.
  if (pending_.isEmpty()) QApplication::setOverrideCursor(Qt::WaitCursor);
  pending_.insert(manager_->sendStream(pids_[chosen_], description, std::move(data)));
  return true;
}

void LanExchange::SendEditedPicture(const QImage& picture, const QString& pictureFile) {
  // A non-empty texts_ also means chosen_ is a valid index, because RefreshDeviceList sets it to
  // at least 0 whenever entries exist.
  if (texts_.isEmpty()) return;
  if (picture.isNull()) {
    ui::warn(frame_.dialogParent(), QStringLiteral("Please, Select a Photo before Sending"));
    return;
  }
  auto buffer = std::make_unique<QBuffer>();
  // The PNG is encoded into memory and rewound so the manager reads it from its start.
  buffer->open(QIODevice::ReadWrite);
  picture.save(buffer.get(), "PNG");
  buffer->seek(0);
  sendStream(pictureDescription(texts_[chosen_], pictureFile), std::move(buffer));
}

bool LanExchange::sendPackage(const QString& archive, const QString& name) {
  auto file = std::make_unique<QFile>(archive);
  if (!file->open(QIODevice::ReadOnly)) {
    frame_.report(QStringLiteral("Cannot read %1: %2").arg(archive, file->errorString()));
    return false;
  }
  // sendPackage does not check texts_; both callers return early on an empty list, which keeps
  // texts_[chosen_] in range.
  return sendStream(packageDescription(name, texts_[chosen_]), std::move(file));
}

bool LanExchange::sendAlbum(QChar kind, const QString& album) {
  if (texts_.isEmpty()) return false;
  if (!ui::askYesNo(frame_.dialogParent(), QStringLiteral("Do you want to Send this Photo Album - ") +
                                               album + QStringLiteral(" to selected PC or Device ?")))
    return false;
  // Whether the chosen peer's profile text ends in Mobile is passed to the package builder.
  const PackageResult p = buildAlbumPackage(frame_.catalogTable(), frame_.state().ROOTPATH, kind, album,
                                            isMobileProfile(texts_[chosen_]));
  if (!p.ok) {
    frame_.report(p.error);
    return false;
  }
  return sendPackage(p.archive, album);
}

bool LanExchange::sendSlideShow(const QString& show) {
  if (texts_.isEmpty()) return false;
  if (!ui::askYesNo(frame_.dialogParent(), QStringLiteral("Do you want to Send this Slide Show - ") + show +
                                               QStringLiteral(" to selected PC or Device ?")))
    return false;
  const PackageResult p =
      buildSlideShowPackage(frame_.slideShowTable(), frame_.slideShowSoundTable(), frame_.state().ROOTPATH,
                            show, isMobileProfile(texts_[chosen_]));
  if (!p.ok) {
    frame_.report(p.error);
    return false;
  }
  return sendPackage(p.archive, show);
}

void LanExchange::onResource(const net::ReceivedResource& resource) {
  const ResourceKind kind = resourceKind(resource.description);
  // Media, other kinds and anything addressed to another profile are ignored, yet still announced
  // through resourceHandled.
  if (isAddressedTo(resource.description, profileText_)) {
    if (kind == ResourceKind::Package) receivePackage(resource);
    if (kind == ResourceKind::Picture) receivePicture(resource);
  }
  emit resourceHandled(resource.description);
}

void LanExchange::receivePackage(const net::ReceivedResource& resource) {
  core::AppState& s = frame_.state();
  QString error;
  // The package is saved into the transfer folder first; the later import reads the fixed archive
  // name there, and only after the user agrees.
  if (!saveReceivedPackage(*resource.data, s.ROOTPATH, s.SAVETOTRAN_FOLDER, &error)) {
    frame_.report(error);
    return;
  }
  const QString name = packageName(resource.description, profileText_);
  if (!ui::askYesNo(frame_.dialogParent(),
                    QStringLiteral("Do You want to Add this Photo Album or Slide Show ") + name +
                        QStringLiteral(" from ") + resource.fromProfileText + QStringLiteral(" just Sent ?")))
    return;
  const ImportResult r = importPackage(QDir(s.SAVETOTRAN_FOLDER).filePath(kAlbumArchive), s.ROOTPATH,
                                       {frame_.catalogTable(), frame_.slideShowTable(),
                                        frame_.slideShowSoundTable()});
  if (!r.ok) {
    frame_.report(r.error);
    return;
  }
  // Organizer trees and album lists are reloaded only when the import brought albums. A received
  // slide show becomes the current one, and the frame is told its name.
  if (r.albums) {
    frame_.LoadOrganizerTrees();
    frame_.FillAlbumLists();
  }
  if (r.slideShow) {
    s.CURRENT_SLIDESHOW = r.show;
    frame_.slideShowReceived(r.show);
  }
}

void LanExchange::receivePicture(const net::ReceivedResource& resource) {
  frame_.ChkSaveEdits();
  if (window_) window_->show();
  QImage picture;
  // A picture that cannot be decoded is dropped; the window still shows.
  if (picture.loadFromData(resource.data->readAll(), "PNG") && window_) {
    const QString name = window_->AddThmbBtnClick(picture);
    if (!name.isEmpty()) frame_.AddThumbNailBitmap(picture, name);  // counts it in TOTLTHMBDSP
  }
  // WKCOUNT grows for every picture resource taken in, even one that failed to decode or found no
  // window.
  ++frame_.state().WKCOUNT;
}

}  // namespace lv::sharing
