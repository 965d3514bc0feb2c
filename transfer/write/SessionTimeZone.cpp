#include "transfer/write/SessionTimeZone.h"

#include <QRegularExpression>

#include "platform/db/connection/UniConnection.h"
#include "platform/db/query/UniQuery.h"
#include "platform/runtime/Exception.h"

namespace {

constexpr int SecondsPerMinute = 60;

Exception Unnamed(QStringView AText, const QString& AReason) {
  return Exception("'" + AText.toString() + "' " + AReason);
}

// "+05:00", "-03:30": the seconds east of UTC.
bool ReadOffset(const QString& AZone, int& ASeconds) {
  static const QRegularExpression offset(QStringLiteral(R"(^([+-])(\d{1,2}):(\d{2})$)"));
  const QRegularExpressionMatch match = offset.match(AZone);
  if (!match.hasMatch()) return false;
  const int seconds = (match.captured(2).toInt() * 60 + match.captured(3).toInt()) * SecondsPerMinute;
  ASeconds = match.captured(1) == QLatin1String("-") ? -seconds : seconds;
  return true;
}

// A literal that reads alike with and without backslash escapes.
QString Quoted(const QString& AText) {
  QString text = AText;
  text.remove('\\').replace('\'', QLatin1String("''"));
  return "'" + text + "'";
}

}  // namespace

TSessionTimeZone::TSessionTimeZone() = default;

TSessionTimeZone::~TSessionTimeZone() {
  if (FAsker) FAsker->Close();
}

void TSessionTimeZone::Read(TUniConnection* AConnection, const QString& ASql) {
  if (ASql.isEmpty() || !AConnection || !AConnection->Connected() || AConnection->Busy()) return;
  if (AConnection == FConnection && Known()) return;
  TUniQuery query(AConnection);
  query.SetSQL(ASql);
  query.Execute();
  const QString zone = query.Active() && !query.Eof() ? query.Fields(0).AsString().trimmed() : QString();
  query.Close();
  FConnection = AConnection;
  FZone = zone;
  FFixed = ReadOffset(zone, FFixedSeconds);
  FAsker.reset();
  FWallTimes.clear();
}

void TSessionTimeZone::ToSessionWallTime(TDateFormatParser::TDateValue& ADate, QStringView AText) {
  if (!Known())
    throw Unnamed(AText, QStringLiteral("carries a zone offset, and the time zone of the destination's session, in "
                                        "which a timestamp column takes its instant, is not known."));
  const QDateTime local(QDate(ADate.Year, ADate.Month, ADate.Day), QTime(ADate.Hour, ADate.Minute, ADate.Second),
                        Qt::UTC);
  const qint64 instant = local.toSecsSinceEpoch() - qint64(ADate.ZoneMinutes) * SecondsPerMinute;
  QDateTime wall;
  if (FFixed) {
    wall = QDateTime::fromSecsSinceEpoch(instant + FFixedSeconds, Qt::UTC);
  } else if (!AskWallTime(instant, wall)) {
    throw Unnamed(AText, "is an instant no wall time of the session's time zone " + FZone +
                             " names (a timestamp column takes its instant as one), so it cannot be written.");
  }
  const QDate date = wall.date();
  if (!date.isValid() || date.year() < 1 || date.year() > 9999)
    throw Unnamed(AText, QStringLiteral("is beyond the dates of the session's time zone."));
  ADate.Year = date.year();
  ADate.Month = date.month();
  ADate.Day = date.day();
  ADate.Hour = wall.time().hour();
  ADate.Minute = wall.time().minute();
  ADate.Second = wall.time().second();
  ADate.HasZone = false;
  ADate.ZoneMinutes = 0;
}

bool TSessionTimeZone::AskWallTime(qint64 AInstant, QDateTime& AWallTime) {
  const auto known = FWallTimes.constFind(AInstant);
  if (known != FWallTimes.constEnd()) {
    AWallTime = *known;
    return AWallTime.isValid();
  }
  if (!FAsker) {
    auto asker = std::make_unique<TUniConnection>();
    asker->SetProviderName(FConnection->ProviderName());
    asker->SetServer(FConnection->Server());
    asker->SetPort(FConnection->Port());
    asker->SetUsername(FConnection->Username());
    asker->SetPassword(FConnection->Password());
    asker->SetDatabase(FConnection->Database());
    asker->ProviderOptions() = FConnection->ProviderOptions();
    asker->SetSilenceLimit(FConnection->SilenceLimit());
    asker->Open();
    TUniQuery zone(asker.get());
    zone.SetSQL("set time_zone = " + Quoted(FZone));
    zone.Execute();
    FAsker = std::move(asker);
  }
  // The wall time, and the instant the session reads back from it: another
  // one where the wall time is of an hour the clock goes over twice.
  TUniQuery query(FAsker.get());
  const QString instant = QString::number(AInstant);
  query.SetSQL("select date_format(from_unixtime(" + instant + "), '%Y-%m-%d %H:%i:%s'), unix_timestamp(from_unixtime(" +
               instant + "))");
  query.Execute();
  QDateTime wall;
  if (query.Active() && !query.Eof() && !query.Fields(0).IsNull() && query.Fields(1).AsString() == instant) {
    const QString text = query.Fields(0).AsString();
    wall = QDateTime(QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd")),
                     QTime::fromString(text.mid(11), QStringLiteral("HH:mm:ss")), Qt::UTC);
  }
  query.Close();
  FWallTimes.insert(AInstant, wall);
  AWallTime = wall;
  return wall.isValid();
}
