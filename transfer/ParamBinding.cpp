#include "transfer/ParamBinding.h"

#include <QLocale>

#include "dbaccess/DBUtil.h"
#include "foundation/StringUtil.h"
#include "platform/Exception.h"
#include "platform/SysUtils.h"
#include "platform/db/UniParams.h"
#include "transfer/SqlCreator.h"

namespace ParamBinding {

bool IsIntegerParamType(TFieldType AType) {
  return AType == ftSmallint || AType == ftInteger || AType == ftWord || AType == ftAutoInc;
}

bool IsFloatParamType(TFieldType AType) {
  return AType == ftFloat || AType == ftCurrency || AType == ftBCD;
}

bool BooleanOf(const QString& AValue) {
  bool value = false;
  return TryStrToBool(AValue, value) && value;
}

bool NumberTextOf(TSqlCreator& ACreator, int AField, const QString& AValue, QString& ANumber) {
  QString text = Trim(AValue);
  if (IsEmptyValueText(text)) return false;
  if (text.contains('(')) text = TextBetween(text, QStringLiteral("("), QStringLiteral(")"));
  ANumber = ACreator.ParseNumber(AField, text, QStringLiteral("DB"));
  return true;
}

void BindNumber(TUniParam& AParam, TSqlCreator& ACreator, int AField, TFieldType AType, const QString& AValue) {
  QString number;
  if (!NumberTextOf(ACreator, AField, AValue, number)) return;
  qint64 integer = 0;
  if (!IsFloatParamType(AType) && TryStrToInt64(number, integer)) AParam.SetAsLargeInt(integer);
  else AParam.SetAsFloat(FloatOf(number));
}

double FloatOf(const QString& ANumber) {
  bool ok = false;
  const double value = QLocale::system().toDouble(Trim(ANumber), &ok);
  if (!ok) throw Exception("'" + ANumber + "' is not a valid floating point value");
  return value;
}

QByteArray BytesOf(const QString& AValue) {
  for (QChar c : AValue)
    if (c.unicode() > 0xFF) return AValue.toUtf8();
  QByteArray bytes = AValue.toLatin1();
  if (bytes.isNull()) bytes = QByteArray("");
  return bytes;
}

}  // namespace ParamBinding
