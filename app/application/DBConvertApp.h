#pragma once
// A database-to-database program: adds the two database sides (their
// database object factories, which own the logons and connections, and
// their convert object factories) and runs the command-line road over them.

#include <QString>
#include <memory>

#include "app/application/ConvertApp.h"

class TDBConvertObjectFactory;
class TDBObjectFactory;

class TDBConvertApp : public TConvertApp {
 public:
  TDBConvertApp();
  ~TDBConvertApp() override;

  bool ExecuteCommandLine() override;
  QString GetSystemInfo() const override;
  void Init() override;
  void Done() override;
  TDBLogonOption* GetSourceLogonOption() const override;
  TDBLogonOption* GetTargetLogonOption() const override;

  virtual void InitSourceDBType();
  virtual void InitTargetDBType();
  // True for a program whose two sides are one database.
  virtual bool SourceIsTarget() const { return false; }

  // "DB Type: <type>" CR LF "Version: <server version>" of a side, or ""
  // when the side has no factory or is not connected.
  static QString DBInfo(const QString& ADBType, const TDBObjectFactory* AFactory);

  TDBObjectFactory* SourceDBObjectFactory() const { return FSourceDBObjectFactory.get(); }
  TDBObjectFactory* TargetDBObjectFactory() const { return FTargetDBObjectFactory; }
  TDBConvertObjectFactory* SourceConvertObjectFactory() const { return FSourceConvertObjectFactory.get(); }
  TDBConvertObjectFactory* TargetConvertObjectFactory() const { return FTargetConvertObjectFactory.get(); }

  QString SourceDBType;
  QString TargetDBType;

 private:
  std::unique_ptr<TDBObjectFactory> FSourceDBObjectFactory;
  // The source factory itself when SourceIsTarget, else FOwnedTarget.
  TDBObjectFactory* FTargetDBObjectFactory = nullptr;
  std::unique_ptr<TDBObjectFactory> FOwnedTarget;
  std::unique_ptr<TDBConvertObjectFactory> FSourceConvertObjectFactory;
  std::unique_ptr<TDBConvertObjectFactory> FTargetConvertObjectFactory;
};

// The database pair this program converts, "<Source>To<Target>"; short type
// names ("My") are expanded.
inline const QString BuiltInConvertName = QStringLiteral("SqliteToMy");
