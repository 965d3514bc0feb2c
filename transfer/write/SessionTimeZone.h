#pragma once
// The time zone of the destination's session, for the columns that store an
// instant (MySQL's timestamp): such a column takes and gives the instant as
// the session's wall time, so a value with a zone offset is written as the
// wall time its instant has in the session, and lands as the same instant.
// A session zone of a fixed offset ("+05:00") converts here. One whose
// offset changes over the year (SYSTEM, a named zone) is asked of the
// server, once for each instant, on a connection of its own beside the
// writer's (which may be busy with a batch meanwhile) set to the same zone;
// an instant no wall time of the session names (one of the hour its clock
// goes back over) is refused.

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringView>
#include <memory>

#include "foundation/DateFormatParser.h"

class TUniConnection;

class TSessionTimeZone {
 public:
  TSessionTimeZone();
  ~TSessionTimeZone();
  TSessionTimeZone(const TSessionTimeZone&) = delete;
  TSessionTimeZone& operator=(const TSessionTimeZone&) = delete;

  // Reads the zone of AConnection's session by ASql (a statement of one
  // value: "+05:00", "SYSTEM", "Europe/Berlin"); nothing for an empty ASql,
  // or a connection that is not open or busy. Once for each connection.
  void Read(TUniConnection* AConnection, const QString& ASql);
  bool Known() const { return !FZone.isEmpty(); }
  const QString& Zone() const { return FZone; }

  // ADate (a date and time with its zone offset) becomes the wall time of
  // its instant in the session, without a zone; its fraction stays as it
  // is. Raises, naming AText, where the session's zone is not known or no
  // wall time of it names the instant.
  void ToSessionWallTime(TDateFormatParser::TDateValue& ADate, QStringView AText);

 private:
  // The session's wall time of the instant (seconds since 1970, UTC), asked
  // of the server; false where none names it.
  bool AskWallTime(qint64 AInstant, QDateTime& AWallTime);

  TUniConnection* FConnection = nullptr;
  QString FZone;
  bool FFixed = false;
  int FFixedSeconds = 0;
  std::unique_ptr<TUniConnection> FAsker;
  QHash<qint64, QDateTime> FWallTimes;  // an invalid one: no wall time names the instant
};
