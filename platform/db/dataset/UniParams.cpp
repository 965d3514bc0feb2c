#include "platform/db/dataset/UniParams.h"

#include <QLocale>

#include "platform/runtime/Exception.h"

void TUniParam::Clear() {
  FValue = DbEngine::TValue();
}

void TUniParam::SetText(TFieldType type, const QString& value) {
  FDataType = type;
  FValue = DbEngine::TValue();
  if (value.isNull()) return;
  FValue.Kind = DbEngine::TValue::TKind::Text;
  FValue.Text = value;
}

void TUniParam::SetAsString(const QString& value) { SetText(ftString, value); }
void TUniParam::SetAsWideString(const QString& value) { SetText(ftWideString, value); }
void TUniParam::SetAsMemo(const QString& value) { SetText(ftMemo, value); }
void TUniParam::SetAsWideMemo(const QString& value) { SetText(ftWideMemo, value); }

void TUniParam::SetAsInteger(int value) {
  SetAsLargeInt(value);
  FDataType = ftInteger;
}

void TUniParam::SetAsLargeInt(qint64 value) {
  FDataType = ftLargeint;
  FValue = DbEngine::TValue();
  FValue.Kind = DbEngine::TValue::TKind::Integer;
  FValue.Int = value;
}

void TUniParam::SetAsFloat(double value) {
  FDataType = ftFloat;
  FValue = DbEngine::TValue();
  FValue.Kind = DbEngine::TValue::TKind::Float;
  FValue.Float = value;
}

void TUniParam::SetAsBytes(const QByteArray& value) {
  FDataType = ftBlob;
  FValue = DbEngine::TValue();
  if (value.isNull()) return;
  FValue.Kind = DbEngine::TValue::TKind::Bytes;
  FValue.Bytes = value;
}

QString TUniParam::AsString() const {
  switch (FValue.Kind) {
    case DbEngine::TValue::TKind::Null: return {};
    case DbEngine::TValue::TKind::Integer: return QString::number(FValue.Int);
    case DbEngine::TValue::TKind::Float: return QString::number(FValue.Float, 'g', QLocale::FloatingPointShortest);
    case DbEngine::TValue::TKind::Text: return FValue.Text;
    case DbEngine::TValue::TKind::Bytes: return QString::fromLatin1(FValue.Bytes);
  }
  return {};
}

TUniParam* TUniParams::FindParam(const QString& name) {
  const int index = FIndexOfName.value(name.toCaseFolded(), -1);
  return index < 0 ? nullptr : FItems[size_t(index)].get();
}

TUniParam& TUniParams::ParamByName(const QString& name) {
  if (TUniParam* param = FindParam(name)) return *param;
  throw Exception("Parameter '" + name + "' not found");
}

void TUniParams::Rebuild(const QStringList& names) {
  std::vector<std::unique_ptr<TUniParam>> items;
  QHash<QString, int> indexOfName;
  items.reserve(size_t(names.size()));
  indexOfName.reserve(names.size());
  for (const QString& name : names) {
    const QString key = name.toCaseFolded();
    const int kept = FIndexOfName.value(key, -1);
    if (kept >= 0 && FItems[size_t(kept)]) items.push_back(std::move(FItems[size_t(kept)]));
    else items.push_back(std::make_unique<TUniParam>(name));
    if (!indexOfName.contains(key)) indexOfName.insert(key, int(items.size()) - 1);
  }
  FItems = std::move(items);
  FIndexOfName = std::move(indexOfName);
}

DbEngine::TValues TUniParams::Values() const {
  DbEngine::TValues values;
  values.reserve(FItems.size());
  for (const auto& item : FItems) values.push_back(&item->Value());
  return values;
}
