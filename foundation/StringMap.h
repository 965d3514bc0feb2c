#pragma once
// Name/value pairs kept in the order their names were first set; names match
// without regard to case. Setting a name again keeps its place and takes the
// new value.

#include <QHash>
#include <QString>
#include <QStringList>

class TStringMap {
 public:
  void SetValue(const QString& name, const QString& value);
  bool Contains(const QString& name) const;
  // "" when the name is missing.
  QString Value(const QString& name) const;
  const QStringList& Names() const { return FNames; }
  const QStringList& Values() const { return FValues; }
  int Count() const { return int(FNames.size()); }
  void Clear();

 private:
  QStringList FNames;
  QStringList FValues;
  QHash<QString, int> FIndex;  // upper-case name -> position
};
