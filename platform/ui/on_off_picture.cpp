/*
 * Draws an 18-pixel bulb in code, lit or dark, and shows it in a label that ignores the mouse, so
 * clicks reach the widget it sits in.
 */
#include "platform/ui/on_off_picture.h"

#include <QPainter>
#include <QRadialGradient>

namespace lv::ui {

namespace {

constexpr int kSize = 18;

QPixmap drawBulb(bool on) {
  QPixmap pm(kSize, kSize);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  // The glass: lit yellow with a white centre, or dark grey.
  const QRectF glass(3, 1, 12, 12);
  QRadialGradient light(glass.center() - QPointF(2, 2), 8);
  light.setColorAt(0, on ? QColor(255, 255, 220) : QColor(120, 120, 120));
  light.setColorAt(1, on ? QColor(255, 200, 0) : QColor(45, 45, 45));
  p.setPen(QPen(on ? QColor(200, 140, 0) : QColor(20, 20, 20), 1));
  p.setBrush(light);
  p.drawEllipse(glass);
  // The screw base.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(110, 110, 110));
  p.drawRect(QRectF(6, 12.5, 6, 4));
  p.setBrush(QColor(70, 70, 70));
  p.drawRect(QRectF(6, 14, 6, 1));
  return pm;
}

}  // namespace

OnOffPicture::OnOffPicture(QWidget* parent) : QLabel(parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFixedSize(kSize, kSize);
  setPixmap(bulb(false));
}

void OnOffPicture::setOn(bool on) {
  // Skips setPixmap when the state does not change.
  if (on == on_) return;
  on_ = on;
  setPixmap(bulb(on));
}

const QPixmap& OnOffPicture::bulb(bool on) {
  // Both pixmaps are drawn once, on the first call, and every picture shares them afterwards.
  static const QPixmap off = drawBulb(false), lit = drawBulb(true);
  return on ? lit : off;
}

}  // namespace lv::ui
