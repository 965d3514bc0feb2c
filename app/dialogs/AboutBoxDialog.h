#pragma once
// Shows the about box with the texts it is given.

#include <QObject>
#include <QString>

class TAboutBox;

class TAboutBoxDialog : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString ProductName MEMBER ProductName)
  Q_PROPERTY(QString Notice MEMBER Notice)
  Q_PROPERTY(QString Comments MEMBER Comments)
  Q_PROPERTY(QString HyperType MEMBER HyperType)
  Q_PROPERTY(QString URL MEMBER URL)

 public:
  explicit TAboutBoxDialog(QObject* AOwner = nullptr) : QObject(AOwner) {}

  // The box, filled and shown modally; true.
  bool Execute();

  QString ProductName;
  QString Notice;
  QString Comments;
  QString HyperType;
  QString URL;
};
