#include "platform/db/mysql/MysqlSession.h"

#include <errmsg.h>
#include <mysqld_error.h>
#include <sys/socket.h>

#include <QLocale>
#include <QRandomGenerator>
#include <algorithm>
#include <cmath>
#include <deque>

#include "platform/db/engine/ServerWait.h"
#include "platform/db/mysql/MysqlTypes.h"
#include "platform/runtime/Exception.h"
#include "platform/runtime/SysUtils.h"

namespace {

constexpr unsigned long FirstBufferSize = 256;

qint64 BitValue(const char* data, unsigned long length) {
  quint64 value = 0;
  for (unsigned long i = 0; i < length; ++i) value = (value << 8) | quint8(data[i]);
  return qint64(value);
}

// Numbers and dates carry the binary character set too; only string and
// large-object columns with it hold bytes.
bool IsBinaryColumn(const MYSQL_FIELD& field) {
  if (field.charsetnr != 63) return false;
  switch (field.type) {
    case MYSQL_TYPE_STRING:
    case MYSQL_TYPE_VAR_STRING:
    case MYSQL_TYPE_VARCHAR:
    case MYSQL_TYPE_TINY_BLOB:
    case MYSQL_TYPE_MEDIUM_BLOB:
    case MYSQL_TYPE_LONG_BLOB:
    case MYSQL_TYPE_BLOB:
    case MYSQL_TYPE_GEOMETRY:
      return true;
    default:
      return false;
  }
}

std::vector<DbEngine::TColumn> ColumnsOf(MYSQL_FIELD* fields, unsigned int count, bool unicode) {
  std::vector<DbEngine::TColumn> columns(count);
  for (unsigned int i = 0; i < count; ++i) {
    const TMysqlColumnType type = MysqlFieldType(fields[i], unicode);
    columns[i].Name = QString::fromUtf8(fields[i].name, qsizetype(fields[i].name_length));
    columns[i].DataType = type.DataType;
    columns[i].Size = type.Size;
    columns[i].OriginSchema = QString::fromUtf8(fields[i].db, qsizetype(fields[i].db_length));
    columns[i].OriginTable = QString::fromUtf8(fields[i].org_table, qsizetype(fields[i].org_table_length));
    columns[i].OriginName = QString::fromUtf8(fields[i].org_name, qsizetype(fields[i].org_name_length));
  }
  return columns;
}

// Rows read ahead when the connection was needed elsewhere.
class TReadAhead {
 public:
  void Keep(DbEngine::TRowBuffer row) { FRows.push_back(std::move(row)); }
  bool Active() const { return FActive; }
  void Start(DbEngine::TRowBuffer current) {
    FActive = true;
    FCurrent = std::move(current);
  }
  bool Next() {
    if (FRows.empty()) return false;
    FCurrent = std::move(FRows.front());
    FRows.pop_front();
    return true;
  }
  DbEngine::TCell Cell(int column) const {
    return column < FCurrent.Count() ? FCurrent.Cell(column) : DbEngine::TCell();
  }

 private:
  bool FActive = false;
  DbEngine::TRowBuffer FCurrent;
  std::deque<DbEngine::TRowBuffer> FRows;
};

// The streamed result of a plain statement.
class TMysqlTextCursor : public DbEngine::TCursor, public TMysqlStreamingResult {
 public:
  TMysqlTextCursor(TMysqlSession& session, MYSQL_RES* result) : FSession(session), FResult(result) {
    const unsigned int count = mysql_num_fields(result);
    MYSQL_FIELD* fields = mysql_fetch_fields(result);
    FColumns = ColumnsOf(fields, count, session.Unicode());
    for (unsigned int i = 0; i < count; ++i) {
      FBit.push_back(IsMysqlBitField(fields[i]));
      FBinary.push_back(IsBinaryColumn(fields[i]));
    }
    FSession.SetStreaming(this);
  }
  ~TMysqlTextCursor() override {
    try {
      Finish();
    } catch (const Exception&) {
      // The connection went away, or is busy with a wait: nothing to read.
    }
  }

  const std::vector<DbEngine::TColumn>& Columns() const override { return FColumns; }

  bool Fetch() override {
    if (FReadAhead.Active()) return FReadAhead.Next();
    if (!FResult.Get()) return false;
    FRow = FSession.FetchRow(FResult.Get());
    if (!FRow) {
      const bool failed = mysql_errno(FSession.Handle()) != 0;
      if (failed) {
        // The error text must be read before the result is freed.
        try {
          FSession.Fail();
        } catch (...) {
          Finish();
          throw;
        }
      }
      Finish();
      return false;
    }
    FLengths = mysql_fetch_lengths(FResult.Get());
    return true;
  }

  DbEngine::TCell Cell(int column) const override {
    if (FReadAhead.Active()) return FReadAhead.Cell(column);
    DbEngine::TCell cell;
    const char* data = FRow ? FRow[column] : nullptr;
    if (!data) return cell;
    if (FBit[size_t(column)]) {
      cell.Kind = DbEngine::TCell::TKind::Integer;
      cell.Int = BitValue(data, FLengths[column]);
      return cell;
    }
    cell.Kind = FBinary[size_t(column)] ? DbEngine::TCell::TKind::Blob : DbEngine::TCell::TKind::Text;
    cell.Data = data;
    cell.Size = qsizetype(FLengths[column]);
    return cell;
  }

  void BufferRest() override {
    DbEngine::TRowBuffer current;
    if (FRow) current = DbEngine::CopyRow(*this);
    std::deque<DbEngine::TRowBuffer> rest;
    try {
      while ((FRow = FSession.FetchRow(FResult.Get())) != nullptr) {
        FLengths = mysql_fetch_lengths(FResult.Get());
        rest.push_back(DbEngine::CopyRow(*this));
      }
    } catch (...) {
      FRow = nullptr;
      Finish();
      throw;
    }
    FRow = nullptr;
    FReadAhead.Start(std::move(current));
    for (auto& row : rest) FReadAhead.Keep(std::move(row));
    Finish();
  }

 private:
  void Finish() {
    if (!FResult.Get()) return;
    FSession.EndStreaming(this);
    FSession.FreeResult(FResult.Take());  // reads what is left of the result
    FSession.DiscardPendingResults();
  }

  TMysqlSession& FSession;
  TMysqlResultHandle FResult;
  std::vector<DbEngine::TColumn> FColumns;
  std::vector<bool> FBit, FBinary;
  MYSQL_ROW FRow = nullptr;
  unsigned long* FLengths = nullptr;
  TReadAhead FReadAhead;
};

// A plain statement: sent as text, its parameters written in as literals.
class TMysqlTextStatement : public DbEngine::TStatement {
 public:
  TMysqlTextStatement(TMysqlSession& session, const QString& sql, const DbEngine::TParsedSql& parsed)
      : FSession(session), FPlaceholders(parsed.Placeholders) {
    if (FPlaceholders.empty()) {
      FText = sql.toUtf8();
      return;
    }
    // The text between the parameters, in UTF-8 once, not again per row.
    qsizetype at = 0;
    for (const DbEngine::TPlaceholder& placeholder : FPlaceholders) {
      FPieces.push_back(QStringView(sql).mid(at, placeholder.Start - at).toUtf8());
      at = placeholder.Start + placeholder.Length;
    }
    FPieces.push_back(QStringView(sql).mid(at).toUtf8());
  }

  std::unique_ptr<DbEngine::TCursor> Execute(const DbEngine::TValues& values,
                                             const DbEngine::TExecuteOptions&) override {
    FRowsAffected = -1;
    FWarningCount = 0;
    const QByteArray& text = FPlaceholders.empty() ? FText : Compose(values);
    FSession.Claim();
    MYSQL* mysql = FSession.Handle();
    if (FSession.Query(text) != 0) FSession.Fail();
    if (mysql_field_count(mysql) == 0) {
      FRowsAffected = qint64(mysql_affected_rows(mysql));
      FWarningCount = int(mysql_warning_count(mysql));
      FSession.DiscardPendingResults();
      return nullptr;
    }
    MYSQL_RES* result = mysql_use_result(mysql);
    if (!result) FSession.Fail();
    return std::make_unique<TMysqlTextCursor>(FSession, result);
  }

  qint64 RowsAffected() const override { return FRowsAffected; }
  int WarningCount() const override { return FWarningCount; }

 private:
  // Into FComposed, whose room is kept from row to row.
  const QByteArray& Compose(const DbEngine::TValues& values) {
    FComposed.resize(0);
    for (size_t i = 0; i < FPlaceholders.size(); ++i) {
      FComposed.append(FPieces[i]);
      AppendLiteral(*values[size_t(FPlaceholders[i].Param)]);
    }
    FComposed.append(FPieces.back());
    return FComposed;
  }

  void AppendLiteral(const DbEngine::TValue& value) {
    switch (value.Kind) {
      case DbEngine::TValue::TKind::Null:
        FComposed.append("NULL");
        return;
      case DbEngine::TValue::TKind::Integer:
        FComposed.append(QByteArray::number(value.Int));
        return;
      case DbEngine::TValue::TKind::Float:
        if (!std::isfinite(value.Float)) throw Exception("The value " + QString::number(value.Float) + " cannot be stored");
        FComposed.append(QByteArray::number(value.Float, 'g', QLocale::FloatingPointShortest));
        return;
      case DbEngine::TValue::TKind::Text:
        FComposed.append('\'');
        if (!AppendPlainAscii(value.Text)) FComposed.append(FSession.EscapeString(value.Text).toUtf8());
        FComposed.append('\'');
        return;
      case DbEngine::TValue::TKind::Bytes:
        FComposed.append("X'");
        FComposed.append(value.Bytes.toHex());
        FComposed.append('\'');
        return;
    }
    FComposed.append("NULL");
  }

  // ASCII without a character that escaping changes is its own UTF-8 and
  // its own literal; false (nothing appended) for any other text.
  bool AppendPlainAscii(const QString& text) {
    const ushort* chars = text.utf16();
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
      const char16_t c = chars[i];
      if (c >= 0x80 || c == 0 || c == '\n' || c == '\r' || c == '\\' || c == '\'' || c == '"' || c == 0x1A) return false;
    }
    const qsizetype start = FComposed.size();
    FComposed.resize(start + size);
    char* out = FComposed.data() + start;
    for (qsizetype i = 0; i < size; ++i) out[i] = char(chars[i]);
    return true;
  }

  TMysqlSession& FSession;
  std::vector<DbEngine::TPlaceholder> FPlaceholders;
  QByteArray FText;  // the statement when it has no parameters
  std::vector<QByteArray> FPieces;  // else the text around them, one more than the parameters
  QByteArray FComposed;
  qint64 FRowsAffected = -1;
  int FWarningCount = 0;
};

// The result of a prepared statement; through a server cursor when the
// server opened one, else streamed.
class TMysqlStatementCursor : public DbEngine::TCursor, public TMysqlStreamingResult {
 public:
  TMysqlStatementCursor(TMysqlSession& session, MYSQL_STMT* statement, MYSQL_RES* metadata)
      : FSession(session), FStatement(statement) {
    const unsigned int count = mysql_num_fields(metadata);
    MYSQL_FIELD* fields = mysql_fetch_fields(metadata);
    FColumns = ColumnsOf(fields, count, session.Unicode());
    FBinds.assign(count, MYSQL_BIND{});
    FBuffers.resize(count);
    FLengths.assign(count, 0);
    FNulls.assign(count, 0);
    FErrors.assign(count, 0);
    FBit.resize(count);
    FBinary.resize(count);
    for (unsigned int i = 0; i < count; ++i) {
      MYSQL_BIND& bind = FBinds[i];
      FBit[i] = IsMysqlBitField(fields[i]);
      FBinary[i] = IsBinaryColumn(fields[i]);
      bind.length = &FLengths[i];
      bind.is_null = &FNulls[i];
      bind.error = &FErrors[i];
      // Values arrive as text, converted by the client library, or as the
      // bytes of binary, large-object and BIT columns.
      bind.buffer_type = FBinary[i] || FBit[i] ? MYSQL_TYPE_BLOB : MYSQL_TYPE_STRING;
      FBuffers[i].resize(FirstBufferSize + 1);
      bind.buffer = FBuffers[i].data();
      bind.buffer_length = FirstBufferSize;
    }
    if (mysql_stmt_bind_result(statement, FBinds.data()) != 0) session.FailStatement(statement);
    unsigned int status = 0;
    mariadb_get_infov(session.Handle(), MARIADB_CONNECTION_SERVER_STATUS, &status);
    FServerCursor = (status & SERVER_STATUS_CURSOR_EXISTS) != 0;
    if (!FServerCursor) FSession.SetStreaming(this);
  }
  ~TMysqlStatementCursor() override {
    try {
      Finish();
    } catch (const Exception&) {
      // The connection went away, or is busy with a wait.
    }
  }

  const std::vector<DbEngine::TColumn>& Columns() const override { return FColumns; }

  bool Fetch() override {
    if (FReadAhead.Active()) return FReadAhead.Next();
    if (FDone) return false;
    FHasRow = FetchRow();
    return FHasRow;
  }

  DbEngine::TCell Cell(int column) const override {
    if (FReadAhead.Active()) return FReadAhead.Cell(column);
    DbEngine::TCell cell;
    const size_t i = size_t(column);
    if (!FHasRow || FNulls[i]) return cell;
    if (FBit[i]) {
      cell.Kind = DbEngine::TCell::TKind::Integer;
      cell.Int = BitValue(FBuffers[i].data(), FLengths[i]);
      return cell;
    }
    cell.Kind = FBinary[i] ? DbEngine::TCell::TKind::Blob : DbEngine::TCell::TKind::Text;
    cell.Data = FBuffers[i].data();
    cell.Size = qsizetype(FLengths[i]);
    return cell;
  }

  void BufferRest() override {
    DbEngine::TRowBuffer current;
    if (FHasRow) current = DbEngine::CopyRow(*this);
    std::deque<DbEngine::TRowBuffer> rest;
    while (!FDone && (FHasRow = FetchRow())) rest.push_back(DbEngine::CopyRow(*this));
    FHasRow = false;
    FReadAhead.Start(std::move(current));
    for (auto& row : rest) FReadAhead.Keep(std::move(row));
    Finish();
  }

 private:
  bool FetchRow() {
    int rc = 0;
    try {
      if (FServerCursor) FSession.Claim(this);
      rc = FSession.StatementFetch(FStatement);
    } catch (...) {
      Finish();
      throw;
    }
    if (rc == MYSQL_NO_DATA) {
      Finish();
      return false;
    }
    if (rc == 1) {
      try {
        FSession.FailStatement(FStatement);
      } catch (...) {
        Finish();
        throw;
      }
    }
    if (rc == MYSQL_DATA_TRUNCATED) FetchLongValues();
    for (size_t i = 0; i < FBuffers.size(); ++i)
      if (!FNulls[i]) FBuffers[i][FLengths[i]] = '\0';
    return true;
  }

  // Values longer than their buffer: the buffer grows and the value is
  // fetched again, whole.
  void FetchLongValues() {
    bool grown = false;
    for (unsigned int i = 0; i < FBinds.size(); ++i) {
      if (FNulls[i] || FLengths[i] <= FBinds[i].buffer_length) continue;
      FBuffers[i].resize(FLengths[i] + 1);
      FBinds[i].buffer = FBuffers[i].data();
      FBinds[i].buffer_length = FLengths[i];
      if (mysql_stmt_fetch_column(FStatement, &FBinds[i], i, 0) != 0) FSession.FailStatement(FStatement);
      grown = true;
    }
    if (grown && mysql_stmt_bind_result(FStatement, FBinds.data()) != 0) FSession.FailStatement(FStatement);
  }

  void Finish() {
    if (FDone) return;
    FDone = true;
    FSession.EndStreaming(this);
    FSession.Claim(this);
    FSession.StatementFinish(FStatement);
  }

  TMysqlSession& FSession;
  MYSQL_STMT* FStatement;
  std::vector<DbEngine::TColumn> FColumns;
  std::vector<MYSQL_BIND> FBinds;
  std::vector<std::vector<char>> FBuffers;
  std::vector<unsigned long> FLengths;
  std::vector<my_bool> FNulls, FErrors;
  std::vector<bool> FBit, FBinary;
  bool FServerCursor = false;
  bool FHasRow = false;
  bool FDone = false;
  TReadAhead FReadAhead;
};

// A server-side prepared statement: compiled once, run many times.
class TMysqlPreparedStatement : public DbEngine::TStatement {
 public:
  TMysqlPreparedStatement(TMysqlSession& session, const QString& sql, const DbEngine::TParsedSql& parsed)
      : FSession(session), FPlaceholders(parsed.Placeholders) {
    QString text;
    qsizetype at = 0;
    for (const DbEngine::TPlaceholder& placeholder : FPlaceholders) {
      text.append(QStringView(sql).mid(at, placeholder.Start - at)).append('?');
      at = placeholder.Start + placeholder.Length;
    }
    text.append(QStringView(sql).mid(at));
    FStatement = TMysqlStatementHandle(session.PrepareStatement(text.toUtf8()));
    FMetadata = TMysqlResultHandle(mysql_stmt_result_metadata(FStatement.Get()));
  }
  ~TMysqlPreparedStatement() override {
    FMetadata.Close();
    try {
      FSession.Claim();
    } catch (const Exception&) {
    }
    FSession.StatementClose(FStatement.Take());
  }

  std::unique_ptr<DbEngine::TCursor> Execute(const DbEngine::TValues& values,
                                             const DbEngine::TExecuteOptions& options) override {
    FRowsAffected = -1;
    FWarningCount = 0;
    MYSQL_STMT* statement = FStatement.Get();
    FSession.Claim();
    BindParams(values);
    if (FMetadata.Get()) {
      unsigned long cursor = CURSOR_TYPE_READ_ONLY;
      unsigned long rows = (unsigned long)qMax(1, options.FetchRows);
      mysql_stmt_attr_set(statement, STMT_ATTR_CURSOR_TYPE, &cursor);
      mysql_stmt_attr_set(statement, STMT_ATTR_PREFETCH_ROWS, &rows);
    }
    if (FSession.StatementExecute(statement) != 0) FSession.FailStatement(statement);
    FRowsAffected = qint64(mysql_stmt_affected_rows(statement));
    FWarningCount = mysql_stmt_warning_count(statement);
    if (mysql_stmt_field_count(statement) == 0) return nullptr;
    if (!FMetadata.Get()) FMetadata = TMysqlResultHandle(mysql_stmt_result_metadata(statement));
    return std::make_unique<TMysqlStatementCursor>(FSession, statement, FMetadata.Get());
  }

  qint64 RowsAffected() const override { return FRowsAffected; }
  int WarningCount() const override { return FWarningCount; }

 private:
  struct TParamBuffer {
    QByteArray Bytes;
    long long Int = 0;
    double Float = 0;
    unsigned long Length = 0;
    my_bool Null = 0;
  };

  void BindParams(const DbEngine::TValues& values) {
    const size_t count = FPlaceholders.size();
    FBinds.assign(count, MYSQL_BIND{});
    FBuffers.assign(count, TParamBuffer{});
    for (size_t i = 0; i < count; ++i) {
      const DbEngine::TValue& value = *values[size_t(FPlaceholders[i].Param)];
      MYSQL_BIND& bind = FBinds[i];
      TParamBuffer& buffer = FBuffers[i];
      switch (value.Kind) {
        case DbEngine::TValue::TKind::Null:
          bind.buffer_type = MYSQL_TYPE_NULL;
          break;
        case DbEngine::TValue::TKind::Integer:
          buffer.Int = value.Int;
          bind.buffer_type = MYSQL_TYPE_LONGLONG;
          bind.buffer = &buffer.Int;
          break;
        case DbEngine::TValue::TKind::Float:
          buffer.Float = value.Float;
          bind.buffer_type = MYSQL_TYPE_DOUBLE;
          bind.buffer = &buffer.Float;
          break;
        case DbEngine::TValue::TKind::Text:
        case DbEngine::TValue::TKind::Bytes:
          buffer.Bytes = value.Kind == DbEngine::TValue::TKind::Text ? value.Text.toUtf8() : value.Bytes;
          buffer.Length = (unsigned long)buffer.Bytes.size();
          bind.buffer_type = value.Kind == DbEngine::TValue::TKind::Text ? MYSQL_TYPE_STRING : MYSQL_TYPE_BLOB;
          bind.buffer = buffer.Bytes.data();
          bind.buffer_length = buffer.Length;
          bind.length = &buffer.Length;
          break;
      }
    }
    if (count > 0 && mysql_stmt_bind_param(FStatement.Get(), FBinds.data()) != 0)
      FSession.FailStatement(FStatement.Get());
  }

  TMysqlSession& FSession;
  std::vector<DbEngine::TPlaceholder> FPlaceholders;
  TMysqlStatementHandle FStatement;
  TMysqlResultHandle FMetadata;
  std::vector<MYSQL_BIND> FBinds;
  std::vector<TParamBuffer> FBuffers;
  qint64 FRowsAffected = -1;
  int FWarningCount = 0;
};

// A prepared statement run with bound values through the library's
// non-blocking calls: Send returns once the values are on their way, and
// ReadAnswer waits for the server.
class TMysqlBoundStatement : public DbEngine::TBoundStatement {
 public:
  TMysqlBoundStatement(TMysqlSession& session, const QByteArray& sql) : FSession(session) {
    FStatement = TMysqlStatementHandle(session.PrepareStatement(sql));
    FParamCount = int(mysql_stmt_param_count(FStatement.Get()));
  }
  ~TMysqlBoundStatement() override {
    try {
      if (FStatus != 0) ReadAnswer();
      FSession.Claim();
    } catch (const Exception&) {
    }
    FSession.StatementClose(FStatement.Take());
  }

  int ParamCount() const override { return FParamCount; }

  void Bind(const TBoundValues& values) override {
    if (values.Count() != FParamCount)
      throw Exception(QString("%1 values for a statement of %2 parameters").arg(values.Count()).arg(FParamCount));
    // The library takes the types of a run's values as sent once its answer
    // arrives: values bound before that would go with the old types.
    if (FStatus != 0) throw Exception("The statement is still running.");
    FillBinds(values);
    MYSQL_STMT* statement = FStatement.Get();
    if (FParamCount > 0 && mysql_stmt_bind_param(statement, FBinds.data()) != 0) FSession.FailStatement(statement);
    FBound = true;
  }

  void Send() override {
    if (!FBound) throw Exception("The statement has no values bound.");
    FSession.Claim();
    MYSQL_STMT* statement = FStatement.Get();
    FBound = false;
    FResult = 0;
    FStatus = mysql_stmt_execute_start(&FResult, statement);
    // The values are sent whole before the caller goes on; only the answer waits.
    while (FStatus & MYSQL_WAIT_WRITE)
      FStatus = mysql_stmt_execute_cont(&FResult, statement, FSession.Wait(FStatus));
    if (FStatus == 0 && FResult != 0) FSession.FailStatement(statement);
  }

  DbEngine::TAnswer ReadAnswer() override {
    MYSQL_STMT* statement = FStatement.Get();
    while (FStatus != 0) FStatus = mysql_stmt_execute_cont(&FResult, statement, FSession.Wait(FStatus));
    if (FResult != 0) {
      FResult = 0;
      FSession.FailStatement(statement);
    }
    DbEngine::TAnswer answer;
    answer.RowsAffected = qint64(mysql_stmt_affected_rows(statement));
    answer.WarningCount = int(mysql_stmt_warning_count(statement));
    answer.Info = QString::fromUtf8(mysql_info(FSession.Handle()));
    return answer;
  }

 private:
  void FillBinds(const TBoundValues& values) {
    const size_t count = size_t(FParamCount);
    FBinds.assign(count, MYSQL_BIND{});
    FLengths.resize(count);
    for (size_t i = 0; i < count; ++i) {
      const TBoundValues::TEntry& entry = values.Entry(int(i));
      MYSQL_BIND& bind = FBinds[i];
      switch (entry.Kind) {
        case TBoundValues::TKind::Null:
          bind.buffer_type = MYSQL_TYPE_NULL;
          break;
        case TBoundValues::TKind::Integer:
          bind.buffer_type = MYSQL_TYPE_LONGLONG;
          bind.buffer = const_cast<qint64*>(&entry.Int);
          break;
        case TBoundValues::TKind::Float:
          bind.buffer_type = MYSQL_TYPE_DOUBLE;
          bind.buffer = const_cast<double*>(&entry.Float);
          break;
        case TBoundValues::TKind::Decimal:
        case TBoundValues::TKind::Text:
        case TBoundValues::TKind::Bytes:
          // A decimal goes as its digits, which the server reads as it reads
          // a decimal literal; bytes as a binary string.
          bind.buffer_type = entry.Kind == TBoundValues::TKind::Decimal ? MYSQL_TYPE_NEWDECIMAL
                             : entry.Kind == TBoundValues::TKind::Bytes ? MYSQL_TYPE_BLOB
                                                                        : MYSQL_TYPE_STRING;
          bind.buffer = const_cast<char*>(values.Data(entry));
          FLengths[i] = (unsigned long)entry.Size;
          bind.buffer_length = FLengths[i];
          bind.length = &FLengths[i];
          break;
      }
    }
  }

  TMysqlSession& FSession;
  TMysqlStatementHandle FStatement;
  int FParamCount = 0;
  std::vector<MYSQL_BIND> FBinds;
  std::vector<unsigned long> FLengths;
  int FStatus = 0;  // what the running execution waits for; 0 when none runs
  int FResult = 0;
  bool FBound = false;  // values are bound for the next run
};

}  // namespace

TMysqlSession::TMysqlSession(const DbEngine::TConnectSettings& settings)
    : FSettings(settings), FHandle(NewMysqlHandle(ProbeLimitFor(settings.SilenceLimitMs))) {
  TPolicy* policy = this;
  const int connectLimit = ProbeLimitFor(settings.SilenceLimitMs);
  FWaiter = std::make_unique<TMysqlWaiter>(FHandle.Get(), connectLimit, policy);
  FWaiter->SetDeadline(connectLimit);
  FUnicode = StrToBoolDef(ValueOf(settings.Options, QStringLiteral("UseUnicode")), false);
  ConnectMysql(FHandle.Get(), *FWaiter, settings, CLIENT_MULTI_RESULTS | CLIENT_FOUND_ROWS);
  KeepAlive(mysql_get_socket(FHandle.Get()), connectLimit);
  // A comment the server keeps with the statement in its process list; the
  // token differs from session to session.
  const QByteArray token =
      "/*Tandrel " + QByteArray::number(QRandomGenerator::system()->generate64(), 16).rightJustified(16, '0') + "*/ ";
  FMarked = token;
  FMark = ReadSessionMark(FHandle.Get(), *FWaiter, token);
  FWaiter->ClearDeadline();
  FConnected = true;
  FWaiter->SetSilenceLimit(settings.SilenceLimitMs);
}

TMysqlSession::~TMysqlSession() {
  FProbe.reset();
  // A connection given up or lost sends nothing more, not even its goodbye;
  // nor does one whose goodbye would have to wait for the network.
  const int socket = mysql_get_socket(FHandle.Get());
  if (FLost || !Writable(socket)) shutdown(socket, SHUT_RDWR);
}

const QByteArray& TMysqlSession::Marked(const QByteArray& sql) {
  // A call that waits may still be sending the buffer.
  FWaiter->RequireIdle();
  FMarked.truncate(FMark.Token.size());
  FMarked.append(sql);
  return FMarked;
}

void TMysqlSession::NoteError(unsigned int code) {
  if (code == CR_SERVER_GONE_ERROR || code == CR_SERVER_LOST || code == CR_SERVER_LOST_EXTENDED ||
      code == ER_CONNECTION_KILLED || !FWaiter->GaveUpReason().isEmpty())
    FLost = true;
}

void TMysqlSession::Fail() {
  const unsigned int code = mysql_errno(FHandle.Get());
  NoteError(code);
  if (!FWaiter->GaveUpReason().isEmpty()) throw Exception(FWaiter->GaveUpReason() + ".", int(CR_SERVER_LOST));
  throw Exception(QString::fromUtf8(mysql_error(FHandle.Get())), int(code));
}

void TMysqlSession::FailStatement(MYSQL_STMT* statement) {
  const unsigned int code = mysql_stmt_errno(statement);
  NoteError(code);
  if (!FWaiter->GaveUpReason().isEmpty()) throw Exception(FWaiter->GaveUpReason() + ".", int(CR_SERVER_LOST));
  throw Exception(QString::fromUtf8(mysql_stmt_error(statement)), int(code));
}

bool TMysqlSession::StillWorking(QString& reason) {
  const QString silence = "The server sent nothing for " + SecondsText(FWaiter->SilenceLimit());
  FProbe.reset();
  // While connecting there is no statement to ask about.
  if (!FConnected || FMark.ThreadId == 0) return false;
  if (!FMark.Known()) {
    reason = silence + ", and it did not tell at logon how a new connection could find this one";
    return false;
  }
  const auto failure = [](const Exception& e) {
    QString message = Trim(e.Message());
    if (message.endsWith('.')) message.chop(1);
    return message;
  };
  try {
    FProbe = std::make_unique<TMysqlProbe>(FSettings, ProbeLimitFor(FWaiter->SilenceLimit()));
  } catch (const Exception& e) {
    if (IsServerError(e.ErrorCode())) return WaitsUnasked(silence, failure(e), reason);
    reason = silence + ", and a new connection to it failed: " + failure(e);
    return false;
  }
  FRefusalNoted = false;
  TMysqlProbe::TState state = TMysqlProbe::TState::Gone;
  try {
    state = FProbe->StateOf(FMark);
  } catch (const Exception& e) {
    FProbe.reset();
    reason = silence + ", and a new connection to it failed: " + failure(e);
    return false;
  }
  switch (state) {
    case TMysqlProbe::TState::Working:
      FProbe.reset();
      return true;
    case TMysqlProbe::TState::Idle:
      reason = silence + " and is not working on a statement of this connection";
      return false;
    case TMysqlProbe::TState::Blocked:
      reason = silence + " while its answer could not get through";
      return false;
    case TMysqlProbe::TState::Gone:
      reason = silence + " and no longer has this connection";
      break;
    case TMysqlProbe::TState::Elsewhere:
      reason = silence + ", and a new connection to ask it reached another server";
      break;
  }
  // Nothing there is proved to be this connection's: nothing is ended.
  FProbe.reset();
  return false;
}

bool TMysqlSession::WaitsUnasked(const QString& silence, const QString& refusal, QString& reason) {
  if (!StillConnected(mysql_get_socket(FHandle.Get()))) {
    reason = silence + ", a new connection to ask it was refused (" + refusal +
             "), and this connection no longer answers at the network's level";
    return false;
  }
  if (!FRefusalNoted) {
    FRefusalNoted = true;
    TServerWaitNotes::Note(silence + " and could not be asked whether it still works on the statement: a new "
                           "connection to it was refused (" + refusal +
                           "). The statement is waited for while its connection answers at the network's level.");
  }
  return true;
}

void TMysqlSession::GivenUp(bool asked) {
  FLost = true;
  std::unique_ptr<TMysqlProbe> probe = std::move(FProbe);
  if (!FConnected || !FMark.Known()) return;
  // What the server still does for the connection ends now, not when the
  // server notices: its open transaction rolls back, its locks go. A wait
  // given up after asking ends what the probe found; a stopped one asks now.
  try {
    if (!probe && !asked) probe = std::make_unique<TMysqlProbe>(FSettings, ProbeLimitFor(FWaiter->SilenceLimit()));
    if (probe) probe->End(FMark);
  } catch (const Exception&) {
    // The server will end it once it notices the connection gone.
  }
}

void TMysqlSession::Claim(const TMysqlStreamingResult* requester) {
  FWaiter->RequireIdle();
  if (FStreaming && FStreaming != requester) {
    TMysqlStreamingResult* streaming = FStreaming;
    FStreaming = nullptr;
    streaming->BufferRest();
  }
}

void TMysqlSession::EndStreaming(const TMysqlStreamingResult* result) {
  if (FStreaming == result) FStreaming = nullptr;
}

void TMysqlSession::DiscardPendingResults() {
  MYSQL* mysql = FHandle.Get();
  while (mysql_more_results(mysql)) {
    const int failed =
        FWaiter->Run<int>([&](int* result) { return mysql_next_result_start(result, mysql); },
                          [&](int* result, int events) { return mysql_next_result_cont(result, mysql, events); });
    if (failed) return;
    FreeResult(mysql_use_result(mysql));
  }
}

void TMysqlSession::Run(const QByteArray& sql) {
  Claim();
  if (Query(sql) != 0) Fail();
  FreeResult(mysql_use_result(FHandle.Get()));
  DiscardPendingResults();
}

int TMysqlSession::Query(const QByteArray& sql) {
  MYSQL* mysql = FHandle.Get();
  const QByteArray& text = Marked(sql);
  return FWaiter->Run<int>(
      [&](int* result) { return mysql_real_query_start(result, mysql, text.constData(), (unsigned long)text.size()); },
      [&](int* result, int events) { return mysql_real_query_cont(result, mysql, events); });
}

MYSQL_RES* TMysqlSession::StoreResult() {
  MYSQL* mysql = FHandle.Get();
  return FWaiter->Run<MYSQL_RES*>(
      [&](MYSQL_RES** result) { return mysql_store_result_start(result, mysql); },
      [&](MYSQL_RES** result, int events) { return mysql_store_result_cont(result, mysql, events); });
}

MYSQL_ROW TMysqlSession::FetchRow(MYSQL_RES* result) {
  return FWaiter->Run<MYSQL_ROW>([&](MYSQL_ROW* row) { return mysql_fetch_row_start(row, result); },
                                 [&](MYSQL_ROW* row, int events) { return mysql_fetch_row_cont(row, result, events); });
}

void TMysqlSession::FreeResult(MYSQL_RES* result) {
  if (!result) return;
  FWaiter->Run<int>([&](int*) { return mysql_free_result_start(result); },
                    [&](int*, int events) { return mysql_free_result_cont(result, events); });
}

MYSQL_STMT* TMysqlSession::PrepareStatement(const QByteArray& sql) {
  Claim();
  MYSQL_STMT* statement = mysql_stmt_init(FHandle.Get());
  if (!statement) Fail();
  const QByteArray& text = Marked(sql);
  const int failed = FWaiter->Run<int>(
      [&](int* result) {
        return mysql_stmt_prepare_start(result, statement, text.constData(), (unsigned long)text.size());
      },
      [&](int* result, int events) { return mysql_stmt_prepare_cont(result, statement, events); });
  if (failed) {
    try {
      FailStatement(statement);
    } catch (...) {
      StatementClose(statement);
      throw;
    }
  }
  return statement;
}

int TMysqlSession::StatementExecute(MYSQL_STMT* statement) {
  return FWaiter->Run<int>([&](int* result) { return mysql_stmt_execute_start(result, statement); },
                           [&](int* result, int events) { return mysql_stmt_execute_cont(result, statement, events); });
}

int TMysqlSession::StatementFetch(MYSQL_STMT* statement) {
  return FWaiter->Run<int>([&](int* result) { return mysql_stmt_fetch_start(result, statement); },
                           [&](int* result, int events) { return mysql_stmt_fetch_cont(result, statement, events); });
}

void TMysqlSession::StatementFinish(MYSQL_STMT* statement) {
  FWaiter->Run<my_bool>([&](my_bool* failed) { return mysql_stmt_free_result_start(failed, statement); },
                        [&](my_bool* failed, int events) { return mysql_stmt_free_result_cont(failed, statement, events); });
  FWaiter->Run<my_bool>([&](my_bool* failed) { return mysql_stmt_reset_start(failed, statement); },
                        [&](my_bool* failed, int events) { return mysql_stmt_reset_cont(failed, statement, events); });
}

void TMysqlSession::StatementClose(MYSQL_STMT* statement) {
  if (!statement) return;
  try {
    FWaiter->Run<my_bool>([&](my_bool* failed) { return mysql_stmt_close_start(failed, statement); },
                          [&](my_bool* failed, int events) { return mysql_stmt_close_cont(failed, statement, events); });
  } catch (const Exception&) {
    // Busy with a wait: the handle stays behind rather than disturb it.
  }
}

std::unique_ptr<DbEngine::TBoundStatement> TMysqlSession::PrepareBound(const QByteArray& sql) {
  return std::make_unique<TMysqlBoundStatement>(*this, sql);
}

std::unique_ptr<DbEngine::TStatement> TMysqlSession::Prepare(const QString& sql, const DbEngine::TParsedSql& parsed,
                                                             bool keep) {
  if (keep) return std::make_unique<TMysqlPreparedStatement>(*this, sql, parsed);
  return std::make_unique<TMysqlTextStatement>(*this, sql, parsed);
}

bool TMysqlSession::ReturnsRows(const QString& sql) {
  static const QStringList keywords = {"SELECT", "WITH", "VALUES", "TABLE", "SHOW", "DESCRIBE", "DESC", "EXPLAIN",
                                       "ANALYZE", "CHECK", "CHECKSUM", "OPTIMIZE", "REPAIR", "HELP", "CALL", "("};
  return keywords.contains(DbEngine::FirstKeyword(sql));
}

void TMysqlSession::StartTransaction() { Run("START TRANSACTION"); }
void TMysqlSession::Commit() { Run("COMMIT"); }
void TMysqlSession::Rollback() { Run("ROLLBACK"); }

bool TMysqlSession::InTransaction() {
  unsigned int status = 0;
  mariadb_get_infov(FHandle.Get(), MARIADB_CONNECTION_SERVER_STATUS, &status);
  return (status & SERVER_STATUS_IN_TRANS) != 0;
}

QString TMysqlSession::ServerVersion() {
  return QString::fromUtf8(mysql_get_server_info(FHandle.Get()));
}

DbEngine::TScriptDialect TMysqlSession::ScriptDialect() const {
  unsigned int status = 0;
  mariadb_get_infov(FHandle.Get(), MARIADB_CONNECTION_SERVER_STATUS, &status);
  return (status & SERVER_STATUS_NO_BACKSLASH_ESCAPES) != 0 ? DbEngine::TScriptDialect::MySQLNoBackslashEscapes
                                                            : DbEngine::TScriptDialect::MySQL;
}

QString TMysqlSession::EscapeString(const QString& text) {
  // The rules of mysql_real_escape_string for the connection's utf8mb4, kept
  // here so that no value makes a round trip through UTF-8 and a statement
  // on its way to the server is not disturbed.
  const bool noBackslashEscapes = ScriptDialect() == DbEngine::TScriptDialect::MySQLNoBackslashEscapes;
  // Most values hold nothing to escape and come back as they are, uncopied.
  const auto needsEscape = [noBackslashEscapes](char16_t c) {
    if (noBackslashEscapes) return c == '\'';
    return c == 0 || c == '\n' || c == '\r' || c == '\\' || c == '\'' || c == '"' || c == 0x1A;
  };
  if (std::none_of(text.utf16(), text.utf16() + text.size(), needsEscape)) return text;
  QString escaped;
  escaped.reserve(text.size() + 8);
  for (const QChar c : text) {
    if (noBackslashEscapes) {
      escaped += c;
      if (c == '\'') escaped += c;
      continue;
    }
    switch (c.unicode()) {
      case 0: escaped += QLatin1String("\\0"); break;
      case '\n': escaped += QLatin1String("\\n"); break;
      case '\r': escaped += QLatin1String("\\r"); break;
      case '\\': escaped += QLatin1String("\\\\"); break;
      case '\'': escaped += QLatin1String("\\'"); break;
      case '"': escaped += QLatin1String("\\\""); break;
      case 0x1A: escaped += QLatin1String("\\Z"); break;
      default: escaped += c;
    }
  }
  return escaped;
}

void TMysqlSession::SendStatement(const QByteArray& utf8) {
  Claim();
  MYSQL* mysql = FHandle.Get();
  const QByteArray& text = Marked(utf8);
  const int failed = FWaiter->Run<int>(
      [&](int* result) { return mysql_send_query_start(result, mysql, text.constData(), (unsigned long)text.size()); },
      [&](int* result, int events) { return mysql_send_query_cont(result, mysql, events); });
  if (failed) Fail();
}

DbEngine::TAnswer TMysqlSession::ReadAnswer() {
  MYSQL* mysql = FHandle.Get();
  const my_bool failed = FWaiter->Run<my_bool>(
      [&](my_bool* result) { return mysql_read_query_result_start(result, mysql); },
      [&](my_bool* result, int events) { return mysql_read_query_result_cont(result, mysql, events); });
  if (failed) Fail();
  if (mysql_field_count(mysql) != 0) {
    FreeResult(mysql_use_result(mysql));
    DiscardPendingResults();
    throw Exception("The statement gave rows where none were expected.");
  }
  DbEngine::TAnswer answer;
  answer.RowsAffected = qint64(mysql_affected_rows(mysql));
  answer.WarningCount = int(mysql_warning_count(mysql));
  answer.Info = QString::fromUtf8(mysql_info(mysql));
  DiscardPendingResults();
  return answer;
}

std::unique_ptr<DbEngine::TCursor> TMysqlSession::MetaData(const QString& kind, const QStringList& restrictions) {
  return MysqlMetaData(*this, kind, restrictions);
}
