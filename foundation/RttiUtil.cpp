#include "foundation/RttiUtil.h"

#include <map>
#include <mutex>

#include "foundation/Log.h"
#include "foundation/Logger.h"

namespace {

struct Constructors {
  TRttiUtil::ObjectConstructor Object;
  TRttiUtil::ComponentConstructor Component;
};

struct ClassRegistry {
  std::mutex Lock;
  std::map<QString, Constructors> Classes;
};

ClassRegistry& Registry() {
  static ClassRegistry registry;
  return registry;
}

// The constructors of a registered name; logs and raises for an unknown one.
Constructors Find(const QString& qualifiedName) {
  ClassRegistry& registry = Registry();
  {
    std::lock_guard<std::mutex> guard(registry.Lock);
    const auto found = registry.Classes.find(qualifiedName);
    if (found != registry.Classes.end()) return found->second;
  }
  const QString message = "Can not find class type: " + qualifiedName;
  TLog::Global().Error(message);
  throw Exception(message);
}

}  // namespace

void TRttiUtil::RegisterObject(const QString& qualifiedName, ObjectConstructor constructor) {
  std::lock_guard<std::mutex> guard(Registry().Lock);
  Registry().Classes[qualifiedName] = Constructors{std::move(constructor), {}};
}

void TRttiUtil::RegisterComponent(const QString& qualifiedName, ComponentConstructor constructor) {
  std::lock_guard<std::mutex> guard(Registry().Lock);
  Registry().Classes[qualifiedName] = Constructors{{}, std::move(constructor)};
}

std::unique_ptr<TObject> TRttiUtil::CreateObject(const QString& qualifiedName) {
  const Constructors found = Find(qualifiedName);
  if (!found.Object) throw Exception("Invalid class typecast: " + qualifiedName + " is a component");
  return found.Object();
}

QObject* TRttiUtil::CreateComponent(const QString& qualifiedName, QObject* owner) {
  const Constructors found = Find(qualifiedName);
  if (!found.Component) throw Exception("Invalid class typecast: " + qualifiedName + " is not a component");
  return found.Component(owner);
}
