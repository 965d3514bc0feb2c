#pragma once
// A database time stamp as the database layer hands it over.

#include <QtGlobal>

struct TSQLTimeStamp {
  qint16 Year = 0;
  quint16 Month = 0, Day = 0, Hour = 0, Minute = 0, Second = 0;
  quint32 Fractions = 0;  // milliseconds
};

struct TSQLTimeStampOffset {
  qint16 Year = 0;
  quint16 Month = 0, Day = 0, Hour = 0, Minute = 0, Second = 0;
  quint32 Fractions = 0;
  qint16 TimeZoneHour = 0, TimeZoneMinute = 0;
};
