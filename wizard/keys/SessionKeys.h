#pragma once
// The session-file keys of the wizard's option models, and the read of a
// key that older files stored under another name.

#include <QString>

class TIniFile;

namespace SessionKeys {
inline const QString SourceSchema = QStringLiteral("SourceSchema");
inline const QString ShowViews = QStringLiteral("ShowViews");
inline const QString SourceTable = QStringLiteral("SourceTable");
inline const QString Sql = QStringLiteral("Sql");
inline const QString SelectedFields = QStringLiteral("SelectedFields");
inline const QString UnloadFields = QStringLiteral("UnloadFields");
inline const QString DestSchema = QStringLiteral("DestSchema");
inline const QString DestTable = QStringLiteral("DestTable");
inline const QString LoadType = QStringLiteral("LoadType");
inline const QString UpdateKey = QStringLiteral("UpdateKey");
inline const QString SaveToSqlFile = QStringLiteral("SaveToSqlFile");
inline const QString SqlToSqlEncoding = QStringLiteral("SqlToSqlEncoding");
inline const QString DestFields = QStringLiteral("DestFields");
// File and folder destinations. "Fields" is their destination fields
// (OldFields below); "DataFile", "DataFolder" and "UseUnicode" are older.
inline const QString DestFile = QStringLiteral("DestFile");
inline const QString DestFolder = QStringLiteral("DestFolder");
inline const QString Encoding = QStringLiteral("Encoding");
inline const QString OldDataFile = QStringLiteral("DataFile");
inline const QString OldDataFolder = QStringLiteral("DataFolder");
inline const QString OldUseUnicode = QStringLiteral("UseUnicode");
// Older names: "Schema" and "Table" served the source and the destination
// alike; "Fields" held the destination fields.
inline const QString OldSchema = QStringLiteral("Schema");
inline const QString OldTable = QStringLiteral("Table");
inline const QString OldFields = QStringLiteral("Fields");
}  // namespace SessionKeys

// The value of AKey when the section has it, else that of AOldKey ("" when
// neither is there).
QString ReadStringWithFallback(const TIniFile& AIni, const QString& ASection, const QString& AKey,
                               const QString& AOldKey);
