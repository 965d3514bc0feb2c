#pragma once
// Finding a named control on a form (any depth below it).

#include <QObject>
#include <QString>

// Raises "Can not find '<name>' in '<owner's name>'" when there is none.
QObject* FindComponentOrRaise(QObject* owner, const QString& name);
QObject* FindComponentByName(QObject* owner, const QString& name);

template <typename T>
T* FindComponentOrRaise(QObject* owner, const QString& name) {
  return qobject_cast<T*>(FindComponentOrRaise(owner, name));
}
