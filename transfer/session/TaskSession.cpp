#include "transfer/session/TaskSession.h"

#include <QFile>

TTaskSession::TTaskSession() : FMruList(std::make_unique<TJvMruList>()) {}

TTaskSession::~TTaskSession() = default;

void TTaskSession::SaveToFile(const QString& AFileName) {
  FileName = AFileName;
  if (QFile::exists(AFileName)) {
    // A copy that cannot be made does not stop the save.
    const QString backup = AFileName + ".bak";
    QFile::remove(backup);
    QFile::copy(AFileName, backup);
  }
  AddToRecentList();
}

void TTaskSession::LoadFromFile(const QString& AFileName) {
  FileName = AFileName;
  AddToRecentList();
}

void TTaskSession::AddToRecentList() {
  FMruList->Open();
  FMruList->AddString(FileName);
}

void TTaskSession::SetFileSetting(const TSessionFileSetting& ASetting) {
  FMruList->SetSubKey(SessionMruKeyRoot + ASetting.MruListName);
  Filter = ASetting.Filter;
  DefaultExt = ASetting.DefaultExt;
  Section = ASetting.Section;
}

bool TTaskSession::IsModified() const {
  if (FileName.isEmpty()) return true;
  std::unique_ptr<TTaskSession> stored = NewEmpty();
  stored->LoadFromFile(FileName);
  return !stored->IsEqual(*this);
}

QString TTaskSession::DisplayName() const {
  return FileName.isEmpty() ? Description() : FileName;
}
