/*
 * Shows a frameless, always-on-top splash window with a large bold centred caption over a vertical
 * grey gradient, centred on the primary screen.
 */
#include "classic/shell/splash.h"

#include "platform/ui/named.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace lv::classic {

TLoadForm1::TLoadForm1()
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName("TLoadForm1");
  auto* layout = new QVBoxLayout(this);
  auto* text = ui::named(new QLabel("Loading Lumi Vault", this), "Label1");
  QFont f = text->font();
  f.setPointSize(f.pointSize() + 8);
  f.setBold(true);
  text->setFont(f);
  text->setAlignment(Qt::AlignCenter);
  layout->addWidget(text);
  // The selector matches only this widget by object name, so the label does not repeat the
  // gradient and border.
  setStyleSheet("QWidget#TLoadForm1 { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                "stop:0 #ffffff, stop:1 #808080); border: 2px solid #404040; }");
  resize(420, 160);
  // The size is set before centring so the offset uses 420×160. Without a primary screen the
  // window keeps its default position.
  if (QScreen* s = QGuiApplication::primaryScreen())
    move(s->availableGeometry().center() - rect().center());
}

}  // namespace lv::classic
