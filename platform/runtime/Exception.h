#pragma once
// The one exception class of the program: every failure that ends an
// operation carries its composed text (the statement and the driver's message,
// the path and the system's error) in Message(). ErrorCode() holds the
// operating system's error code where there is one, the database server's
// error number for a statement it refused, else 0.

#include <QByteArray>
#include <QString>
#include <exception>

class Exception : public std::exception {
 public:
  explicit Exception(QString message, int errorCode = 0);

  const QString& Message() const { return FMessage; }
  int ErrorCode() const { return FErrorCode; }
  const char* what() const noexcept override { return FUtf8.constData(); }

  // "<context>: <system error text>" with the code of errno.
  static Exception FromErrno(const QString& context, int errnoValue);

 private:
  QString FMessage;
  int FErrorCode;
  QByteArray FUtf8;
};

// The text of any caught exception: an Exception's composed message, else
// what() read as UTF-8.
QString MessageOf(const std::exception& AError);
