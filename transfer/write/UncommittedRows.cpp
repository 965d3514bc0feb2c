#include "transfer/write/UncommittedRows.h"

namespace {

constexpr quint32 NullLength = 0xFFFFFFFF;

}  // namespace

void TUncommittedRows::AppendNumber(quint32 ANumber) {
  FUnits.append(QChar(char16_t(ANumber >> 16)));
  FUnits.append(QChar(char16_t(ANumber & 0xFFFF)));
}

void TUncommittedRows::AppendText(const QString& AText) {
  if (AText.isNull()) {
    AppendNumber(NullLength);
    return;
  }
  AppendNumber(quint32(AText.size()));
  FUnits.append(AText);
}

void TUncommittedRows::AddStatement(const std::vector<TSentRow>& ARows) {
  for (const TSentRow& row : ARows) {
    FRowStarts.push_back(FUnits.size());
    AppendNumber(quint32(row.Values.size()));
    AppendText(row.Position);
    for (const QString& value : row.Values) AppendText(value);
  }
  FStatementEnds.push_back(RowCount());
}

TSentRow TUncommittedRows::RowAt(int i) const {
  qsizetype at = FRowStarts.at(size_t(i));
  const auto number = [this, &at] {
    const quint32 value = quint32(FUnits.at(at).unicode()) << 16 | FUnits.at(at + 1).unicode();
    at += 2;
    return value;
  };
  const auto text = [this, &at, &number] {
    const quint32 length = number();
    if (length == NullLength) return QString();
    const QString value = FUnits.mid(at, qsizetype(length));
    at += qsizetype(length);
    return value.isNull() ? QString("") : value;
  };
  TSentRow row;
  const quint32 count = number();
  row.Position = text();
  row.Values.reserve(qsizetype(count));
  for (quint32 v = 0; v < count; ++v) row.Values.append(text());
  return row;
}

std::vector<TSentRow> TUncommittedRows::StatementRows(int i) const {
  const int first = i == 0 ? 0 : FStatementEnds.at(size_t(i - 1));
  std::vector<TSentRow> rows;
  rows.reserve(size_t(FStatementEnds.at(size_t(i)) - first));
  for (int r = first; r < FStatementEnds.at(size_t(i)); ++r) rows.push_back(RowAt(r));
  return rows;
}

std::vector<TSentRow> TUncommittedRows::Rows() const {
  std::vector<TSentRow> rows;
  rows.reserve(FRowStarts.size());
  for (int r = 0; r < RowCount(); ++r) rows.push_back(RowAt(r));
  return rows;
}

QString TUncommittedRows::LastPosition() const {
  return Empty() ? QString() : RowAt(RowCount() - 1).Position;
}

void TUncommittedRows::Committed() {
  const std::vector<std::function<void(TWriteErrorHandler&)>> reports = std::exchange(FReports, {});
  Clear();
  if (!FTarget) return;
  for (const auto& report : reports) report(*FTarget);
}

void TUncommittedRows::Clear() {
  // The buffers keep their room for the next transaction.
  FUnits.resize(0);
  FRowStarts.clear();
  FStatementEnds.clear();
  FReports.clear();
  FHoldsFailures = false;
}

void TUncommittedRows::Keep(std::function<void(TWriteErrorHandler&)> AReport) {
  FReports.push_back(std::move(AReport));
}

QString TUncommittedRows::CurrentPositionText() {
  return FTarget ? FTarget->CurrentPositionText() : QString();
}

void TUncommittedRows::DeferredWriteError(const QString& APositionText, const QStringList& AValues,
                                          const QString& AMessage) {
  FHoldsFailures = true;
  Keep([=](TWriteErrorHandler& h) { h.DeferredWriteError(APositionText, AValues, AMessage); });
}

void TUncommittedRows::RowsLost(int ACount, const QString& AMessage) {
  if (ACount <= 0) return;
  FHoldsFailures = true;
  Keep([=](TWriteErrorHandler& h) { h.RowsLost(ACount, AMessage); });
}

void TUncommittedRows::DuplicateRowsSkipped(int ACount) {
  Keep([=](TWriteErrorHandler& h) { h.DuplicateRowsSkipped(ACount); });
}

void TUncommittedRows::ValueChanged(const QString& APositionText, const QString& AServerText) {
  Keep([=](TWriteErrorHandler& h) { h.ValueChanged(APositionText, AServerText); });
}

void TUncommittedRows::UnlistedValuesChanged(int ACount) {
  Keep([=](TWriteErrorHandler& h) { h.UnlistedValuesChanged(ACount); });
}

void TUncommittedRows::RowsUnmatched(int ACount) {
  Keep([=](TWriteErrorHandler& h) { h.RowsUnmatched(ACount); });
}

void TUncommittedRows::ConnectionLost(const TConnectionLoss& ALoss) {
  // Nothing waits for a commit after that.
  if (FTarget) FTarget->ConnectionLost(ALoss);
}
