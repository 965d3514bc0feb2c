#pragma once
// One table's definition as it travels between the parts that read,
// convert, show and create tables. Every attribute is text in a name/value
// list keyed by column (or index) name, looked up without regard to case:
// FieldNames alone fixes which columns exist and their order; a column
// without an entry in an attribute list has that attribute's empty value
// (no type, false flags, no default). Flags are written "-1" and "0" and
// read with ReadFlag.

#include <QList>
#include <QString>

#include "foundation/StringList.h"
#include "platform/runtime/Object.h"

// The index kinds of IndexTypes (exactly these words).
inline const QString IndexTypeUnique = QStringLiteral("UNIQUE");
inline const QString IndexTypeNonUnique = QStringLiteral("NON_UNIQUE");

// "-1" for true, "0" for false.
QString FlagText(bool value);
// The flag of name in list: "-1", any other non-zero number, and "True" in
// any case are true; "0", "False", a missing entry and anything that is no
// boolean are false.
bool ReadFlag(const TStringList& list, const QString& name);

// An index of the source that a definition holds no like of: its name,
// what it indexes as the source writes it ("lower(name)") and why, as the
// end of a sentence ("it is an index on an expression").
struct TLeftOutIndex {
  QString Name;
  QString Indexed;
  QString Reason;
};

class TTableInfo : public TObject {
 public:
  QString Schema;     // MySQL: the database; empty where the kind has none
  QString TableName;  // unquoted
  TStringList FieldNames;           // one column name per item, in column order
  TStringList FieldTypes;           // column=type as the database writes it ("varchar(50)")
  TStringList NotNullFields;        // column=flag: rejects NULL
  TStringList PrimaryKeyFields;     // column=flag (SQLite: its position in the key, "1", "2", ...)
  TStringList AutoIncrementFields;  // column=flag
  TStringList DefaultValues;        // column=default as the database shows it
  TStringList IndexFields;          // index=column,column (no blanks)
  TStringList IndexTypes;           // index=UNIQUE or index=NON_UNIQUE
  QList<TLeftOutIndex> LeftOutIndexes;  // neither in IndexFields nor IndexTypes
  // index=flag: it holds a column by its first characters (or bytes) only,
  // so a UNIQUE one tells two rows apart by those alone.
  TStringList PrefixIndexes;
};
