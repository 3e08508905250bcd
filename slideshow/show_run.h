#pragma once
// The run of one slide show, without widgets: which picture comes when, with
// which transition, how long it stays, when the next sound starts and when
// the show ends. Both players (flat and on a solid) drive one of these from
// their timer and carry out what each step returns; the sound plays through
// a port and the pictures are asked for through a callback, so the whole
// timeline runs in tests without a window, a clock or a sound device.

#include "slideshow/show_tables.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace lv::slideshow {

// The show's sound: one file at a time.
class SoundPort {
 public:
  virtual ~SoundPort() = default;
  // Starts `path` from its beginning. A file that cannot be played counts
  // as ended at once.
  virtual void play(const QString& path) = 0;
  virtual void stop() = 0;
  virtual bool isPlaying() const = 0;
  // The file last started has played to its end (or could not be played).
  virtual bool ended() const = 0;
};

// Whether a picture of the show can be put on show.
enum class PictureState { Ready, Missing, Unreadable };
using PictureProbe = std::function<PictureState(const QString& path)>;

// What a player does at the start or at one tick.
struct PlayerStep {
  bool close = false;           // close the window (nothing else applies)
  std::optional<QString> show;  // put this picture on show now, without frames
  QString from;                 // the "from" picture of a transition
  QString target;               // the picture arriving
  QString transition;           // registry name of the transition; empty: none
  QString path;                 // the current record's path (the 3-D caption)
  int intervalMs = 0;           // until the next tick
  QStringList unreadable;       // pictures found unreadable for the first time
};

class ShowRun {
 public:
  enum class Kind { Flat, Solid };

  ShowRun(ShowRows rows, Kind kind, SoundPort& sound, PictureProbe pictures);

  // Opening: the first picture on show and the first sound started.
  PlayerStep start();
  // One timer tick.
  PlayerStep tick();

  // The end is reached (or was asked for): a key or a click now closes.
  bool closeFlag() const { return closeFlag_; }
  // Whether a key closes the player now (Escape always).
  bool closesOnKey(int key) const;
  bool closesOnClick() const { return closeFlag_; }
  // The exit button.
  void requestClose() { closeFlag_ = true; }

  // The pictures a coming tick may load, to be decoded ahead of it.
  QStringList upcoming() const;
  int mediaCount() const { return mediaCount_; }

  // A registry transition by that name, or empty (blank or unknown names).
  static QString transitionNamed(const QString& name);

 private:
  PictureState probe(const QString& path, QStringList* unreadable);

  ShowRows rows_;
  Kind kind_;
  SoundPort& sound_;
  PictureProbe pictures_;
  int pos_ = 0;          // current picture row
  bool pastEnd_ = false; // moved past the last row
  bool closeFlag_ = false;
  int mediaCount_ = 0;   // sounds started so far
  int intervalMs_ = 1000;
  QString heldPath_;     // HLDPATH: the picture shown last
  QString from_, target_;
  QSet<QString> named_;  // unreadable pictures already reported
};

}  // namespace lv::slideshow
