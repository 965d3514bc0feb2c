#pragma once
// The base of every option model of a conversion. A model writes its own keys
// into one section of a session file (all models of a session share it),
// reads them back, compares itself with another model of its class, rebuilds
// what it derives from its settings, and describes itself for the debug log.
//
// Rules every model follows:
// - SaveToFile writes through the plain INI writer on the file name as given:
//   texts, integers in decimal, booleans "1"/"0"; writing a key never removes
//   other keys or sections.
// - LoadFromFile reads through the session INI reader on the full path. A
//   missing key gives the model's default; an integer key that is missing or
//   not a number gives its default; a boolean is read as an integer (0 false,
//   any other number true, else the default).
// - IsEqual compares the persisted settings with a model of the same class;
//   a model of another class raises "Invalid class typecast".

#include <QString>
#include <QStringList>
#include <memory>
#include <utility>

#include "foundation/MyIniFile.h"
#include "platform/runtime/Exception.h"
#include "platform/runtime/IniFile.h"
#include "platform/runtime/Object.h"

class TDataConvertModel : public TObject {
 public:
  virtual void SaveToFile(const QString& AFileName, const QString& ASection) const = 0;
  virtual void LoadFromFile(const QString& AFileName, const QString& ASection) = 0;
  virtual bool IsEqual(const TDataConvertModel& AOther) const = 0;
  // Rebuilds what the model derives from its settings (samples, readers, item
  // lists); called after each load and after each change a page makes.
  virtual void Refresh() {}
  // "DataConvertModel class <class>"; subclasses append their own lines.
  virtual QString Description() const;
  // What keeps a run of the model's settings from starting, one sentence
  // per problem naming what is wrong (a table or column the database lacks,
  // a map that names what the session does not choose); empty when nothing
  // does. Reads the databases, writes nothing. The base has none.
  virtual QStringList RunProblems() { return {}; }
  // The second half of construction, for what a model makes through its own
  // virtual methods (its reader, its writer, the inner model of a set);
  // NewModel calls it. An override calls its base first.
  virtual void AfterConstruction() {}

 protected:
  static std::unique_ptr<TMyIniFile> NewIniReader(const QString& AFileName);
  static std::unique_ptr<TIniFile> NewIniWriter(const QString& AFileName);

  // AOther as the model's own class, for IsEqual.
  template <typename T>
  static const T& CastModel(const TDataConvertModel& AOther);
};

// AObject as a T, for a model or a part of a page that must be of a given
// class: another class raises "Invalid class typecast".
template <typename T, typename S>
T& AsClass(S& AObject) {
  if (T* typed = dynamic_cast<T*>(&AObject)) return *typed;
  throw Exception(QStringLiteral("Invalid class typecast"));
}

template <typename T>
const T& TDataConvertModel::CastModel(const TDataConvertModel& AOther) {
  return AsClass<const T>(AOther);
}

// Creates a model and completes its construction.
template <typename T, typename... Args>
std::unique_ptr<T> NewModel(Args&&... AArgs) {
  auto model = std::make_unique<T>(std::forward<Args>(AArgs)...);
  model->AfterConstruction();
  return model;
}
