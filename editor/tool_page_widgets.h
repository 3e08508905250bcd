#pragma once
// Small building blocks of the editor's tool pages ("Draw", "Shapes",
// "Text", "Merge"): a page whose contents scroll instead of being squeezed,
// the tool buttons with their drawn figures, and the switch buttons that
// carry an on/off picture.

#include <QPixmap>
#include <QString>

class QHBoxLayout;
class QLabel;
class QSlider;
class QToolButton;
class QWidget;

namespace lv::ui {
class ColorPanel;
class OnOffPicture;
}

namespace lv::editor {

// A scroll area filling `page`; returns the row to lay the page's controls
// out in, on the scrolled widget (the row's parentWidget()). The controls
// keep their sizes: a page that gets too small (the panel beside the
// picture) scrolls.
QHBoxLayout* scrolledRow(QWidget* page, int spacing = 12);

// A colour panel named `name` under its caption, as a column of `row`.
ui::ColorPanel* captionedColourPanel(QHBoxLayout* row, const char* name, const QString& caption,
                                     const char* captionName);

// The figures on the drawing tool buttons.
enum class ToolFigure { Line, Square, RoundedSquare, Circle, HalfCircle, Dots };
QPixmap toolFigure(ToolFigure figure);

// A small square tool button showing `figure`.
QToolButton* figureButton(QWidget* parent, const char* name, const QString& hint, ToolFigure figure);

// A button that carries an on/off picture (named `pictureName`), with
// `text` beside it when given.
QToolButton* switchButton(QWidget* parent, const char* name, const QString& text, const QString& hint,
                          ui::OnOffPicture*& picture, const char* pictureName);

// A picture label inside `button` (which shows nothing else), letting the
// button's clicks through.
QLabel* pictureInButton(QToolButton* button, const char* name, const QPixmap& picture);

// A horizontal slider from `min` to `max` starting at `value`.
QSlider* slider(QWidget* parent, const char* name, int min, int max, int value, const QString& hint = {});

}  // namespace lv::editor
