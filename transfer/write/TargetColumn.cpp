#include "transfer/write/TargetColumn.h"

#include <QStringList>

#include "dbaccess/dialect/DBUtil.h"

namespace {

// The numbers between the first parentheses of "name(a,b)".
QList<int> TypeArguments(const QString& AType) {
  const qsizetype open = AType.indexOf('(');
  const qsizetype close = AType.indexOf(')', open + 1);
  QList<int> arguments;
  if (open < 0 || close < 0) return arguments;
  for (const QString& part : AType.mid(open + 1, close - open - 1).split(',')) {
    bool ok = false;
    const int value = part.trimmed().toInt(&ok);
    if (!ok) return {};
    arguments.append(value);
  }
  return arguments;
}

// The quoted values of "enum('a','b''s')", their doubled quotes single.
QStringList MemberList(const QString& AType) {
  QStringList members;
  const qsizetype open = AType.indexOf('(');
  for (qsizetype i = open + 1; open >= 0 && i < AType.size(); ++i) {
    if (AType[i] != '\'') continue;
    QString member;
    for (++i; i < AType.size(); ++i) {
      if (AType[i] == '\'' && i + 1 < AType.size() && AType[i + 1] == '\'') {
        member += '\'';
        ++i;
      } else if (AType[i] == '\'') {
        break;
      } else {
        member += AType[i];
      }
    }
    members.append(member);
  }
  return members;
}

bool IsIntegerType(TFieldType AType) {
  switch (AType) {
    case ftBoolean:
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc:
    case ftLargeint:
    case ftShortint:
    case ftByte:
    case ftLongWord:
      return true;
    default:
      return false;
  }
}

// The bytes a text or blob type holds; -1 for another type.
qint64 LargeObjectLength(const QString& ABase) {
  static const QLatin1String kinds[] = {QLatin1String("text"), QLatin1String("blob")};
  for (QLatin1String kind : kinds) {
    if (!ABase.endsWith(kind)) continue;
    const QStringView size = QStringView(ABase).chopped(kind.size());
    if (size.isEmpty()) return 65535;
    if (size == QLatin1String("tiny")) return 255;
    if (size == QLatin1String("medium")) return 16777215;
    if (size == QLatin1String("long")) return 4294967295;
  }
  return -1;
}

TTargetColumn::TKind KindOfType(TFieldType AType) {
  if (IsIntegerType(AType)) return TTargetColumn::TKind::Integer;
  if (IsNumericFieldType(AType) || AType == ftFMTBcd || AType == ftSingle || AType == ftExtended)
    return TTargetColumn::TKind::Number;
  if (IsBinaryFieldType(AType)) return TTargetColumn::TKind::Binary;
  return TTargetColumn::TKind::Text;
}

}  // namespace

TTargetColumn TTargetColumn::Of(TFieldType AType, const QString& ADBType, bool AChecked) {
  TTargetColumn column;
  column.Checked = AChecked;
  const QString type = ADBType.trimmed().toLower();
  const QString base = type.section('(', 0, 0).section(' ', 0, 0);
  const QList<int> arguments = TypeArguments(type);
  if (IsDateTimeFieldType(AType)) {
    column.Kind = AType == ftDate ? TKind::Date : AType == ftTime ? TKind::Time : TKind::DateTime;
    if (AChecked && !type.isEmpty()) column.FractionDigits = arguments.isEmpty() ? 0 : arguments.first();
    column.HoldsInstant = AChecked && column.Kind == TKind::DateTime && base == QLatin1String("timestamp");
    return column;
  }
  if (!AChecked || base.isEmpty()) {
    column.Kind = KindOfType(AType);
    return column;
  }
  if (base.contains(QLatin1String("int")) || base == QLatin1String("bit") || base == QLatin1String("year") ||
      base.startsWith(QLatin1String("bool"))) {
    column.Kind = TKind::Integer;
    column.TwoDigitYears = base == QLatin1String("year");
    column.Unsigned = type.contains(QLatin1String(" unsigned"));
  } else if (base == QLatin1String("binary") || base == QLatin1String("char")) {
    column.Kind = base == QLatin1String("binary") ? TKind::Binary : KindOfType(AType);
    column.FixedLength = arguments.isEmpty() ? 1 : arguments.first();
    column.MaxLength = column.FixedLength;
    column.MaxLengthInBytes = base == QLatin1String("binary");
  } else if ((base == QLatin1String("varchar") || base == QLatin1String("varbinary")) && arguments.size() == 1) {
    column.Kind = base == QLatin1String("varbinary") ? TKind::Binary : KindOfType(AType);
    column.MaxLength = arguments.first();
    column.MaxLengthInBytes = base == QLatin1String("varbinary");
  } else if (base == QLatin1String("enum") || base == QLatin1String("set")) {
    column.Kind = TKind::Text;
    // The declared values keep their letter case.
    column.Members = MemberList(ADBType.trimmed());
    column.MembersOfSet = base == QLatin1String("set");
  } else if (base == QLatin1String("decimal") || base == QLatin1String("numeric") || base == QLatin1String("dec") ||
             base == QLatin1String("fixed")) {
    column.Kind = TKind::Decimal;
    column.Scale = arguments.size() > 1 ? arguments.at(1) : 0;
  } else if (base == QLatin1String("double") || base == QLatin1String("real")) {
    column.Kind = TKind::Double;
  } else if (base == QLatin1String("float")) {
    // float(p) holds a double's digits from 25 bits of precision on.
    column.Kind = arguments.size() == 1 && arguments.first() > 24 ? TKind::Double : TKind::Single;
  } else if (base.contains(QLatin1String("blob")) || base.contains(QLatin1String("binary"))) {
    column.Kind = TKind::Binary;
    column.MaxLength = LargeObjectLength(base);
    column.MaxLengthInBytes = true;
  } else {
    column.Kind = KindOfType(AType);
    // A text type's limit is in bytes, however many its characters take.
    column.MaxLength = LargeObjectLength(base);
    column.MaxLengthInBytes = true;
  }
  return column;
}

bool TTargetColumn::IsNumber() const {
  return Kind == TKind::Integer || Kind == TKind::Double || Kind == TKind::Single || Kind == TKind::Decimal ||
         Kind == TKind::Number;
}
