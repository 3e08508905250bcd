#pragma once
// The album show beside a play list: the pictures of one photo album shown
// in turn, each for a chosen time, with a transition from the picture before.

#include <QString>
#include <QStringList>

namespace lv::multimedia {

// The seconds of a time entry ("30 Seconds" gives 30): the number in its
// first two characters; 0 when there is none.
int showSeconds(const QString& entry);
// Timer2's interval for `seconds` per picture: (seconds + 2) x 1000 ms.
int showInterval(int seconds);

class AlbumShow {
 public:
  struct Step {
    QString from;  // the picture shown before (the first step: the picture itself)
    QString to;    // the picture to show now
  };

  // Starts over with `pictures`; an empty list stops the show.
  void start(const QStringList& pictures);
  void stop() { start({}); }
  bool running() const { return !pictures_.isEmpty(); }
  const QStringList& pictures() const { return pictures_; }

  // The next picture; after the last comes the first again.
  Step next();

 private:
  QStringList pictures_;
  int next_ = 0;
  QString previous_;
};

}  // namespace lv::multimedia
