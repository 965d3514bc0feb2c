#pragma once
// Readable failure messages for Qt values in GoogleTest assertions.

#include <QDateTime>
#include <QString>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QDateTime& moment, std::ostream* out) {
  *out << moment.toString(Qt::ISODateWithMs).toStdString();
}
