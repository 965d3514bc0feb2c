/*
 * Composes the program's exceptions and reads texts back from caught ones. The UTF-8 copy is a
 * member so that the pointer from what() lives as long as the exception.
 */
#include "platform/runtime/Exception.h"

#include <cstring>

Exception::Exception(QString message, int errorCode)
    : FMessage(std::move(message)), FErrorCode(errorCode), FUtf8(FMessage.toUtf8()) {}

Exception Exception::FromErrno(const QString& context, int errnoValue) {
  return Exception(context + ": " + QString::fromLocal8Bit(std::strerror(errnoValue)), errnoValue);
}

QString MessageOf(const std::exception& AError) {
  if (const auto* error = dynamic_cast<const Exception*>(&AError)) return error->Message();
  return QString::fromUtf8(AError.what());
}
