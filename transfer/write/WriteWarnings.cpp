#include "transfer/write/WriteWarnings.h"

#include <QList>
#include <QRegularExpression>

#include "dbaccess/DBHelper.h"
#include "foundation/Log.h"
#include "foundation/Logger.h"
#include "platform/db/UniQuery.h"
#include "transfer/write/DataWriter.h"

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

QList<TWriteWarnings::TWarning> TWriteWarnings::ReadWarnings() {
  if (!FShowQuery) {
    FShowQuery = std::make_unique<TUniQuery>(FConnection);
    FShowQuery->SetUniDirectional(true);
    FShowQuery->SetSQL(FShowSql);
  }
  QList<TWarning> warnings;
  FShowQuery->Execute();
  for (; FShowQuery->Active() && !FShowQuery->Eof(); FShowQuery->Next()) {
    TWarning warning;
    warning.Level = FShowQuery->Fields(0).AsString();
    warning.Code = int(FShowQuery->Fields(1).AsLargeInt());
    warning.Message = FShowQuery->Fields(2).AsString();
    warnings.append(warning);
  }
  FShowQuery->Close();
  return warnings;
}

void TWriteWarnings::Inspect(const TUniQuery& AStatement, int ARowCount, bool AIgnoreMode,
                             const TPositionOf& APositionOf, TWriteErrorHandler* AHandler) {
  Inspect(AStatement.WarningCount(), AStatement.RowsAffected(), ARowCount, AIgnoreMode, APositionOf, AHandler);
}

void TWriteWarnings::Inspect(int AWarningCount, qint64 ARowsAffected, int ARowCount, bool AIgnoreMode,
                             const TPositionOf& APositionOf, TWriteErrorHandler* AHandler) {
  if (!Enabled()) return;
  const int warningCount = AWarningCount;
  const qint64 affected = ARowsAffected;
  const int leftOut = AIgnoreMode && affected >= 0 && affected < ARowCount ? ARowCount - int(affected) : 0;
  if (warningCount == 0 && leftOut == 0) return;

  const QList<TWarning> warnings = warningCount > 0 ? ReadWarnings() : QList<TWarning>();
  const bool complete = warnings.size() >= warningCount;
  if (!complete && !FLimitRaised) {
    // Later statements get every warning listed, not only the first 64.
    FLimitRaised = true;
    const QString raise = FDialect->GetRaiseWarningLimitSql();
    if (!raise.isEmpty()) {
      TUniQuery query(FConnection);
      query.SetSQL(raise);
      query.Execute();
    }
  }

  int duplicates = 0, refused = 0, changed = 0;
  QString refusedText;
  for (const TWarning& warning : warnings) {
    const QString serverText = warning.Level + " " + QString::number(warning.Code) + ": " + warning.Message;
    switch (FDialect->GetWarningEffect(warning.Level, warning.Code)) {
      case TWriteWarningEffect::None:
        break;
      case TWriteWarningEffect::DuplicateSkipped:
        ++duplicates;
        break;
      case TWriteWarningEffect::RowSkipped:
        if (refused++ == 0) refusedText = serverText;
        break;
      case TWriteWarningEffect::ValueChanged: {
        ++changed;
        const int row = StatementRowOf(warning.Message);
        const QString position = APositionOf ? APositionOf(row > 0 && row <= ARowCount ? row : 0) : QString();
        if (AHandler) AHandler->ValueChanged(position, serverText);
        else TLog::Global().Info("Value Changed, at: " + position + "\r\n" + serverText);
        break;
      }
    }
  }

  // The rows affected are exact; the warnings only tell why rows are missing.
  duplicates = std::min(duplicates, leftOut);
  refused = std::min(refused, leftOut - duplicates);
  const int unexplained = leftOut - duplicates - refused;
  if (!complete) {
    // Each left-out row raised one warning; the unlisted warnings beyond
    // those of the unexplained rows changed values.
    const int hiddenChanges = std::max(0, warningCount - int(warnings.size()) - unexplained);
    if (hiddenChanges > 0 && AHandler) AHandler->UnlistedValuesChanged(hiddenChanges);
  }
  // Left-out rows whose warnings the server did not list are taken as what
  // the listed ones mostly were; with a complete list they are rows lost
  // without a word.
  if (!complete && duplicates >= refused) duplicates += unexplained;
  else refused += unexplained;
  if (refusedText.isEmpty() && refused > 0) refusedText = QStringLiteral("The server left the rows out without saying why.");

  if (AHandler) {
    AHandler->DuplicateRowsSkipped(duplicates);
    AHandler->RowsLost(refused, refusedText);
  } else if (duplicates > 0 || refused > 0) {
    TLog::Global().Info(QString::number(duplicates) + " rows skipped as duplicates, " + QString::number(refused) +
                        " rows left out: " + refusedText);
  }
}
