#pragma once
// Creates the transfer engine's per-database objects by class name, so that
// generic code never names a database kind. So far: the date-format parser
// of a database type ("U<T>DateFormatParser.T<T>DateFormatParser").

#include <QString>
#include <memory>

#include "platform/Object.h"

class TDateFormatParser;

class TDBConvertObjectFactory : public TObject {
 public:
  // A new parser that the caller owns; "Can not find class type: <name>"
  // when the database type has none registered.
  static std::unique_ptr<TDateFormatParser> NewDateFormatParser(const QString& ADBType);
};
