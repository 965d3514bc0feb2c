#include "platform/db/MysqlProbe.h"

#include <mysqld_error.h>

#include <QElapsedTimer>
#include <QThread>

#include "platform/db/ServerWait.h"
#include "platform/runtime/Exception.h"

namespace {

// Between two looks at a connection that is being ended.
constexpr int EndPollMs = 20;

bool ContainsAny(const QString& AText, std::initializer_list<const char*> AWords) {
  for (const char* word : AWords)
    if (AText.contains(QLatin1String(word), Qt::CaseInsensitive)) return true;
  return false;
}

}  // namespace

TMysqlProbe::TMysqlProbe(const DbEngine::TConnectSettings& ASettings, int ALimitMs)
    : FHandle(NewMysqlHandle(ALimitMs)), FWaiter(FHandle.Get(), ALimitMs), FLimitMs(ALimitMs) {
  DbEngine::TConnectSettings settings = ASettings;
  // The connection asked about may name a database that the probe does not need.
  settings.Database.clear();
  ConnectMysql(FHandle.Get(), FWaiter, settings, 0);
}

void TMysqlProbe::Fail() {
  if (!FWaiter.GaveUpReason().isEmpty()) throw Exception(FWaiter.GaveUpReason() + ".");
  throw Exception(QString::fromUtf8(mysql_error(FHandle.Get())), int(mysql_errno(FHandle.Get())));
}

TMysqlProbe::TState TMysqlProbe::StateOf(unsigned long AThreadId) {
  MYSQL* mysql = FHandle.Get();
  const QByteArray sql =
      "select command, state from information_schema.processlist where id = " + QByteArray::number(quint64(AThreadId));
  const int failed = FWaiter.Run<int>(
      [&](int* AResult) { return mysql_real_query_start(AResult, mysql, sql.constData(), (unsigned long)sql.size()); },
      [&](int* AResult, int AEvents) { return mysql_real_query_cont(AResult, mysql, AEvents); });
  if (failed) Fail();
  const TMysqlResultHandle result(FWaiter.Run<MYSQL_RES*>(
      [&](MYSQL_RES** AResult) { return mysql_store_result_start(AResult, mysql); },
      [&](MYSQL_RES** AResult, int AEvents) { return mysql_store_result_cont(AResult, mysql, AEvents); }));
  if (!result.Get()) Fail();
  const MYSQL_ROW row = mysql_fetch_row(result.Get());
  if (!row) return TState::Gone;
  const QString command = QString::fromUtf8(row[0] ? row[0] : "");
  const QString state = QString::fromUtf8(row[1] ? row[1] : "");
  if (command.compare(QLatin1String("Sleep"), Qt::CaseInsensitive) == 0) return TState::Idle;
  if (command.compare(QLatin1String("Killed"), Qt::CaseInsensitive) == 0) return TState::Gone;
  if (ContainsAny(state, {"writing to net", "sending to client"})) return TState::Blocked;
  return TState::Working;
}

void TMysqlProbe::End(unsigned long AThreadId) {
  MYSQL* mysql = FHandle.Get();
  const QByteArray sql = "KILL CONNECTION " + QByteArray::number(quint64(AThreadId));
  const int failed = FWaiter.Run<int>(
      [&](int* AResult) { return mysql_real_query_start(AResult, mysql, sql.constData(), (unsigned long)sql.size()); },
      [&](int* AResult, int AEvents) { return mysql_real_query_cont(AResult, mysql, AEvents); });
  if (failed && mysql_errno(mysql) != ER_NO_SUCH_THREAD) Fail();
  // A killed statement stops at its next check, and its transaction rolls
  // back first.
  QElapsedTimer clock;
  clock.start();
  while (StateOf(AThreadId) != TState::Gone && !clock.hasExpired(FLimitMs)) {
    if (const TServerWaitScope* scope = TServerWaitScope::Current()) scope->ProcessEvents();
    QThread::msleep(EndPollMs);
  }
}
