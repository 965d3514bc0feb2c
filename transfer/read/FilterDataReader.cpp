#include "transfer/read/FilterDataReader.h"

int TFilterDataReader::RowIndex() const { return FInner->RowIndex(); }
QString TFilterDataReader::PositionText() const { return FInner->PositionText(); }
QString TFilterDataReader::PositionTextOf(int ARowIndex) const { return FInner->PositionTextOf(ARowIndex); }
bool TFilterDataReader::HasHeader() const { return FInner->HasHeader(); }

QString TFilterDataReader::Description() {
  return "FilterDataReader class " + ClassNameOf(typeid(*this)) + "\r\n" + " " + FInner->Description();
}

void TFilterDataReader::Open() { FInner->Open(); }
void TFilterDataReader::Close() { FInner->Close(); }
void TFilterDataReader::GotoIndex(int AIndex) { FInner->GotoIndex(AIndex); }
bool TFilterDataReader::HasNext() { return FInner->HasNext(); }
void TFilterDataReader::Next() { FInner->Next(); }
QString TFilterDataReader::FieldName(int AIndex) { return FInner->FieldName(AIndex); }
QString TFilterDataReader::Value(int AIndex) { return FInner->Value(AIndex); }
QString TFilterDataReader::FilteredValue(int AIndex) { return FInner->FilteredValue(AIndex); }
TRowValue TFilterDataReader::FilteredRowValue(int AIndex) { return FInner->FilteredRowValue(AIndex); }
TRowValue TFilterDataReader::RowValue(int AIndex) { return FInner->RowValue(AIndex); }
void TFilterDataReader::SetReadAhead(bool AOn) { FInner->SetReadAhead(AOn); }
int TFilterDataReader::RecordCount() { return FInner->RecordCount(); }
int TFilterDataReader::FieldCount() { return FInner->FieldCount(); }
QString TFilterDataReader::Desc() { return FInner->Desc(); }
QString TFilterDataReader::BadFileName() { return FInner->BadFileName(); }
