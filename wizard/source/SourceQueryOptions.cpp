#include "wizard/source/SourceQueryOptions.h"

#include <QRegularExpression>

#include "platform/runtime/SysUtils.h"
#include "wizard/keys/SessionKeys.h"

namespace {

const QString LineBreakMark = QStringLiteral("{<br>}");

}  // namespace

QString TSourceQueryOptions::EncodeLineBreaks(const QString& ASql) {
  static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
  QString text = ASql;
  return text.replace(lineBreak, LineBreakMark);
}

QString TSourceQueryOptions::DecodeLineBreaks(const QString& AText) {
  QString text = AText;
  return text.replace(LineBreakMark, QStringLiteral("\r\n"));
}

void TSourceQueryOptions::SaveToFile(const QString& AFileName, const QString& ASection) const {
  NewIniWriter(AFileName)->WriteString(ASection, SessionKeys::Sql, EncodeLineBreaks(Sql));
}

void TSourceQueryOptions::LoadFromFile(const QString& AFileName, const QString& ASection) {
  Sql = DecodeLineBreaks(NewIniReader(AFileName)->ReadString(ASection, SessionKeys::Sql, QString("")));
}

bool TSourceQueryOptions::IsEqual(const TDataConvertModel& AOther) const {
  return Trim(Sql) == Trim(CastModel<TSourceQueryOptions>(AOther).Sql);
}
