/*
 * Demangles a type name and drops its scope. The demangler allocates its result with malloc, hence
 * free(), which also accepts null.
 */
#include "platform/runtime/Object.h"

#include <cxxabi.h>
#include <cstdlib>

QString ClassNameOf(const std::type_info& type) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  QString name = status == 0 && demangled ? QString::fromLatin1(demangled) : QString::fromLatin1(type.name());
  std::free(demangled);
  const qsizetype scope = name.lastIndexOf(QLatin1String("::"));
  return scope < 0 ? name : name.mid(scope + 2);
}
