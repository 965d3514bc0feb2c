#include "app/query/SqlMruList.h"

TSqlMruList::TSqlMruList() {
  FList.SetSubKey(QStringLiteral("Software\\Korvanta\\Tandrel\\SqlFileList"));
}

void TSqlMruList::Add(const QString& AFileName) {
  FList.Open();
  FList.AddString(AFileName);
}
