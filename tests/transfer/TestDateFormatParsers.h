#pragma once
// Stand-ins for the destination databases' date-format parsers, registered
// under their classes' qualified names so that table structures of either
// kind get a parser: the MySQL one translates format names into
// str_to_date texts the way the server reads them; the SQLite one is the
// plain parser.

#include <QLocale>

#include "foundation/DateFormatParser.h"
#include "foundation/RttiUtil.h"

namespace TestParsers {

class TMysqlLikeDateFormatParser : public TDateFormatParser {
 public:
  TMysqlLikeDateFormatParser() : TDateFormatParser(QLocale(QLocale::English, QLocale::UnitedStates)) {}
  QString TranslateFormat(const QString& format) const override {
    QString text = format;
    for (const auto& [from, to] : {std::pair{"yyyy", "%Y"}, {"mm", "%m"}, {"dd", "%d"}, {"hh24", "%H"}, {"mi", "%i"},
                                   {"ss", "%s"}})
      text.replace(QLatin1String(from), QLatin1String(to));
    return text;
  }
  QString ToDBFormat(const QString& format) const override { return TranslateFormat(format); }
};

class TSqliteLikeDateFormatParser : public TDateFormatParser {
 public:
  TSqliteLikeDateFormatParser() : TDateFormatParser(QLocale(QLocale::English, QLocale::UnitedStates)) {}
};

inline void Register() {
  TRttiUtil::RegisterClassType<TMysqlLikeDateFormatParser>("UMysqlDateFormatParser.TMysqlDateFormatParser");
  TRttiUtil::RegisterClassType<TSqliteLikeDateFormatParser>("USqliteDateFormatParser.TSqliteDateFormatParser");
}

}  // namespace TestParsers
