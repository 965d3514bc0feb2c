#include "transfer/read/UniDBReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <limits>

#include "dbaccess/dialect/DBHelper.h"
#include "dbaccess/dialect/DBUtil.h"
#include "dbaccess/side/DBObjectFactory.h"
#include "foundation/Log.h"
#include "foundation/Logger.h"
#include "foundation/StringUtil.h"
#include "platform/db/query/UniQuery.h"
#include "platform/db/query/UniScript.h"
#include "platform/runtime/Exception.h"
#include "platform/runtime/SysUtils.h"
#include "transfer/read/BlobUnloadOptions.h"
#include "transfer/read/RowReadAhead.h"

namespace {

constexpr int DefaultFetchRows = 50;
const QString CRLF = QStringLiteral("\r\n");

void Debug(const QString& text) {
  TLog::Global().Debug(text);
}

QString Padded8(qint64 number) {
  return QString::asprintf("%.8lld", static_cast<long long>(number));
}

int ClampToInt(qint64 value) {
  return int(std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

// The read-ahead of the open query, with the connection busy for anything
// else while its thread runs.
class TUniDBReader::TThreadRead {
 public:
  TThreadRead(TUniConnection& AConnection, int AColumns, TRowReadAhead::TReadRow AReadRow,
              TRowReadAhead::TMoveOn AMoveOn)
      : FConnection(AConnection) {
    FConnection.BeginThreadRead();
    try {
      FRows = std::make_unique<TRowReadAhead>(AColumns, std::move(AReadRow), std::move(AMoveOn));
    } catch (...) {
      FConnection.EndThreadRead();
      throw;
    }
  }
  ~TThreadRead() {
    FRows.reset();
    FConnection.EndThreadRead();
  }
  TThreadRead(const TThreadRead&) = delete;
  TThreadRead& operator=(const TThreadRead&) = delete;

  TRowReadAhead& Rows() { return *FRows; }

 private:
  TUniConnection& FConnection;
  std::unique_ptr<TRowReadAhead> FRows;
};

TUniDBReader::TUniDBReader() : FQuery(NewQuery()), FScript(std::make_unique<TUniScript>()) {
  FQuery->SetFetchRows(DefaultFetchRows);
  FQuery->SetQueryRecCount(true);
  FScript->SetDataSet(FQuery.get());
  FScript->OnError = [this](const Exception& error, const QString&, TErrorAction&) {
    TLog::Global().Debug("Script Error: " + SqlText + CRLF + error.Message());
    TLog::GetLogger(QStringLiteral("cmdline")).Error("Run sql error: " + SqlText + CRLF + error.Message());
  };
}

TUniDBReader::~TUniDBReader() {
  // The thread ends before the query it reads goes.
  FThreadRead.reset();
}

std::unique_ptr<TUniQuery> TUniDBReader::NewQuery() const {
  auto query = std::make_unique<TUniQuery>(FConnection);
  query->SetUniDirectional(true);
  query->ProviderOptions().SetValue(QStringLiteral("FetchAll"), QStringLiteral("False"));
  return query;
}

void TUniDBReader::SetConnection(TUniConnection* AConnection) {
  FConnection = AConnection;
  FQuery->SetConnection(AConnection);
  FScript->SetConnection(AConnection);
  FQuery->ProviderOptions().SetValue(QStringLiteral("FetchAll"), QStringLiteral("False"));
  FQuery->SetQueryRecCount(true);
  FDialect = TDBObjectFactory::CreateDBHelper(AConnection->ProviderName());
}

void TUniDBReader::SetFetchRows(int ACount) {
  FQuery->SetFetchRows(ACount);
}

int TUniDBReader::GetFetchRows() {
  return FQuery->FetchRows();
}

void TUniDBReader::Open() {
  Debug("TUniDBReader.Open");
  Debug(SqlText);
  FThreadRead.reset();
  FQuery->Close();
  // Each run gets a fresh query that keeps only the settings of the old one.
  std::unique_ptr<TUniQuery> query = NewQuery();
  query->SetFetchRows(FQuery->FetchRows());
  query->SetQueryRecCount(FQuery->QueryRecCount());
  FScript->SetDataSet(query.get());
  FQuery = std::move(query);

  const QString lower = LowerCase(SqlText);
  FQuery->SetUniDirectional(!lower.contains(QLatin1String("declare ")));
  FQuery->SetQueryRecCount(!lower.contains(QLatin1String(" pivot")) && !lower.contains(QLatin1String(" unpivot")));
  FScript->SetSQL(SqlText);
  try {
    FScript->Execute();
  } catch (const std::exception& e) {
    throw Exception("Reading " + SourceText() + " failed before its first row: " + MessageOf(e));
  }
  TakeColumns();
  CountRecords();
  FRowIndex = 1;
  StartReadAhead();
}

bool TUniDBReader::UnloadsBlobs() const {
  const auto* unload = dynamic_cast<const TBlobUnloadOptions*>(LobOptions);
  return unload && unload->ToSeparateFile;
}

void TUniDBReader::StartReadAhead() {
  if (!FReadAheadAsked || !FConnection || !FConnection->ReadsOnAnyThread() || UnloadsBlobs()) return;
  const int columns = int(FKinds.size());
  // On the thread: the query, and nothing else of the reader's.
  FThreadRead = std::make_unique<TThreadRead>(
      *FConnection, columns,
      [this, columns](TRowReadAhead::TRowSink& ARow) {
        if (!FQuery->Active() || FQuery->Eof()) return false;
        for (int i = 0; i < columns; ++i) ARow.Add(FQuery->Fields(i).Stored());
        return true;
      },
      [this] { FQuery->Next(); });
  FHasRow = FThreadRead->Rows().Next();
}

void TUniDBReader::OpenFirst(int ACount) {
  if (Kind == ReaderKindQuery) {
    Open();
    return;
  }
  SqlText = FDialect->GetLimitSql(SqlText, ACount);
  Debug("TUniDBReader.OpenFirst");
  Debug(SqlText);
  FThreadRead.reset();
  FQuery->Close();
  FQuery->SetUniDirectional(true);
  FQuery->SetSQL(SqlText);
  try {
    FQuery->Execute();
  } catch (const Exception& error) {
    if (Trim(error.Message()) != QLatin1String("Invalid expression")) throw;
    FQuery->Execute();
  }
  TakeColumns();
  CountRecords();
}

void TUniDBReader::TakeColumns() {
  FColumnNames = FQuery->FieldNames();
  if (FFieldNames.isEmpty()) FFieldNames = FColumnNames;
  FKinds.clear();
  for (int i = 0; i < FQuery->FieldCount(); ++i) {
    const TFieldType type = FQuery->Fields(i).DataType();
    FKinds.push_back(type == ftBytes || type == ftVarBytes ? TValueKind::Bytes
                     : IsLobFieldType(type)                ? TValueKind::Lob
                                                           : TValueKind::Plain);
  }
}

void TUniDBReader::CountRecords() {
  if (FDialect && FDialect->CanCountRecords(FConnection, SqlText)) {
    try {
      FRecordCount = ClampToInt(FQuery->RecordCount());
      return;
    } catch (const Exception&) {
      // The count query below still may tell.
    }
  }
  const QString countSql = "select count(1) from (" + SqlText + ") a";
  TUniQuery count(FConnection);
  try {
    count.SetSQL(countSql);
    count.Execute();
    FRecordCount = ClampToInt(count.Fields(0).AsLargeInt());
  } catch (const Exception& error) {
    Debug("count query error: " + countSql + CRLF + error.Message());
    FRecordCount = -1;
  }
  count.Close();
}

void TUniDBReader::Close() {
  FThreadRead.reset();
  FHasRow = false;
  FReadAheadAsked = false;
  FFieldNames.clear();
  FColumnNames.clear();
  FQuery->Close();
  FKinds.clear();
  FRecordCount = 0;
}

void TUniDBReader::GotoIndex(int AIndex) {
  // While the thread reads, the query is its own: the reader's row tells.
  const qint64 recNo = FThreadRead ? FRowIndex : FQuery ? FQuery->RecNo() : 0;
  Debug("TUniDBReader.GotoIndex, param index: " + QString::number(AIndex) + ", self index: " +
        QString::number(FRowIndex) + ", RecNo: " + QString::number(recNo));
  if (AIndex == 1 && AIndex != FRowIndex) {
    if (!FQuery) throw Exception(QStringLiteral("Query is nil"));
    if (!FThreadRead && !FQuery->Active()) throw Exception(QStringLiteral("Query is not active"));
    if (!HasNext()) throw Exception(QStringLiteral("Query is end"));
  }
  while (FRowIndex < AIndex) Next();
}

bool TUniDBReader::HasNext() {
  if (FThreadRead) return FHasRow;
  return FQuery->Active() && !FQuery->Eof();
}

void TUniDBReader::Next() {
  ++FRowIndex;
  try {
    if (!FThreadRead) {
      FQuery->Next();
      return;
    }
    FHasRow = false;
    FHasRow = FThreadRead->Rows().Next();
  } catch (const std::exception& e) {
    throw Exception("Reading" + PositionText() + " of " + SourceText() + " failed: " + MessageOf(e));
  }
}

QString TUniDBReader::SourceText() const {
  QString text;
  if (Kind == ReaderKindQuery) {
    const QString sql = SqlText.simplified();
    text = "the query \"" + (sql.size() < 85 ? sql : sql.left(80) + " ...") + "\"";
  } else {
    text = "table \"" + (SchemaName.isEmpty() ? QString() : SchemaName + ".") + TableName + "\"";
  }
  if (!FConnection) return text;
  if (FConnection->ProviderName().compare(QLatin1String("SQLite"), Qt::CaseInsensitive) == 0)
    return text + " in " + FConnection->Database();
  return text + " in database " + FConnection->Database() + " on " + FConnection->Server();
}

QString TUniDBReader::FieldName(int AIndex) {
  if (AIndex >= 0 && AIndex < FColumnNames.size()) return FColumnNames.at(AIndex);
  return FFieldNames.value(AIndex);
}

QString TUniDBReader::Value(int AIndex) {
  return ValueText(AIndex, false);
}

QString TUniDBReader::FilteredValue(int AIndex) {
  return ValueText(AIndex, true);
}

TRowValue TUniDBReader::FilteredRowValue(int AIndex) {
  if (!FThreadRead) return StoredValue(AIndex, true);
  CheckColumn(AIndex);
  return RowValueOf(FThreadRead->Rows().Value(AIndex));
}

TRowValue TUniDBReader::RowValue(int AIndex) {
  // A thread's rows hold no file names: nothing is unloaded while it reads.
  return FThreadRead ? FilteredRowValue(AIndex) : StoredValue(AIndex, false);
}

void TUniDBReader::CheckColumn(int AIndex) const {
  if (AIndex < 0 || size_t(AIndex) >= FKinds.size())
    throw Exception("TUniDBReader: the result has no column " + QString::number(AIndex));
}

TRowValue TUniDBReader::StoredValue(int AIndex, bool AFiltered) {
  CheckColumn(AIndex);
  if (AFiltered && FKinds[size_t(AIndex)] == TValueKind::Lob) {
    const auto* unload = dynamic_cast<const TBlobUnloadOptions*>(LobOptions);
    if (unload && unload->ToSeparateFile && !FQuery->Fields(AIndex).IsNull()) return UnloadBlob(AIndex);
  }
  return RowValueOf(FQuery->Fields(AIndex).Stored());
}

TRowValue TUniDBReader::RowValueOf(const TField::TStored& AStored) {
  // Whatever the column declares, a value is what it stores: a BOOLEAN
  // column's 2 stays 2, a DATETIME column's text keeps its fraction and zone,
  // a TEXT column's BLOB its bytes.
  switch (AStored.Kind) {
    case TField::TStored::TKind::Null:
      return TRowValue();
    case TField::TStored::TKind::Integer:
      return TRowValue::OfInteger(AStored.Int);
    case TField::TStored::TKind::Float:
      return TRowValue::OfReal(AStored.Float);
    case TField::TStored::TKind::Text:
      return TRowValue::OfUtf8(AStored.Bytes);
    case TField::TStored::TKind::Blob:
      return TRowValue::OfBlob(AStored.Bytes.toByteArray());
  }
  return TRowValue();
}

QString TUniDBReader::ValueText(int AIndex, bool AFiltered) {
  const TRowValue value = FThreadRead ? FilteredRowValue(AIndex) : StoredValue(AIndex, AFiltered);
  // Binary strings read as hexadecimal pairs.
  if (FKinds[size_t(AIndex)] == TValueKind::Bytes && !value.IsNull() && !value.IsNumber())
    return BytesToHex(value.Kind() == TRowValue::TKind::Blob ? value.Bytes() : value.Chars().toUtf8());
  return value.Text();
}

QString TUniDBReader::UnloadBlob(int AIndex) {
  const auto& options = dynamic_cast<const TBlobUnloadOptions&>(*LobOptions);
  const int perFolder = options.FolderFileCount > 0 ? options.FolderFileCount : 1;
  const QString root = options.FolderRoot;
  const QString folder = root + "/" + Padded8(FRowIndex / perFolder);
  // Made, or there already (also when another run made it a moment ago).
  for (const QString& path : {root, folder})
    if (!QDir().mkdir(path) && !QFileInfo(path).isDir()) throw Exception("Cannot create \"" + path + "\"");
  const QString fileName = folder + "/" + Padded8(FRowIndex) + "." + QString::number(AIndex) + ".blob";
  const TField& field = FQuery->Fields(AIndex);
  const QByteArray bytes = IsBlobFieldType(field.DataType()) ? field.AsBytes() : field.AsString().toUtf8();
  QFile file(fileName);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
    throw Exception("Cannot write \"" + fileName + "\": " + file.errorString());
  return QDir(fileName).absolutePath();
}
