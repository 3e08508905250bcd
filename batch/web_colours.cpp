/*
 * Converts between the standard web colour names and QColor both ways: webColour parses a listed
 * name in any case, and colourText turns an opaque colour back into its listed name, or else a hex
 * code.
 */
#include "batch/web_colours.h"

namespace lv::batch {

const QStringList& webColourNames() {
  // Built once on first call by splitting one space-separated string, so the order is that
  // string's alphabetical order.
  static const QStringList names = QStringLiteral(
      "AliceBlue AntiqueWhite Aqua Aquamarine Azure Beige Bisque Black BlanchedAlmond Blue "
      "BlueViolet Brown BurlyWood CadetBlue Chartreuse Chocolate Coral CornflowerBlue Cornsilk "
      "Crimson Cyan DarkBlue DarkCyan DarkGoldenrod DarkGray DarkGreen DarkKhaki DarkMagenta "
      "DarkOliveGreen DarkOrange DarkOrchid DarkRed DarkSalmon DarkSeaGreen DarkSlateBlue "
      "DarkSlateGray DarkTurquoise DarkViolet DeepPink DeepSkyBlue DimGray DodgerBlue FireBrick "
      "FloralWhite ForestGreen Fuchsia Gainsboro GhostWhite Gold Goldenrod Gray Green "
      "GreenYellow Honeydew HotPink IndianRed Indigo Ivory Khaki Lavender LavenderBlush "
      "LawnGreen LemonChiffon LightBlue LightCoral LightCyan LightGoldenrodYellow LightGray "
      "LightGreen LightPink LightSalmon LightSeaGreen LightSkyBlue LightSlateGray "
      "LightSteelBlue LightYellow Lime LimeGreen Linen Magenta Maroon MediumAquamarine "
      "MediumBlue MediumOrchid MediumPurple MediumSeaGreen MediumSlateBlue MediumSpringGreen "
      "MediumTurquoise MediumVioletRed MidnightBlue MintCream MistyRose Moccasin NavajoWhite "
      "Navy OldLace Olive OliveDrab Orange OrangeRed Orchid PaleGoldenrod PaleGreen "
      "PaleTurquoise PaleVioletRed PapayaWhip PeachPuff Peru Pink Plum PowderBlue Purple Red "
      "RosyBrown RoyalBlue SaddleBrown Salmon SandyBrown SeaGreen Seashell Sienna Silver SkyBlue "
      "SlateBlue SlateGray Snow SpringGreen SteelBlue Tan Teal Thistle Tomato Turquoise Violet "
      "Wheat White WhiteSmoke Yellow YellowGreen").split(' ');
  return names;
}

QColor webColour(const QString& name) {
  for (const QString& n : webColourNames())
    if (n.compare(name, Qt::CaseInsensitive) == 0) return QColor(n.toLower());
  // A default QColor, which is invalid.
  return {};
}

QString colourText(const QColor& colour) {
  // A colour with any transparency always gets the hex form.
  if (colour.alpha() == 255)
    for (const QString& n : webColourNames())
      if (QColor(n.toLower()).rgb() == colour.rgb()) return n;
  // The mask drops alpha and the width pads to six digits, so RGB 18, 52, 86 gives "#123456".
  return QStringLiteral("#%1").arg(colour.rgb() & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper();
}

}  // namespace lv::batch
