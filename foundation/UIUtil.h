#pragma once
// Finding a named control on a form (any depth below it).

#include <QObject>
#include <QString>

// Raises "Can not find '<name>' in '<owner's name>'" when there is none.
QObject* FindComponentOrRaise(QObject* owner, const QString& name);
QObject* FindComponentByName(QObject* owner, const QString& name);
[[noreturn]] void RaiseWrongComponentClass(const QObject* found, const QMetaObject& expected);

// The named component as a T; one of another class raises "Invalid class
// typecast: '<name>' is a <class>, not a <T>".
template <typename T>
T* FindComponentOrRaise(QObject* owner, const QString& name) {
  QObject* found = FindComponentOrRaise(owner, name);
  if (T* typed = qobject_cast<T*>(found)) return typed;
  RaiseWrongComponentClass(found, T::staticMetaObject);
}
// The named component as a T, or null when there is none; one of another
// class raises like FindComponentOrRaise.
template <typename T>
T* FindComponentByName(QObject* owner, const QString& name) {
  QObject* found = FindComponentByName(owner, name);
  if (!found) return nullptr;
  if (T* typed = qobject_cast<T*>(found)) return typed;
  RaiseWrongComponentClass(found, T::staticMetaObject);
}

// AObject with its component name, for forms that make their controls in
// code: `auto* edit = Named(new QLineEdit(this), "edtName");`.
template <typename T>
T* Named(T* AObject, const char* AName) {
  AObject->setObjectName(QString::fromLatin1(AName));
  return AObject;
}
