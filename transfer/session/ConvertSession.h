#pragma once
// The session of a conversion: the conversion-type options and the
// source-set, destination-set, item-map, rows-select and misc models, saved
// and loaded together through one section of the session file, and the one
// convert item configured for each item of a run.
//
// The section is the file setting's ("Load"), or "Convert" for a session
// without one. Models write only their own keys, so every other section
// ("SourceDB", "TargetDB") and key of an existing file survives a save.

#include <memory>
#include <vector>

#include "transfer/session/TaskSession.h"

class TConvertItem;
class TConvertMiscOptions;
class TConvertRowsSelectOptions;
class TConvertTypeOptions;
class TDataConvertModel;
class TDestOptions;
class TDestSetOptions;
class TItemMapOptions;
class TSourceOptions;
class TSourceSetOptions;

class TConvertSession : public TTaskSession {
 public:
  // Builds the six models (the three set models through the session object
  // factory, which raises for an unknown shape) and the convert item.
  explicit TConvertSession(std::unique_ptr<TConvertTypeOptions> AConvertTypeOptions);
  ~TConvertSession() override;

  void SaveToFile(const QString& AFileName) override;
  // Every model loads and refreshes (sources and destinations read their
  // samples and item lists); a file without a conversion kind takes the one
  // of its extension.
  void LoadFromFile(const QString& AFileName) override;
  bool IsEqual(const TTaskSession& AOther) const override;
  void WriteToFile(const QString& AFileName) override;
  bool IsEmpty() const override;
  std::unique_ptr<TTaskSession> NewEmpty() const override;
  // "From : " + the source set's text, CR LF, "To : " + the destination's.
  QString Description() const override;

  int ItemCount() const;
  // What keeps the run from starting, item by item (the item map's
  // problems); empty when it can start. Reads both databases and aims the
  // sets at the items it looks at, but writes nothing.
  QStringList RunProblems();
  // Makes item AIndex current and points the convert item at its options.
  void ConfigOne(int AIndex);
  bool NeedConvertData() const;
  void AfterConvertOne(int AIndex);
  // What readying or finishing the current item's destination could not do
  // as asked, for the run's log (TItemMapOptions::TakeNotes).
  QStringList TakeItemNotes();
  // The current source and destination items' names.
  QString ItemName() const;
  QString TargetName() const;
  // Each model's description at debug level.
  void LogModels() const;

  TConvertTypeOptions* ConvertTypeOptions() const { return FConvertTypeOptions; }
  TSourceSetOptions* SourceSetOptions() const { return FSourceSetOptions; }
  TDestSetOptions* DestSetOptions() const { return FDestSetOptions; }
  TItemMapOptions* ItemMapOptions() const { return FItemMapOptions; }
  TConvertRowsSelectOptions* RowsSelectOptions() const { return FRowsSelectOptions; }
  TConvertMiscOptions* MiscOptions() const { return FMiscOptions; }
  TConvertItem* ConvertItem() const { return FConvertItem.get(); }
  // The six models in the order they are saved and loaded.
  const std::vector<std::unique_ptr<TDataConvertModel>>& Models() const { return FModels; }

 private:
  template <typename T>
  T* AddModel(std::unique_ptr<T> AModel);

  std::vector<std::unique_ptr<TDataConvertModel>> FModels;
  TConvertTypeOptions* FConvertTypeOptions = nullptr;
  TSourceSetOptions* FSourceSetOptions = nullptr;
  TDestSetOptions* FDestSetOptions = nullptr;
  TItemMapOptions* FItemMapOptions = nullptr;
  TConvertRowsSelectOptions* FRowsSelectOptions = nullptr;
  TConvertMiscOptions* FMiscOptions = nullptr;
  // Declared after the models, so it is freed before them.
  std::unique_ptr<TConvertItem> FConvertItem;
};
