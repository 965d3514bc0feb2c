#pragma once
// The named parameters of a query. Setting a value also sets the type the
// value has (AsString: ftString, AsInteger: ftInteger, ...); Clear makes the
// value NULL and keeps the type, so a NULL can be given a type. Binary
// values are bytes; a text given for a binary type carries one byte per
// character (U+0000 to U+00FF).

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "platform/db/engine/DbEngine.h"
#include "platform/db/engine/FieldType.h"

// Only input parameters exist; the direction is kept for callers that set it.
enum TParamType { ptUnknown, ptInput, ptOutput, ptInputOutput, ptResult };

class TUniParam {
 public:
  explicit TUniParam(QString name) : FName(std::move(name)) {}

  const QString& Name() const { return FName; }
  TFieldType DataType() const { return FDataType; }
  void SetDataType(TFieldType type) { FDataType = type; }
  TParamType ParamType() const { return FParamType; }
  void SetParamType(TParamType type) { FParamType = type; }

  bool IsNull() const { return FValue.Kind == DbEngine::TValue::TKind::Null; }
  // NULL, of the type set before.
  void Clear();

  void SetAsString(const QString& value);
  void SetAsWideString(const QString& value);
  void SetAsMemo(const QString& value);
  void SetAsWideMemo(const QString& value);
  void SetAsInteger(int value);
  void SetAsLargeInt(qint64 value);
  void SetAsFloat(double value);
  void SetAsBytes(const QByteArray& value);  // ftBlob

  // The value as text (NULL: a null QString).
  QString AsString() const;
  const DbEngine::TValue& Value() const { return FValue; }

 private:
  void SetText(TFieldType type, const QString& value);

  QString FName;
  TFieldType FDataType = ftUnknown;
  TParamType FParamType = ptUnknown;
  DbEngine::TValue FValue;
};

class TUniParams {
 public:
  int Count() const { return int(FItems.size()); }
  TUniParam& Items(int index) { return *FItems[size_t(index)]; }
  const TUniParam& Items(int index) const { return *FItems[size_t(index)]; }
  // By name, without regard to case; null when missing.
  TUniParam* FindParam(const QString& name);
  // Raises "Parameter '<name>' not found" when missing.
  TUniParam& ParamByName(const QString& name);

  // Takes the names of a new statement text, each once, in order; a
  // parameter whose name stays keeps its type and value.
  void Rebuild(const QStringList& names);
  // The values in parameter order, for the engine.
  DbEngine::TValues Values() const;

 private:
  std::vector<std::unique_ptr<TUniParam>> FItems;
  QHash<QString, int> FIndexOfName;  // by the name folded to one case
};
