#pragma once
// A drawing path made of straight lines, read from and written as path-data
// text: "M"/"m" move (the first pair after "m" is relative unless it opens
// the path; further pairs are lines), "L"/"l" lines to each following pair,
// "Z"/"z" closes the figure. Numbers are separated by commas and/or blanks
// ("40 ,10" is two numbers). The normalized text writes every point as "M" or
// "L", x, ",", y and a blank: "M20,50 L60,50 ".

#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringView>

#include <vector>

namespace lv::imaging {

class PathData {
 public:
  enum class Step { Move, Line, Close };
  struct Point {
    Step step = Step::Move;
    QPointF at;  // the subpath's start for Close
    bool operator==(const Point&) const = default;
  };
  // How OffsetCoordinates changes each coordinate.
  enum class Offset { None, Add, Multiply };

  PathData() = default;

  // Replaces the path with the one `text` describes. Text that is not valid
  // path data leaves the path empty and returns false with `*error` set.
  bool setData(QStringView text, QString* error = nullptr);
  // The normalized text; empty for an empty path.
  QString data() const;

  bool isEmpty() const { return points_.empty(); }
  void clear() { points_.clear(); }
  const std::vector<Point>& points() const { return points_; }

  // Moves every point.
  void translate(double dx, double dy);
  // Every coordinate cut to a whole number, then `amount` added to it or
  // multiplied with it, then rounded (halves to even). `None` changes nothing.
  void offsetCoordinates(Offset how, double amount);

  // Smallest rectangle holding every point (empty path: a null rectangle).
  QRectF bounds() const;
  QPainterPath toPainterPath() const;

  bool operator==(const PathData&) const = default;

 private:
  std::vector<Point> points_;
};

}  // namespace lv::imaging
