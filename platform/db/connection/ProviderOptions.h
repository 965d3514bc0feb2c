#pragma once
// Provider options of a connection or a query ("UseUnicode", "FetchAll",
// ...): names compare without regard to case; setting an empty value
// removes the option, so the provider's default applies again.

#include <QString>
#include <QStringList>

class TProviderOptions {
 public:
  void SetValue(const QString& name, const QString& value);
  // "" when the option is not set.
  QString Value(const QString& name) const;
  bool Contains(const QString& name) const;
  // The option read as a boolean ("True"/"False" in any case, or a number);
  // defaultValue when it is missing or no boolean text.
  bool BoolValue(const QString& name, bool defaultValue) const;
  // "name=value" items in the order they were first set.
  const QStringList& Items() const { return FItems; }
  void Clear() { FItems.clear(); }

 private:
  qsizetype IndexOf(const QString& name) const;
  QStringList FItems;
};
