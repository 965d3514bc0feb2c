#pragma once
// A conversion program: adds the session services to the application
// object and builds them in order once the whole object exists.

#include <memory>

#include "app/application/App.h"

class TDBLogonOption;
class TLogonBatchFileCreator;
class TSessionManager;
class TSessionObjectFactory;

class TConvertApp : public TApp {
 public:
  TConvertApp();
  ~TConvertApp() override;

  // The singleton as a conversion program; raises "TConvertApp not create."
  // without one.
  static TConvertApp* ConvertApp();

  // Runs the chosen road, then frees the application object itself; the
  // object must not be used once this returns.
  int Run() override;

  // The construction steps that call the chain's virtual operations (they
  // cannot run inside a constructor): the session object factory, both
  // database sides, the globals, the batch-file creator over both sides'
  // logons and the session manager. A failure is reported with its message
  // and ends start-up with EAbort.
  void AfterConstruction();

  virtual void Init() = 0;
  virtual void Done() = 0;
  virtual std::unique_ptr<TSessionObjectFactory> CreateSessionObjectFactory() = 0;
  virtual TDBLogonOption* GetSourceLogonOption() const = 0;
  virtual TDBLogonOption* GetTargetLogonOption() const = 0;

  std::unique_ptr<TSessionObjectFactory> SessionObjectFactory;
  // Saving sessions from the wizard; published with SetSessionManager.
  std::unique_ptr<TSessionManager> SessionManager;
  // The batch files of saved sessions and of the main window.
  std::unique_ptr<TLogonBatchFileCreator> BatchFileCreator;
};
