/*
 * Holds what executors share: the text of a failed statement, and the routing of row errors to the
 * writer's handler or back to the caller.
 */
#include "transfer/DBWriteExecutor.h"

#include "transfer/DataWriter.h"

void TDBWriteExecutor::SetQuery(TUniQuery* AQuery) {
  FQuery = AQuery;
}

QString TDBWriteExecutor::StatementError(const QString& ASql, const QString& AMessage) {
  QString text = ASql;
  // CRLF goes first, or its CR would become a second break; "a\r\nb" yields "a\r\nb\r\n", a blank
  // line, then the message.
  text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  text.replace('\r', '\n');
  QString lines;
  for (const QString& line : text.split('\n')) lines += line + "\r\n";
  // A text that ends with a line break gives no empty last line.
  if (text.endsWith('\n')) lines.chop(2);
  return lines + "\r\n" + AMessage;
}

TWriteErrorHandler* TDBWriteExecutor::ErrorHandler() const {
  return FWriter ? FWriter->WriteErrorHandler() : nullptr;
}

void TDBWriteExecutor::ReportFailedRow(const QString& APosition, const QStringList& AValues, const QString& AMessage,
                                       QString& AFirstError) const {
  if (TWriteErrorHandler* handler = ErrorHandler()) {
    handler->DeferredWriteError(APosition, AValues, AMessage);
    return;
  }
  // Without a handler only the first non-empty message survives; position and values are dropped.
  if (AFirstError.isEmpty()) AFirstError = AMessage;
}

QString TDBWriteExecutor::CurrentPositionText() const {
  TWriteErrorHandler* handler = ErrorHandler();
  return handler ? handler->CurrentPositionText() : QString();
}
