#include "transfer/ParamBinding.h"

#include <QLocale>

#include "dbaccess/DBUtil.h"
#include "foundation/StringUtil.h"
#include "platform/Exception.h"
#include "platform/SysUtils.h"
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
