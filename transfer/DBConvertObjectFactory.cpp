/*
 * Builds the class name from the database type, then creates the parser by that name through RTTI.
 */
#include "transfer/DBConvertObjectFactory.h"

#include "dbaccess/DBUtil.h"
#include "foundation/DateFormatParser.h"
#include "foundation/RttiUtil.h"

std::unique_ptr<TDateFormatParser> TDBConvertObjectFactory::NewDateFormatParser(const QString& ADBType) {
  return TRttiUtil::CreateInstance<TDateFormatParser>(GetDBClassName(ADBType, QStringLiteral("DateFormatParser")));
}
