#include "foundation/Log.h"

#include <map>
#include <memory>
#include <mutex>

#include "foundation/Logger.h"
#include "platform/runtime/SysUtils.h"

namespace {

struct LoggerRegistry {
  std::mutex Lock;  // GetLogger may be called from the update check's thread
  std::map<QString, std::unique_ptr<TLogger>> Loggers;  // key: upper-case name
};

LoggerRegistry& Registry() {
  static LoggerRegistry registry;
  return registry;
}

}  // namespace

TLogger& TLog::GetLogger(const QString& name) {
  LoggerRegistry& registry = Registry();
  std::lock_guard<std::mutex> guard(registry.Lock);
  std::unique_ptr<TLogger>& logger = registry.Loggers[UpperCase(name)];
  if (!logger) logger = std::make_unique<TLogger>();
  return *logger;
}

TLogger& TLog::Global() {
  static TLogger& global = GetLogger(QStringLiteral("Global"));
  return global;
}
