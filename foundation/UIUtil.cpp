#include "foundation/UIUtil.h"

#include "platform/runtime/Exception.h"

QObject* FindComponentByName(QObject* owner, const QString& name) {
  if (!owner || name.isEmpty()) return nullptr;
  return owner->findChild<QObject*>(name);
}

QObject* FindComponentOrRaise(QObject* owner, const QString& name) {
  QObject* found = FindComponentByName(owner, name);
  if (!found) throw Exception("Can not find '" + name + "' in '" + (owner ? owner->objectName() : QString()) + "'");
  return found;
}

void RaiseWrongComponentClass(const QObject* found, const QMetaObject& expected) {
  throw Exception("Invalid class typecast: '" + found->objectName() + "' is a " +
                  QString::fromLatin1(found->metaObject()->className()) + ", not a " +
                  QString::fromLatin1(expected.className()));
}
