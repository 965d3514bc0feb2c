#pragma once
// The first option model of every session: the conversion kind with its
// source and destination store types, from which the session's classes and
// its shape (one-to-one, many-to-one, many-to-many) follow. Beside it, the
// routines on store-type names that tell single items from sets.

#include <QString>
#include <memory>

#include "transfer/base/DataConvertModel.h"

// The conversion kinds: the source type, "To" and the destination type.
namespace ConvertTypes {
inline const QString TableToTable = QStringLiteral("TableToTable");
inline const QString QueryToTable = QStringLiteral("QueryToTable");
inline const QString TableSetToTable = QStringLiteral("TableSetToTable");
inline const QString TableSetToTableSet = QStringLiteral("TableSetToTableSet");
}  // namespace ConvertTypes

namespace StoreTypes {
inline const QString Table = QStringLiteral("Table");
inline const QString Query = QStringLiteral("Query");
inline const QString TableSet = QStringLiteral("TableSet");
inline const QString SelectFile = QStringLiteral("SelectFile");
inline const QString SelectFileSet = QStringLiteral("SelectFileSet");
inline const QString MongoCollectionSet = QStringLiteral("MongoCollectionSet");
// SourceStoreType of a source downloaded from a web address.
inline const QString Url = QStringLiteral("Url");
}  // namespace StoreTypes

// How a source part serves its conversion: alone, or as the item of a set
// written into one destination or into a set of destinations.
namespace SetTypes {
inline const QString SetType1To1 = QStringLiteral("SetType1To1");
inline const QString SetTypeNTo1 = QStringLiteral("SetTypeNTo1");
inline const QString SetTypeNToN = QStringLiteral("SetTypeNToN");
}  // namespace SetTypes

// The section that holds a session's option models, by session kind.
namespace SessionSections {
inline const QString Load = QStringLiteral("Load");
inline const QString Unload = QStringLiteral("Unload");
inline const QString Import = QStringLiteral("Import");
inline const QString Export = QStringLiteral("Export");
inline const QString Convert = QStringLiteral("Convert");
}  // namespace SessionSections

class TConvertTypeOptions : public TDataConvertModel {
 public:
  QString ConvertType;
  QString SourceType;
  QString DestType;
  // Empty for database sources, "Url" for a source downloaded from the web.
  QString SourceStoreType;

  void SaveToFile(const QString& AFileName, const QString& ASection) const override;
  void LoadFromFile(const QString& AFileName, const QString& ASection) override;
  bool IsEqual(const TDataConvertModel& AOther) const override;

  // The types are the texts before and after the first "To" (both empty
  // without one).
  static std::unique_ptr<TConvertTypeOptions> FromConvertType(const QString& AConvertType);
  // "Load", "Unload", "Import", "Export" or "Convert": the first of these
  // section headers found anywhere in the file, without regard to case; ""
  // for none. A file that cannot be read raises.
  static QString DetectSessionKind(const QString& AFileName);
  // The options of the detected section; null when there is none or it lacks
  // a source or destination type.
  static std::unique_ptr<TConvertTypeOptions> FromSessionFile(const QString& AFileName);
  // [Unload] "DestType", or "FileType" when that is empty or "SelectFile";
  // "CSV" in any case reads as "Txt".
  static QString ReadUnloadDestType(const QString& AFileName);
  // A copy whose empty types are taken from its ConvertType.
  static std::unique_ptr<TConvertTypeOptions> Clone(const TConvertTypeOptions& AOptions);

  bool Is1To1() const;
  bool IsNTo1() const;
  bool IsNToN() const;
  // "ConvertType: %s, SourceType: %s, DestType: %s, SourceStoreType: %s".
  QString ToText() const;
};

// A store type is a set when its name contains "Set" (case-sensitive).
bool IsSetType(const QString& AType);
// The text before the first "Set" ("TableSet" gives "Table"); "" without one.
QString BaseStoreType(const QString& AType);
// The plural noun for the items of a set: "tables", "collections" or "files".
QString ItemsWord(const QString& AType);
// Why a set session that chooses no item cannot run: "The session chooses
// no <items> to convert: choose at least one.".
QString NoItemChosenText(const QString& ASetType);
