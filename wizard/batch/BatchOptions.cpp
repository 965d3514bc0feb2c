#include "wizard/batch/BatchOptions.h"

#include <QCoreApplication>
#include <QFile>

#include "platform/runtime/Exception.h"
#include "platform/runtime/Process.h"
#include "platform/runtime/TextFile.h"

namespace {

QString Quoted(const QString& AText) {
  return '"' + Process::EscapeInDoubleQuotes(AText) + '"';
}

}  // namespace

TBatchOptions::TBatchOptions() : ExeName(QCoreApplication::applicationFilePath()) {}

TBatchOptions::~TBatchOptions() = default;

bool TBatchOptions::Validate() {
  if (SessionFile.isEmpty()) {
    ErrorText = QStringLiteral("Please enter sessoin file name.");
    return false;
  }
  if (LogFile.isEmpty()) {
    ErrorText = QStringLiteral("Please enter log file name.");
    return false;
  }
  if (BatchFile.isEmpty()) {
    ErrorText = QStringLiteral("Please enter batch file name.");
    return false;
  }
  return true;
}

QString TBatchOptions::BatchLine() const {
  return Quoted(ExeName) + "  " + Kind + "=" + Quoted(SessionFile) + " logfile=" + Quoted(LogFile);
}

void TBatchOptions::WriteBatchLine() const {
  const bool existed = QFile::exists(BatchFile);
  TextFile::WriteLine(BatchFile, BatchLine());
  const QFile::Permissions permissions =
      existed ? QFile::permissions(BatchFile) | QFile::ExeOwner
              : QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
  if (!QFile::setPermissions(BatchFile, permissions))
    throw Exception("Can not make \"" + BatchFile + "\" runnable.");
}
