#pragma once
// The one program setting that changes how tables are created:
// "[DBImport] DefaultFieldType" of the program's config.ini. When it is not
// empty it becomes the column type of every column a definition leaves
// without one, for every table creator. It is read once, on first use, and
// never written.

#include <QString>

class TDBImportSettings {
 public:
  TDBImportSettings() = delete;

  // "" when config.ini or the key is missing.
  static const QString& DefaultFieldType();
};

inline const QString DBImportSection = QStringLiteral("DBImport");
inline const QString DefaultFieldTypeKey = QStringLiteral("DefaultFieldType");
