#include "platform/db/sqlite/SqliteSession.h"

#include <QFileInfo>

#include "platform/db/sqlite/SqliteTypes.h"
#include "platform/runtime/Exception.h"
#include "platform/runtime/SysUtils.h"

namespace {

// The result of one run of a statement, read with sqlite3_step.
class TSqliteCursor : public DbEngine::TCursor {
 public:
  TSqliteCursor(TSqliteSession& session, sqlite3_stmt* statement, bool hasFirstRow)
      : FSession(session), FStatement(statement), FPending(hasFirstRow) {
    const int count = sqlite3_column_count(statement);
    FColumns.resize(size_t(count));
    for (int i = 0; i < count; ++i) {
      DbEngine::TColumn& column = FColumns[size_t(i)];
      column.Name = QString::fromUtf8(sqlite3_column_name(statement, i));
      column.OriginSchema = QString::fromUtf8(sqlite3_column_database_name(statement, i));
      column.OriginTable = QString::fromUtf8(sqlite3_column_table_name(statement, i));
      column.OriginName = QString::fromUtf8(sqlite3_column_origin_name(statement, i));
      column.DeclaredType = QString::fromUtf8(sqlite3_column_decltype(statement, i));
      const TSqliteColumnType type = SqliteDeclaredFieldType(column.DeclaredType, session.Unicode());
      column.DataType = type.DataType;
      column.Size = type.Size;
      if (column.DataType == ftUnknown)
        column.DataType = SqliteValueFieldType(hasFirstRow ? sqlite3_column_type(statement, i) : 0, session.Unicode());
    }
  }
  // Ends the run so that the statement releases its read lock.
  ~TSqliteCursor() override { sqlite3_reset(FStatement); }

  const std::vector<DbEngine::TColumn>& Columns() const override { return FColumns; }

  bool Fetch() override {
    if (FDone) return false;
    if (FPending) {
      FPending = false;
      return true;
    }
    const int rc = sqlite3_step(FStatement);
    if (rc == SQLITE_ROW) return true;
    FDone = true;
    if (rc == SQLITE_DONE) return false;
    FSession.Fail();
  }

  DbEngine::TCell Cell(int column) const override {
    DbEngine::TCell cell;
    switch (sqlite3_column_type(FStatement, column)) {
      case SQLITE_INTEGER:
        cell.Kind = DbEngine::TCell::TKind::Integer;
        cell.Int = sqlite3_column_int64(FStatement, column);
        break;
      case SQLITE_FLOAT:
        cell.Kind = DbEngine::TCell::TKind::Float;
        cell.Float = sqlite3_column_double(FStatement, column);
        break;
      case SQLITE_TEXT:
        cell.Kind = DbEngine::TCell::TKind::Text;
        cell.Data = reinterpret_cast<const char*>(sqlite3_column_text(FStatement, column));
        cell.Size = sqlite3_column_bytes(FStatement, column);
        break;
      case SQLITE_BLOB:
        cell.Kind = DbEngine::TCell::TKind::Blob;
        cell.Data = static_cast<const char*>(sqlite3_column_blob(FStatement, column));
        cell.Size = sqlite3_column_bytes(FStatement, column);
        if (!cell.Data) cell.Data = "";
        break;
      default:
        break;
    }
    return cell;
  }

 private:
  TSqliteSession& FSession;
  sqlite3_stmt* FStatement;
  std::vector<DbEngine::TColumn> FColumns;
  bool FPending;
  bool FDone = false;
};

class TSqliteStatement : public DbEngine::TStatement {
 public:
  TSqliteStatement(TSqliteSession& session, TSqliteStatementHandle statement, int paramCount)
      : FSession(session), FStatement(std::move(statement)), FParamCount(paramCount) {}

  std::unique_ptr<DbEngine::TCursor> Execute(const DbEngine::TValues& values,
                                             const DbEngine::TExecuteOptions&) override {
    FRowsAffected = -1;
    sqlite3_stmt* statement = FStatement.Get();
    if (!statement) return nullptr;  // a text of comments only
    sqlite3_reset(statement);
    Bind(statement, values);
    sqlite3* db = FSession.Handle();
    const sqlite3_int64 before = sqlite3_total_changes64(db);
    const int rc = sqlite3_step(statement);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
      const QString message = QString::fromUtf8(sqlite3_errmsg(db));
      sqlite3_reset(statement);
      throw Exception(message);
    }
    FRowsAffected = sqlite3_total_changes64(db) - before;
    if (sqlite3_column_count(statement) > 0) return std::make_unique<TSqliteCursor>(FSession, statement, rc == SQLITE_ROW);
    sqlite3_reset(statement);
    return nullptr;
  }

  qint64 RowsAffected() const override { return FRowsAffected; }

 private:
  void Bind(sqlite3_stmt* statement, const DbEngine::TValues& values) {
    for (int i = 0; i < FParamCount && i < int(values.size()); ++i) {
      const DbEngine::TValue& value = *values[size_t(i)];
      int rc = SQLITE_OK;
      switch (value.Kind) {
        case DbEngine::TValue::TKind::Null:
          rc = sqlite3_bind_null(statement, i + 1);
          break;
        case DbEngine::TValue::TKind::Integer:
          rc = sqlite3_bind_int64(statement, i + 1, value.Int);
          break;
        case DbEngine::TValue::TKind::Float:
          rc = sqlite3_bind_double(statement, i + 1, value.Float);
          break;
        case DbEngine::TValue::TKind::Text:
          // SQLite keeps text as UTF-16 or UTF-8; it converts once either way.
          rc = sqlite3_bind_text16(statement, i + 1, value.Text.utf16(), int(value.Text.size() * 2), SQLITE_TRANSIENT);
          break;
        case DbEngine::TValue::TKind::Bytes:
          rc = sqlite3_bind_blob64(statement, i + 1, value.Bytes.constData(), sqlite3_uint64(value.Bytes.size()),
                                   SQLITE_TRANSIENT);
          break;
      }
      if (rc != SQLITE_OK) FSession.Fail();
    }
  }

  TSqliteSession& FSession;
  TSqliteStatementHandle FStatement;
  int FParamCount;
  qint64 FRowsAffected = -1;
};

// The statement text with each parameter reference as "?<n>", so that a
// name used twice binds once.
QByteArray EngineText(const QString& sql, const DbEngine::TParsedSql& parsed) {
  if (parsed.Placeholders.empty()) return sql.toUtf8();
  QString text;
  text.reserve(sql.size() + qsizetype(parsed.Placeholders.size()) * 4);
  qsizetype at = 0;
  for (const DbEngine::TPlaceholder& placeholder : parsed.Placeholders) {
    text.append(QStringView(sql).mid(at, placeholder.Start - at));
    text.append('?').append(QString::number(placeholder.Param + 1));
    at = placeholder.Start + placeholder.Length;
  }
  text.append(QStringView(sql).mid(at));
  return text.toUtf8();
}

bool OnlyBlanksAndComments(const char* text) {
  while (*text) {
    if (*text == ' ' || *text == '\t' || *text == '\r' || *text == '\n' || *text == ';') {
      ++text;
    } else if (text[0] == '-' && text[1] == '-') {
      while (*text && *text != '\n') ++text;
    } else if (text[0] == '/' && text[1] == '*') {
      const char* end = strstr(text + 2, "*/");
      if (!end) return true;
      text = end + 2;
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace

TSqliteSession::TSqliteSession(const DbEngine::TConnectSettings& settings) {
  const QString fileName = settings.Database;
  if (Trim(fileName).isEmpty()) throw Exception("No SQLite database file name is given.");
  const QString key = ValueOf(settings.Options, QStringLiteral("EncryptionKey"));
  const QString cipher = ValueOf(settings.Options, QStringLiteral("EncryptionAlgorithm"));
  if (!key.isEmpty() && !cipher.isEmpty() && !SameText(cipher, QStringLiteral("leDefault")))
    throw Exception("Encrypted SQLite files are not supported by this build.");
  const bool create = StrToBoolDef(ValueOf(settings.Options, QStringLiteral("ForceCreateDatabase")), false);
  const bool memory = fileName == QLatin1String(":memory:");
  if (!memory && !create && !QFileInfo::exists(fileName))
    throw Exception("The SQLite database file does not exist: " + fileName);
  FUnicode = StrToBoolDef(ValueOf(settings.Options, QStringLiteral("UseUnicode")), false);

  sqlite3* handle = nullptr;
  const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_NOMUTEX;
  const int rc = sqlite3_open_v2(fileName.toUtf8().constData(), &handle, flags, nullptr);
  FDatabase = TSqliteDatabaseHandle(handle);
  if (rc != SQLITE_OK) {
    const QString message = handle ? QString::fromUtf8(sqlite3_errmsg(handle)) : QString::fromUtf8(sqlite3_errstr(rc));
    throw Exception(message);
  }
  sqlite3_extended_result_codes(handle, 1);
  sqlite3_busy_timeout(handle, 5000);
  // Opening reads nothing; reading the schema shows at once whether the
  // file is a database at all.
  ExecPlain("SELECT count(*) FROM sqlite_master");
}

void TSqliteSession::Fail() const {
  throw Exception(QString::fromUtf8(sqlite3_errmsg(FDatabase.Get())));
}

void TSqliteSession::ExecPlain(const char* sql) {
  char* error = nullptr;
  if (sqlite3_exec(FDatabase.Get(), sql, nullptr, nullptr, &error) != SQLITE_OK) {
    const QString message = QString::fromUtf8(error ? error : sqlite3_errmsg(FDatabase.Get()));
    sqlite3_free(error);
    throw Exception(message);
  }
}

std::unique_ptr<DbEngine::TStatement> TSqliteSession::Prepare(const QString& sql, const DbEngine::TParsedSql& parsed,
                                                              bool keep) {
  const QByteArray text = EngineText(sql, parsed);
  sqlite3_stmt* handle = nullptr;
  const char* tail = nullptr;
  const int rc = sqlite3_prepare_v3(FDatabase.Get(), text.constData(), int(text.size()),
                                    keep ? SQLITE_PREPARE_PERSISTENT : 0, &handle, &tail);
  TSqliteStatementHandle statement(handle);
  if (rc != SQLITE_OK) Fail();
  if (tail && !OnlyBlanksAndComments(tail))
    throw Exception("A query runs one statement; run several statements as a script.");
  return std::make_unique<TSqliteStatement>(*this, std::move(statement), int(parsed.ParamNames.size()));
}

bool TSqliteSession::ReturnsRows(const QString& sql) {
  sqlite3_stmt* handle = nullptr;
  const QByteArray text = sql.toUtf8();
  if (sqlite3_prepare_v2(FDatabase.Get(), text.constData(), int(text.size()), &handle, nullptr) != SQLITE_OK) {
    sqlite3_finalize(handle);
    return false;
  }
  TSqliteStatementHandle statement(handle);
  return handle && sqlite3_column_count(handle) > 0;
}

void TSqliteSession::StartTransaction() { ExecPlain("BEGIN"); }
void TSqliteSession::Commit() { ExecPlain("COMMIT"); }
void TSqliteSession::Rollback() { ExecPlain("ROLLBACK"); }

bool TSqliteSession::InTransaction() {
  return sqlite3_get_autocommit(FDatabase.Get()) == 0;
}

QString TSqliteSession::ServerVersion() {
  return QString::fromLatin1(sqlite3_libversion());
}

QString TSqliteSession::EscapeString(const QString& text) {
  QString escaped = text;
  return escaped.replace('\'', QLatin1String("''"));
}

std::unique_ptr<DbEngine::TCursor> TSqliteSession::MetaData(const QString& kind, const QStringList& restrictions) {
  return SqliteMetaData(*this, kind, restrictions);
}
