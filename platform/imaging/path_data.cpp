/*
 * Parses path-data text into a list of move, line and close steps, writes that list back as
 * normalized text, and moves, rounds or measures it. The anonymous Scanner reads the text token by
 * token. setData drives it, tracking the current point and the subpath start so that relative
 * pairs become absolute and each Close knows its target. Every other method works only on the
 * stored points_, so after a failed setData they all see an empty path.
 */
#include "platform/imaging/path_data.h"

#include <cmath>
#include <optional>

namespace lv::imaging {

namespace {

// Reads path-data text token by token: command letters and numbers, with
// commas and white space between them.
class Scanner {
 public:
  explicit Scanner(QStringView text) : text_(text) {}

  void skipSeparators() {
    while (pos_ < text_.size() && (text_[pos_].isSpace() || text_[pos_] == u',')) ++pos_;
  }
  bool atEnd() {
    skipSeparators();
    return pos_ >= text_.size();
  }
  // The next command letter, if the next token is one.
  std::optional<QChar> command() {
    skipSeparators();
    if (pos_ < text_.size() && text_[pos_].isLetter()) return text_[pos_++];
    return std::nullopt;
  }
  bool nextIsNumber() {
    skipSeparators();
    if (pos_ >= text_.size()) return false;
    const QChar c = text_[pos_];
    return c.isDigit() || c == u'-' || c == u'+' || c == u'.';
  }
  // A number: sign, digits, an optional fraction and exponent.
  std::optional<double> number() {
    skipSeparators();
    const qsizetype start = pos_;
    auto digits = [&] {
      const qsizetype from = pos_;
      while (pos_ < text_.size() && text_[pos_].isDigit()) ++pos_;
      return pos_ > from;
    };
    if (pos_ < text_.size() && (text_[pos_] == u'-' || text_[pos_] == u'+')) ++pos_;
    bool any = digits();
    if (pos_ < text_.size() && text_[pos_] == u'.') {
      ++pos_;
      any = digits() || any;
    }
    if (!any) {
      pos_ = start;
      return std::nullopt;
    }
    // An "e" with no digits after it is backed out to mark. "1e" reads as 1 and leaves the "e" to
    // be read next as a command letter.
    if (pos_ < text_.size() && (text_[pos_] == u'e' || text_[pos_] == u'E')) {
      const qsizetype mark = pos_++;
      if (pos_ < text_.size() && (text_[pos_] == u'-' || text_[pos_] == u'+')) ++pos_;
      if (!digits()) pos_ = mark;
    }
    bool ok = false;
    const double v = text_.sliced(start, pos_ - start).toDouble(&ok);
    // A value that does not fit a double is refused here rather than stored as infinity.
    if (!ok || !std::isfinite(v)) {
      pos_ = start;
      return std::nullopt;
    }
    return v;
  }
  qsizetype position() const { return pos_; }

 private:
  QStringView text_;
  qsizetype pos_ = 0;
};

// Fifteen significant digits: 0.1 is written as "0.1" and 1e20 as "1e+20", and number() reads both
// back.
QString number(double v) { return QString::number(v, 'g', 15); }

}  // namespace

bool PathData::setData(QStringView text, QString* error) {
  // The path is cleared first and filled from out only at the end, so any failure leaves it empty.
  points_.clear();
  Scanner in(text);
  std::vector<Point> out;
  QPointF current, subpathStart;
  bool haveCurrent = false;
  auto fail = [&](const QString& why) {
    if (error) *error = why + QStringLiteral(" at position %1").arg(in.position());
    return false;
  };
  while (!in.atEnd()) {
    const std::optional<QChar> cmd = in.command();
    if (!cmd) return fail(QStringLiteral("path data: a command letter expected"));
    const char16_t c = cmd->unicode();
    if (c == u'Z' || c == u'z') {
      if (!haveCurrent) return fail(QStringLiteral("path data: nothing to close"));
      // Close stores the subpath start and makes it current, so a relative pair after "z" counts
      // from there.
      out.push_back({Step::Close, subpathStart});
      current = subpathStart;
      continue;
    }
    const bool move = c == u'M' || c == u'm';
    if (!move && c != u'L' && c != u'l') return fail(QStringLiteral("path data: unknown command"));
    if (!move && !haveCurrent) return fail(QStringLiteral("path data: a line before any move"));
    const bool relative = c == u'm' || c == u'l';
    int pairs = 0;
    // nextIsNumber looks at one character only. A lone "-" passes it, number() then fails, and the
    // pair error follows.
    while (in.nextIsNumber()) {
      const std::optional<double> x = in.number();
      const std::optional<double> y = x ? in.number() : std::nullopt;
      if (!x || !y) return fail(QStringLiteral("path data: a coordinate pair expected"));
      QPointF p(*x, *y);
      // The first "m" of a path has no current point, so it is absolute: "m10,10 5,5" gives
      // Move(10,10) then Line(15,15).
      if (relative && haveCurrent) p += current;
      const bool isMove = move && pairs == 0;
      out.push_back({isMove ? Step::Move : Step::Line, p});
      if (isMove) subpathStart = p;
      current = p;
      haveCurrent = true;
      ++pairs;
    }
    // A command with no pair after it, as in "M Z", is refused.
    if (pairs == 0) return fail(QStringLiteral("path data: a coordinate pair expected"));
  }
  points_ = std::move(out);
  return true;
}

QString PathData::data() const {
  QString text;
  for (const Point& p : points_) {
    if (p.step == Step::Close) {
      text += QStringLiteral("Z ");
      continue;
    }
    text += p.step == Step::Move ? u'M' : u'L';
    text += number(p.at.x()) + u',' + number(p.at.y()) + u' ';
  }
  return text;
}

void PathData::translate(double dx, double dy) {
  // Close points move too, so they keep matching their subpath's start.
  for (Point& p : points_) p.at += QPointF(dx, dy);
}

void PathData::offsetCoordinates(Offset how, double amount) {
  if (how == Offset::None) return;
  // Worked through: Add 0.5 turns -2.7 into -2, then -1.5, then -2. Multiply 0.5 turns 3.9 into 3,
  // then 1.5, then 2.
  auto change = [&](double v) {
    const double whole = std::trunc(v);
    return std::nearbyint(how == Offset::Add ? whole + amount : whole * amount);
  };
  for (Point& p : points_) p.at = QPointF(change(p.at.x()), change(p.at.y()));
}

QRectF PathData::bounds() const {
  if (points_.empty()) return {};
  // Close points repeat a subpath start, so they never widen the box. A single point gives a
  // zero-sized rectangle at that point.
  double left = points_[0].at.x(), right = left, top = points_[0].at.y(), bottom = top;
  for (const Point& p : points_) {
    left = std::min(left, p.at.x());
    right = std::max(right, p.at.x());
    top = std::min(top, p.at.y());
    bottom = std::max(bottom, p.at.y());
  }
  return QRectF(QPointF(left, top), QPointF(right, bottom));
}

QPainterPath PathData::toPainterPath() const {
  QPainterPath path;
  path.setFillRule(Qt::WindingFill);
  for (const Point& p : points_) {
    switch (p.step) {
      case Step::Move: path.moveTo(p.at); break;
      case Step::Line: path.lineTo(p.at); break;
      // closeSubpath uses the painter path's own subpath start, and the stored point of a Close is
      // not used.
      case Step::Close: path.closeSubpath(); break;
    }
  }
  return path;
}

}  // namespace lv::imaging
