#pragma once
// The engines' side of the database layer: what each provider implements
// over its C library, and what the connection, query, script and metadata
// classes drive. Nothing outside platform/db uses these types.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <exception>
#include <memory>
#include <vector>

#include "platform/db/engine/BoundValues.h"
#include "platform/db/engine/FieldType.h"
#include "platform/db/engine/ServerWait.h"

namespace DbEngine {

// One value of the current row as the engine holds it. Data points into the
// engine's buffer (NUL-terminated) and stays valid until the next Fetch.
struct TCell {
  enum class TKind : quint8 { Null, Integer, Float, Text, Blob };
  TKind Kind = TKind::Null;
  qint64 Int = 0;
  double Float = 0;
  const char* Data = nullptr;
  qsizetype Size = 0;
};

struct TColumn {
  QString Name;
  TFieldType DataType = ftUnknown;
  int Size = 0;  // characters of a sized text column, bytes of a sized binary one
  // Where the column's values come from, when it is a table's column as it
  // is (empty for expressions): the schema (SQLite: "main"), the table as
  // stored and the column's own name there.
  QString OriginSchema;
  QString OriginTable;
  QString OriginName;
  // The column's type as its table declares it, as written (SQLite:
  // "NUMERIC(10,2)"); empty for an expression and where the engine does not
  // tell.
  QString DeclaredType;
};

// An open result set, read forward one row at a time.
class TCursor {
 public:
  virtual ~TCursor() = default;
  virtual const std::vector<TColumn>& Columns() const = 0;
  // Moves to the next row; false when there is none (also the first time on
  // an empty result).
  virtual bool Fetch() = 0;
  // A value of the row the last Fetch moved to.
  virtual TCell Cell(int column) const = 0;
  // The number of rows when the cursor knows it without reading them, else -1.
  virtual qint64 KnownRowCount() const { return -1; }
};

// A parameter value as it goes to the engine.
struct TValue {
  enum class TKind : quint8 { Null, Integer, Float, Text, Bytes };
  TKind Kind = TKind::Null;
  qint64 Int = 0;
  double Float = 0;
  QString Text;
  QByteArray Bytes;
};
using TValues = std::vector<const TValue*>;  // one per parameter name, in name order

// Where the parameter references (":name") stand in a statement's text.
struct TPlaceholder {
  qsizetype Start = 0;   // of the ":"
  qsizetype Length = 0;  // ":" and the name
  int Param = 0;         // index into the statement's parameter names
};
struct TParsedSql {
  QStringList ParamNames;  // each name once, in order of first use
  std::vector<TPlaceholder> Placeholders;
  // SQLite's own parameter markers ("?", "?1", "@name", "$name") as
  // written, each once: no name binds them, so the engine reads NULL.
  QStringList EngineMarkers;
};

struct TExecuteOptions {
  int FetchRows = 25;  // rows a server-side cursor sends at a time
};

// What a statement that gave no rows answered.
struct TAnswer {
  qint64 RowsAffected = -1;
  int WarningCount = 0;
  // The server's line about what the statement did, empty when it gave none
  // (MySQL, a multi-row INSERT: "Records: 3  Duplicates: 1  Warnings: 0",
  // in the server's language).
  QString Info;
};

// A compiled statement: run once (a statement of the moment) or many times
// (a prepared one).
class TStatement {
 public:
  virtual ~TStatement() = default;
  // Runs with one value per parameter name. Returns the result set when the
  // statement produced one, else null. A returned cursor must be freed
  // before the statement runs again or is freed.
  virtual std::unique_ptr<TCursor> Execute(const TValues& values, const TExecuteOptions& options) = 0;
  // Rows inserted, changed or deleted by the last run; -1 when unknown.
  virtual qint64 RowsAffected() const = 0;
  // The warnings the server raised for the last run (MySQL reports the
  // count with the statement's answer, so asking costs nothing); 0 for an
  // engine without warnings.
  virtual int WarningCount() const { return 0; }
};

// A statement with "?" markers, prepared once and run many times with
// values bound over the binary protocol, split like SendStatement and
// ReadAnswer so that the caller works while the server does. Between Send
// and ReadAnswer nothing but EscapeString and the binding of another
// statement is called on the session. The values bound stay as they are
// until the run's answer.
class TBoundStatement {
 public:
  virtual ~TBoundStatement() = default;
  virtual int ParamCount() const = 0;
  // The values of the next run. Sends nothing, so it may be called while
  // another statement of the session waits for its answer; not while this
  // one does.
  virtual void Bind(const ::TBoundValues& values) = 0;
  // Runs the statement with the values bound last.
  virtual void Send() = 0;
  virtual TAnswer ReadAnswer() = 0;
};

// The statement splitting rules of a dialect. MySQLNoBackslashEscapes is a
// MySQL connection in the server's NO_BACKSLASH_ESCAPES mode, where a
// backslash in a literal is a plain character.
enum class TScriptDialect { SQLite, MySQL, MySQLNoBackslashEscapes };

// One open connection to a database engine.
class TSession {
 public:
  virtual ~TSession() = default;
  // keep: the statement will be run many times (a prepared statement);
  // otherwise once.
  virtual std::unique_ptr<TStatement> Prepare(const QString& sql, const TParsedSql& parsed, bool keep) = 0;
  // Whether the statement gives a result set, judged without running it.
  virtual bool ReturnsRows(const QString& sql) = 0;
  virtual void StartTransaction() = 0;
  virtual void Commit() = 0;
  virtual void Rollback() = 0;
  virtual bool InTransaction() = 0;
  virtual QString ServerVersion() = 0;
  // The body of a single-quoted string literal with the rules the
  // connection currently follows.
  virtual QString EscapeString(const QString& text) = 0;
  // A statement that gives no rows, in UTF-8 and without parameters, split
  // in two so that the caller can work while the server does: SendStatement
  // hands it to the server and returns, ReadAnswer waits for its answer and
  // raises its failure. In between nothing but EscapeString is called on the
  // session. An engine without a server runs the statement in SendStatement
  // and ReadAnswer gives its outcome.
  virtual void SendStatement(const QByteArray& utf8);
  virtual TAnswer ReadAnswer();
  // A statement that gives no rows, prepared for TBoundStatement runs; null
  // when the engine has no such road (the caller then sends literals).
  virtual std::unique_ptr<TBoundStatement> PrepareBound(const QByteArray&) { return nullptr; }
  // True after an error that broke the connection (the server went away).
  virtual bool IsLost() const = 0;
  // A call on the session is waiting for the server while the windows
  // process their events: nothing else may use or close the session now.
  virtual bool Busy() const { return false; }
  // Whether a cursor of the session may be read on another thread while
  // the session is used on none but that one: an engine without a server
  // to wait on (a server's waits belong to the UI thread).
  virtual bool ReadsOnAnyThread() const { return false; }
  // A catalogue listing ("Tables", "Columns", "Indexes", "IndexColumns")
  // restricted by "NAME=value" items; empty values restrict nothing.
  virtual std::unique_ptr<TCursor> MetaData(const QString& kind, const QStringList& restrictions) = 0;
  virtual TScriptDialect ScriptDialect() const = 0;

 private:
  // The outcome of the statement the default SendStatement ran.
  TAnswer FSentAnswer;
  std::exception_ptr FSentFailure;
};

// What a connection is opened with.
struct TConnectSettings {
  // How long a wait on the server may hear nothing before the server is
  // asked whether it still works on the statement (ServerWait.h).
  int SilenceLimitMs = DefaultSilenceLimitMs;
  QString Server;
  int Port = 0;
  QString Username;
  QString Password;
  QString Database;
  QStringList Options;  // "name=value" provider options
};

// One row's values, owning their bytes: rows kept for moving back and
// forth, rows read ahead, catalogue rows.
class TRowBuffer {
 public:
  void Append(const TCell& cell);
  void AppendNull() { Append(TCell{}); }
  void AppendText(const QByteArray& utf8);
  void AppendInteger(qint64 value);
  int Count() const { return int(FCells.size()); }
  TCell Cell(int column) const;

 private:
  struct TStored {
    TCell::TKind Kind = TCell::TKind::Null;
    qint64 Int = 0;
    double Float = 0;
    qsizetype Offset = 0;
    qsizetype Size = 0;
  };
  std::vector<TStored> FCells;
  QByteArray FBytes;
};

// The current row of a cursor, copied.
TRowBuffer CopyRow(const TCursor& cursor);

// A result set held in memory.
class TMemoryCursor : public TCursor {
 public:
  TMemoryCursor(std::vector<TColumn> columns, std::vector<TRowBuffer> rows);
  const std::vector<TColumn>& Columns() const override { return FColumns; }
  bool Fetch() override;
  TCell Cell(int column) const override { return FRows[FCurrent].Cell(column); }
  qint64 KnownRowCount() const override { return qint64(FRows.size()); }

 private:
  std::vector<TColumn> FColumns;
  std::vector<TRowBuffer> FRows;
  qsizetype FCurrent = -1;
};

// The first keyword of a statement, upper-cased, after blanks, comments and
// opening parentheses ("(" itself when the statement starts with one).
QString FirstKeyword(const QString& sql);

}  // namespace DbEngine
