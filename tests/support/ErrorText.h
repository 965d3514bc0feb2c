#pragma once
// The message of the Exception an action raises, or "<no error>" when it
// raises none, so a table of cases can compare texts directly.

#include <QString>
#include <functional>

#include "platform/runtime/Exception.h"

inline QString ErrorOf(const std::function<void()>& AAction) {
  try {
    AAction();
  } catch (const Exception& error) {
    return error.Message();
  }
  return QString("<no error>");
}
