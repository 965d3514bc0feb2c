#include "platform/db/mysql/MysqlProbe.h"

#include <mysqld_error.h>

#include <QThread>

#include "platform/db/engine/ServerWait.h"
#include "platform/runtime/Exception.h"

namespace {

// Between two looks at a connection that is being ended.
constexpr int EndPollMs = 20;

bool ContainsAny(const QString& AText, std::initializer_list<const char*> AWords) {
  for (const char* word : AWords)
    if (AText.contains(QLatin1String(word), Qt::CaseInsensitive)) return true;
  return false;
}

QString Text(const char* AValue) {
  return QString::fromUtf8(AValue ? AValue : "");
}

int RunQuery(MYSQL* AMysql, TMysqlWaiter& AWaiter, const QByteArray& ASql) {
  return AWaiter.Run<int>(
      [&](int* AResult) { return mysql_real_query_start(AResult, AMysql, ASql.constData(), (unsigned long)ASql.size()); },
      [&](int* AResult, int AEvents) { return mysql_real_query_cont(AResult, AMysql, AEvents); });
}

MYSQL_RES* StoreResult(MYSQL* AMysql, TMysqlWaiter& AWaiter) {
  return AWaiter.Run<MYSQL_RES*>(
      [&](MYSQL_RES** AResult) { return mysql_store_result_start(AResult, AMysql); },
      [&](MYSQL_RES** AResult, int AEvents) { return mysql_store_result_cont(AResult, AMysql, AEvents); });
}

}  // namespace

QByteArray ServerIdentityColumns(MYSQL* AMysql) {
  QByteArray columns = "@@hostname, @@port, @@server_id, @@version";
  if (!mariadb_connection(AMysql)) columns += ", @@server_uuid";
  return columns;
}

TMysqlSessionMark ReadSessionMark(MYSQL* AMysql, TMysqlWaiter& AWaiter, const QByteArray& AToken) {
  TMysqlSessionMark mark;
  mark.ThreadId = mysql_thread_id(AMysql);
  mark.Token = AToken;
  const QByteArray columns = ServerIdentityColumns(AMysql);
  const int count = int(columns.count(',')) + 1;
  const QByteArray sql =
      AToken + "select " + columns + ", user, host from information_schema.processlist where id = connection_id()";
  if (RunQuery(AMysql, AWaiter, sql) != 0) {
    if (!AWaiter.GaveUpReason().isEmpty()) throw Exception(AWaiter.GaveUpReason() + ".");
    // A server that does not tell leaves nothing to be proved of it.
    if (IsServerError(int(mysql_errno(AMysql)))) return mark;
    throw Exception(QString::fromUtf8(mysql_error(AMysql)), int(mysql_errno(AMysql)));
  }
  const TMysqlResultHandle result(StoreResult(AMysql, AWaiter));
  if (!result.Get()) {
    if (!AWaiter.GaveUpReason().isEmpty()) throw Exception(AWaiter.GaveUpReason() + ".");
    throw Exception(QString::fromUtf8(mysql_error(AMysql)), int(mysql_errno(AMysql)));
  }
  const MYSQL_ROW row = mysql_fetch_row(result.Get());
  if (!row || mysql_num_fields(result.Get()) != unsigned(count + 2)) return mark;
  for (int i = 0; i < count; ++i) mark.Server.append(Text(row[i]));
  mark.User = Text(row[count]);
  mark.Host = Text(row[count + 1]);
  return mark;
}

TMysqlProbe::TMysqlProbe(const DbEngine::TConnectSettings& ASettings, int ALimitMs)
    : FHandle(NewMysqlHandle(ALimitMs)), FWaiter(FHandle.Get(), ALimitMs) {
  FWaiter.SetDeadline(ALimitMs);
  DbEngine::TConnectSettings settings = ASettings;
  // The connection asked about may name a database that the probe does not need.
  settings.Database.clear();
  ConnectMysql(FHandle.Get(), FWaiter, settings, 0);
}

void TMysqlProbe::Fail() {
  if (!FWaiter.GaveUpReason().isEmpty()) throw Exception(FWaiter.GaveUpReason() + ".");
  throw Exception(QString::fromUtf8(mysql_error(FHandle.Get())), int(mysql_errno(FHandle.Get())));
}

int TMysqlProbe::Query(const QByteArray& ASql) {
  return RunQuery(FHandle.Get(), FWaiter, ASql);
}

TMysqlProbe::TState TMysqlProbe::StateOf(const TMysqlSessionMark& AMark) {
  if (!AMark.Known()) return TState::Elsewhere;
  MYSQL* mysql = FHandle.Get();
  // The server's identity and the session's row in one answer.
  const QByteArray columns = ServerIdentityColumns(mysql);
  const int count = int(columns.count(',')) + 1;
  const QByteArray sql = "select " + columns +
                         ", p.user, p.host, p.command, p.state, p.info from (select 1) d"
                         " left join information_schema.processlist p on p.id = " +
                         QByteArray::number(quint64(AMark.ThreadId));
  if (Query(sql) != 0) Fail();
  const TMysqlResultHandle result(StoreResult(mysql, FWaiter));
  if (!result.Get()) Fail();
  const MYSQL_ROW row = mysql_fetch_row(result.Get());
  if (!row) Fail();
  QStringList server;
  for (int i = 0; i < count; ++i) server.append(Text(row[i]));
  if (server != AMark.Server) return TState::Elsewhere;
  const char* const* session = row + count;
  if (!session[0]) return TState::Gone;
  // The number may be another session's: one of another account or
  // client, or one that runs a statement this connection did not send.
  if (Text(session[0]) != AMark.User || Text(session[1]) != AMark.Host) return TState::Gone;
  if (session[4] && !QByteArray(session[4]).startsWith(AMark.Token)) return TState::Gone;
  const QString command = Text(session[2]);
  const QString state = Text(session[3]);
  if (command.compare(QLatin1String("Sleep"), Qt::CaseInsensitive) == 0) return TState::Idle;
  if (command.compare(QLatin1String("Killed"), Qt::CaseInsensitive) == 0) return TState::Gone;
  if (ContainsAny(state, {"writing to net", "sending to client"})) return TState::Blocked;
  return TState::Working;
}

void TMysqlProbe::End(const TMysqlSessionMark& AMark) {
  const TState state = StateOf(AMark);
  if (state == TState::Gone || state == TState::Elsewhere) return;
  const QByteArray sql = "KILL CONNECTION " + QByteArray::number(quint64(AMark.ThreadId));
  if (Query(sql) != 0 && mysql_errno(FHandle.Get()) != ER_NO_SUCH_THREAD) Fail();
  // A killed statement stops at its next check, and its transaction rolls
  // back first.
  while (!FWaiter.PastDeadline() && StateOf(AMark) != TState::Gone) {
    if (const TServerWaitScope* scope = TServerWaitScope::Current()) scope->ProcessEvents();
    QThread::msleep(EndPollMs);
  }
}
