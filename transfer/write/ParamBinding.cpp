#include "transfer/write/ParamBinding.h"

#include <QLocale>
#include <charconv>

#include "dbaccess/DBUtil.h"
#include "foundation/StringUtil.h"
#include "platform/db/UniParams.h"
#include "platform/runtime/Exception.h"
#include "platform/runtime/SysUtils.h"
#include "transfer/write/SqlCreator.h"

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

namespace {

// The system locale answers each of its questions afresh (a lock and a
// lookup per separator, dozens per number), which costs more than the row's
// round trip to the server. Where that locale writes ASCII digits with a
// point, a plain "[-]digits[.digits]" reads the same without asking it.
bool PlainNumbersNeedNoLocale() {
  static const bool plain = [] {
    const QLocale system = QLocale::system();
    return system.decimalPoint() == QLatin1String(".") && system.zeroDigit() == QLatin1String("0") &&
           system.negativeSign() == QLatin1String("-");
  }();
  return plain;
}

bool ReadPlainNumber(QStringView AText, double& AValue) {
  constexpr qsizetype MaxPlain = 64;
  if (AText.isEmpty() || AText.size() > MaxPlain) return false;
  char ascii[MaxPlain];
  qsizetype i = 0, digits = 0;
  bool point = false;
  for (const QChar c : AText) {
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9') ++digits;
    else if (u == '-' && i == 0) {
    } else if (u == '.' && !point && digits > 0) {
      point = true;
      digits = 0;
    } else {
      return false;
    }
    ascii[i++] = char(u);
  }
  if (digits == 0) return false;
  const auto [end, error] = std::from_chars(ascii, ascii + i, AValue);
  return error == std::errc() && end == ascii + i;
}

}  // namespace

double FloatOf(const QString& ANumber) {
  const QStringView text = TrimView(ANumber);
  double plain = 0;
  if (PlainNumbersNeedNoLocale() && ReadPlainNumber(text, plain)) return plain;
  bool ok = false;
  const double value = QLocale::system().toDouble(text, &ok);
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
