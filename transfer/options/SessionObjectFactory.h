#pragma once
// The engine's view of the session object factory, which lives with the
// wizard above this layer: the command-line road and the engine's models
// reach the session kinds only through this base. The application object
// sets the one process-wide factory at start-up.

#include <QString>
#include <memory>

#include "platform/runtime/Object.h"
#include "transfer/options/SessionFileSetting.h"

class TConvertSession;
class TConvertSessionExecutor;
class TConvertTypeOptions;
class TDestOptions;
class TDestSetOptions;
class TItemMapOptions;
class TLogConvertOutputer;
class TSourceOptions;
class TSourceSetOptions;

class TSessionObjectFactory : public TObject {
 public:
  // What the command-line road needs.
  virtual bool IsSessionFile(const QString& AFileName) const = 0;
  virtual std::unique_ptr<TConvertSession> LoadSession(const QString& AFileName) = 0;
  virtual std::unique_ptr<TConvertSessionExecutor> NewSessionExecutor(const QString& AFileName) = 0;
  virtual std::unique_ptr<TLogConvertOutputer> NewOutputer(const QString& ASessionFile, const QString& ALogFile) = 0;
  // What the engine's models ask of it.
  virtual std::unique_ptr<TSourceOptions> NewSourceOptions(const QString& AType) = 0;
  virtual std::unique_ptr<TDestOptions> NewDestOptions(const QString& AType) = 0;
  virtual std::unique_ptr<TSourceSetOptions> NewSourceSetOptions(const TConvertTypeOptions& AOptions) = 0;
  virtual std::unique_ptr<TDestSetOptions> NewDestSetOptions(const TConvertTypeOptions& AOptions) = 0;
  virtual std::unique_ptr<TItemMapOptions> NewItemMapOptions(const TConvertTypeOptions& AOptions) = 0;
  virtual std::unique_ptr<TConvertSession> NewSession(std::unique_ptr<TConvertTypeOptions> AOptions) = 0;
  // The conversion kind registered for a file extension with its dot
  // (".uld"); empty when none is.
  virtual QString GetConvertTypeByFileExt(const QString& AExt) const = 0;
  virtual TSessionFileSetting GetSessionFileSetting(const QString& AConvertType) const = 0;
};

// The process-wide factory, set by the application object at start-up (not
// owned here). Raises a clear Exception when none is set.
TSessionObjectFactory* SessionObjectFactory();
void SetSessionObjectFactory(TSessionObjectFactory* AFactory);
