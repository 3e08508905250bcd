#pragma once
// Gives a new control its object name (the name tests and style sheets use)
// and hands it back, so a control is made and named in one expression.

#include <QObject>
#include <QString>

namespace lv::ui {

template <class W>
W* named(W* w, const QString& name) {
  w->setObjectName(name);
  return w;
}

template <class W>
W* named(W* w, const char* name) {
  return named(w, QString::fromLatin1(name));
}

}  // namespace lv::ui
