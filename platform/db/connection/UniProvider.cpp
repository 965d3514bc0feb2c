#include "platform/db/connection/UniProvider.h"

#include "platform/db/connection/MySQLUniProvider.h"
#include "platform/db/connection/SQLiteUniProvider.h"

TUniProvider::TUniProvider(QObject* owner) : QObject(owner) {}

std::unique_ptr<TUniProvider> TUniProvider::ForName(const QString& providerName) {
  const QString name = providerName.trimmed();
  if (name.compare(QLatin1String("SQLite"), Qt::CaseInsensitive) == 0) return std::make_unique<TSQLiteUniProvider>();
  if (name.compare(QLatin1String("MySQL"), Qt::CaseInsensitive) == 0) return std::make_unique<TMySQLUniProvider>();
  return nullptr;
}
