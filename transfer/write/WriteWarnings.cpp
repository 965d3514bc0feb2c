#include "transfer/write/WriteWarnings.h"

#include <QList>
#include <QPair>
#include <QRegularExpression>
#include <QSet>

#include "dbaccess/dialect/DBHelper.h"
#include "foundation/Log.h"
#include "foundation/Logger.h"
#include "platform/db/query/UniQuery.h"
#include "platform/runtime/SysUtils.h"
#include "transfer/base/DataWriter.h"

namespace {

// The server names the row of a multi-row statement at the end of a value
// warning ("... for column 'name' at row 3").
int StatementRowOf(const QString& AMessage) {
  static const QRegularExpression rowAtEnd(QStringLiteral("at row (\\d+)\\s*$"));
  const QRegularExpressionMatch match = rowAtEnd.match(AMessage);
  return match.hasMatch() ? match.captured(1).toInt() : 0;
}

}  // namespace

TWriteWarnings::TWriteWarnings() = default;
TWriteWarnings::~TWriteWarnings() = default;

void TWriteWarnings::Setup(TUniConnection* AConnection, const TDBHelper* ADialect) {
  FConnection = AConnection;
  FDialect = ADialect;
  FShowSql = ADialect ? ADialect->GetShowWarningsSql() : QString();
  FShowQuery.reset();
  FLimitRaised = false;
}

QString TWriteWarnings::TChanges::FirstText() const {
  if (!Listed.isEmpty()) return Listed.front().ServerText;
  return Unlisted > 0 ? QStringLiteral("The server changed a value without listing it.") : QString();
}

TWriteWarnings::TChanges TWriteWarnings::Read(int AWarningCount, int ARowCount) {
  TChanges changes;
  if (!Enabled() || AWarningCount == 0) return changes;
  if (!FShowQuery) {
    FShowQuery = std::make_unique<TUniQuery>(FConnection);
    FShowQuery->SetUniDirectional(true);
    FShowQuery->SetSQL(FShowSql);
  }
  int listed = 0;
  QSet<QPair<int, QString>> told;
  FShowQuery->Execute();
  for (; FShowQuery->Active() && !FShowQuery->Eof(); FShowQuery->Next()) {
    ++listed;
    const QString level = FShowQuery->Fields(0).AsString();
    const int code = int(FShowQuery->Fields(1).AsLargeInt());
    const QString message = FShowQuery->Fields(2).AsString();
    // An error is the failure of the statement itself, not a stored value.
    if (SameText(level, QStringLiteral("Error"))) continue;
    if (FDialect->GetWarningEffect(level, code) != TWriteWarningEffect::ValueChanged) continue;
    const int row = StatementRowOf(message);
    const TChange change{row > 0 && row <= ARowCount ? row : 0, level + " " + QString::number(code) + ": " + message};
    // An upsert assigns a row's value twice, once to insert it and once to
    // update it: the server then tells the one change twice.
    if (!told.contains({change.Row, change.ServerText})) {
      told.insert({change.Row, change.ServerText});
      changes.Listed.append(change);
    }
  }
  FShowQuery->Close();
  if (AWarningCount > listed) {
    changes.Unlisted = AWarningCount - listed;
    if (!FLimitRaised) {
      // Later statements get every warning listed, not only the first 64.
      FLimitRaised = true;
      const QString raise = FDialect->GetRaiseWarningLimitSql();
      if (!raise.isEmpty()) {
        TUniQuery query(FConnection);
        query.SetSQL(raise);
        query.Execute();
      }
    }
  }
  return changes;
}

void TWriteWarnings::Report(const TChanges& AChanges, const TPositionOf& APositionOf, TWriteErrorHandler* AHandler) {
  for (const TChange& change : AChanges.Listed) {
    const QString position = APositionOf ? APositionOf(change.Row) : QString();
    if (AHandler) AHandler->ValueChanged(position, change.ServerText);
    else TLog::Global().Info("Value Changed, at: " + position + "\r\n" + change.ServerText);
  }
  if (AChanges.Unlisted > 0 && AHandler) AHandler->UnlistedValuesChanged(AChanges.Unlisted);
}

bool TWriteWarnings::ReadConditions(QList<TCondition>& AConditions) {
  AConditions.clear();
  const QStringList statements = FDialect ? FDialect->GetConditionsSql() : QStringList();
  if (statements.isEmpty()) return false;
  QString text;
  try {
    TUniQuery query(FConnection);
    for (const QString& sql : statements) {
      query.SetSQL(sql);
      query.Execute();
    }
    if (!query.Active() || query.Eof()) return false;
    text = query.Fields(0).AsString();
    query.Close();
  } catch (const std::exception&) {
    return false;
  }
  // "code row length:message" one after the other, the length in
  // characters (code points).
  const QList<uint> chars = text.toUcs4();
  qsizetype at = 0;
  const auto number = [&chars, &at](uint AEnd) {
    qint64 value = 0;
    bool any = false;
    for (; at < chars.size() && chars[at] >= '0' && chars[at] <= '9'; ++at, any = true)
      value = value * 10 + (chars[at] - '0');
    if (!any || at >= chars.size() || chars[at] != AEnd) return qint64(-1);
    ++at;
    return value;
  };
  while (at < chars.size()) {
    TCondition condition;
    const qint64 code = number(' '), row = number(' '), length = number(':');
    if (code < 0 || row < 0 || length < 0 || at + length > chars.size()) return false;
    condition.Code = int(code);
    condition.Row = int(row);
    condition.Text = QString::fromUcs4(reinterpret_cast<const char32_t*>(chars.constData() + at), length);
    at += length;
    AConditions.append(condition);
  }
  return true;
}

TWriteWarnings::TFailure TWriteWarnings::FailureOf(int AErrorCode, int ARowCount) {
  TFailure failure;
  const QStringList statements = FDialect ? FDialect->GetFailedRowSql(AErrorCode) : QStringList();
  if (statements.isEmpty()) return failure;
  try {
    TUniQuery query(FConnection);
    for (const QString& sql : statements) {
      query.SetSQL(sql);
      query.Execute();
    }
    if (query.Active() && !query.Eof()) {
      const qint64 row = query.Fields(0).AsLargeInt();
      failure.Row = row >= 1 && row <= ARowCount ? int(row) : 0;
      if (query.FieldCount() > 1) failure.Trace = query.Fields(1).AsString();
      failure.Told = true;
    }
    query.Close();
  } catch (const std::exception&) {
    // A server that cannot tell: the caller goes without the row.
    return TFailure();
  }
  return failure;
}
