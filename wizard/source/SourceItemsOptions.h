#pragma once
// The chosen items of a set session, in grid order, kept under
// "SelectedItems" as delimited text (a name holding a blank, a comma or a
// double quote inside double quotes, inner quotes doubled). Older sessions
// hold the list under "SelectedTables", "Tables" or "Collections", or only
// as the selected rows of "TableMaps".

#include <QString>
#include <QStringList>

#include "transfer/base/DataConvertModel.h"

class TIniFile;

class TSourceItemsOptions : public TDataConvertModel {
 public:
  void SaveToFile(const QString& AFileName, const QString& ASection) const override;
  void LoadFromFile(const QString& AFileName, const QString& ASection) override;
  // The same names in the same order, letter case counted.
  bool IsEqual(const TDataConvertModel& AOther) const override;

  void SetSelectedItems(const QStringList& AItems) { SelectedItems = AItems; }

  QStringList SelectedItems;
};

// The names of the first key among AKeys whose delimited value gives any.
// The values are read as stored: the INI reader's removal of one enclosing
// pair of quotes would otherwise join the first and the last quoted name
// into one broken text.
QStringList ReadSelectedItemNames(const TIniFile& AIni, const QString& ASection, const QStringList& AKeys);
