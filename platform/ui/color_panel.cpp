/*
 * Draws and edits a colour held as four fractions in 0..1: hue, saturation, value and alpha.
 * quadRect, hueRect and alphaRect give the layout, which paintEvent uses to draw. pick uses the
 * same layout to turn mouse positions back into fractions through along, the inverse of at. A
 * press chooses which part is held, and a drag keeps editing that part until release. Every edit
 * goes through change, which clamps, repaints and emits colorChanged only when the RGBA value
 * differs.
 */
#include "platform/ui/color_panel.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace lv::ui {

namespace {

constexpr int kStrip = 14;  // width of the hue and opacity strips
constexpr int kGap = 6;
constexpr int kBorder = 1;

// Position of `v` along [first, last] as 0..1.
double along(int v, int first, int last) {
  // An empty span gives 0 instead of dividing by zero. Otherwise along(51, 1, 101) is 0.5, and
  // points outside the span are clamped to 0 or 1.
  if (last <= first) return 0;
  return std::clamp(double(v - first) / double(last - first), 0.0, 1.0);
}

// The pixel at fraction `f` of [first, last].
int at(double f, int first, int last) { return first + int(std::lround(f * (last - first))); }

void paintChecks(QPainter& p, const QRect& r) {
  constexpr int kCell = 4;
  p.fillRect(r, Qt::white);
  // Every other row starts one cell further right, which gives a checkerboard of 4-pixel cells
  // clipped to r.
  for (int y = r.top(); y <= r.bottom(); y += kCell)
    for (int x = r.left() + ((y - r.top()) / kCell % 2) * kCell; x <= r.right(); x += 2 * kCell)
      p.fillRect(QRect(x, y, kCell, kCell).intersected(r), QColor(204, 204, 204));
}

}  // namespace

ColorPanel::ColorPanel(QWidget* parent) : QWidget(parent) {
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  setCursor(Qt::CrossCursor);
}

QColor ColorPanel::color() const {
  return QColor::fromHsvF(float(hue_), float(saturation_), float(value_), float(alpha_)).toRgb();
}

void ColorPanel::setColor(const QColor& colour) {
  float h = 0, s = 0, v = 0, a = 0;
  colour.toHsv().getHsvF(&h, &s, &v, &a);
  // HSV gives hue -1 for greys, which would reset the hue, so the current hue is kept instead.
  change(h < 0 ? hue_ : h, s, v, a);
}

void ColorPanel::change(double hue, double saturation, double value, double alpha) {
  // Compares packed RGBA values, so changing only the hue of a grey repaints the markers but emits
  // nothing.
  const QRgb before = color().rgba();
  hue_ = std::clamp(hue, 0.0, 1.0);
  saturation_ = std::clamp(saturation, 0.0, 1.0);
  value_ = std::clamp(value, 0.0, 1.0);
  alpha_ = std::clamp(alpha, 0.0, 1.0);
  update();
  if (color().rgba() != before) emit colorChanged(color());
}

QRect ColorPanel::quadRect() const {
  // The square takes the width left after two strips, two gaps and the borders. A 170-pixel panel
  // gives 170 - 40 - 2 = 128, and the result is never less than 1.
  const int w = width() - 2 * (kStrip + kGap) - 2 * kBorder;
  return QRect(kBorder, kBorder, std::max(w, 1), std::max(height() - 2 * kBorder, 1));
}

QRect ColorPanel::hueRect() const {
  const QRect q = quadRect();
  // With the square at x 1..128, the hue strip starts at 128 + 1 + 1 + 6 = 136 and ends at 149.
  // The opacity strip follows at 156..169, ending on the last column of a 170-pixel panel.
  return QRect(q.right() + 1 + kBorder + kGap, q.top(), kStrip, q.height());
}

QRect ColorPanel::alphaRect() const {
  const QRect h = hueRect();
  return QRect(h.right() + 1 + kGap, h.top(), kStrip, h.height());
}

QSize ColorPanel::sizeHint() const { return {170, 120}; }
QSize ColorPanel::minimumSizeHint() const { return {110, 70}; }

void ColorPanel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QRect q = quadRect(), h = hueRect(), a = alphaRect();
  // Saturation grows to the right over white, brightness falls to black downwards.
  QLinearGradient across(q.topLeft(), q.topRight());
  // The hue layer runs from white to full hue. The black layer drawn over it fades in from
  // transparent at the top, so the top edge keeps full brightness.
  across.setColorAt(0, Qt::white);
  across.setColorAt(1, QColor::fromHsvF(float(hue_), 1, 1));
  p.fillRect(q, across);
  QLinearGradient down(q.topLeft(), q.bottomLeft());
  down.setColorAt(0, QColor(0, 0, 0, 0));
  down.setColorAt(1, Qt::black);
  p.fillRect(q, down);

  QLinearGradient hues(h.topLeft(), h.bottomLeft());
  // Seven stops at sixths of the strip run from red through the hues back to red, top to bottom,
  // as pick reads them.
  for (int i = 0; i <= 6; ++i) hues.setColorAt(i / 6.0, QColor::fromHsvF(i == 6 ? 1.0f : float(i / 6.0), 1, 1));
  p.fillRect(h, hues);

  // The checks show through where the colour is transparent, because the strip runs from opaque at
  // the top to clear at the bottom.
  paintChecks(p, a);
  QColor opaque = color();
  opaque.setAlphaF(1);
  QColor clear = opaque;
  clear.setAlphaF(0);
  QLinearGradient fade(a.topLeft(), a.bottomLeft());
  fade.setColorAt(0, opaque);
  fade.setColorAt(1, clear);
  p.fillRect(a, fade);

  p.setPen(palette().color(QPalette::Mid));
  p.setBrush(Qt::NoBrush);
  // Shifting the top-left corner by one puts the one-pixel outline just outside each part, inside
  // the kBorder margin and the gaps.
  for (const QRect& r : {q, h, a}) p.drawRect(r.adjusted(-1, -1, 0, 0));

  // Markers: a ring on the square, a bar across each strip.
  const QPoint spot(at(saturation_, q.left(), q.right()), at(1 - value_, q.top(), q.bottom()));
  p.setRenderHint(QPainter::Antialiasing);
  // The ring is black on light, unsaturated areas and white elsewhere, so it stays visible.
  p.setPen(QPen(value_ > 0.5 && saturation_ < 0.5 ? Qt::black : Qt::white, 1.5));
  p.drawEllipse(QPointF(spot), 4, 4);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(Qt::black);
  // Opacity is drawn as 1 - alpha because the strip is opaque at the top.
  for (const auto& [strip, f] : {std::pair{h, hue_}, std::pair{a, 1 - alpha_}}) {
    const int y = at(f, strip.top(), strip.bottom());
    p.drawRect(QRect(strip.left() - 2, y - 1, strip.width() + 3, 2));
  }
}

void ColorPanel::pick(QPoint p) {
  // held_ comes from the press, so a drag that leaves its part keeps editing that part, clamped to
  // its edge.
  switch (held_) {
    case Part::Quad: {
      const QRect q = quadRect();
      change(hue_, along(p.x(), q.left(), q.right()), 1 - along(p.y(), q.top(), q.bottom()), alpha_);
      break;
    }
    case Part::Hue: {
      const QRect h = hueRect();
      change(along(p.y(), h.top(), h.bottom()), saturation_, value_, alpha_);
      break;
    }
    case Part::Alpha: {
      const QRect a = alphaRect();
      change(hue_, saturation_, value_, 1 - along(p.y(), a.top(), a.bottom()));
      break;
    }
    case Part::None: break;
  }
}

void ColorPanel::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  const QPoint p = e->position().toPoint();
  // A press outside every part holds None, so a drag that starts there changes nothing.
  held_ = quadRect().contains(p) ? Part::Quad
          : hueRect().contains(p) ? Part::Hue
          : alphaRect().contains(p) ? Part::Alpha
                                    : Part::None;
  pick(p);
}

void ColorPanel::mouseMoveEvent(QMouseEvent* e) {
  if (e->buttons() & Qt::LeftButton) pick(e->position().toPoint());
}

void ColorPanel::mouseReleaseEvent(QMouseEvent*) { held_ = Part::None; }

}  // namespace lv::ui
