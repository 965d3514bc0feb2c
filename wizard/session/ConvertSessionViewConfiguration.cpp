#include "wizard/session/ConvertSessionViewConfiguration.h"

#include "transfer/options/ConvertMiscOptions.h"
#include "transfer/options/ConvertRowsSelectOptions.h"
#include "transfer/options/ConvertTypeOptions.h"
#include "transfer/options/DestSetOptions.h"
#include "transfer/options/ItemMapOptions.h"
#include "transfer/options/SourceSetOptions.h"
#include "transfer/session/ConvertSession.h"
#include "wizard/dest/DestSetController.h"
#include "wizard/fieldmap/FieldMapController.h"
#include "wizard/framework/ConvertPartFactory.h"
#include "wizard/framework/ConvertSessionFormMapper.h"
#include "wizard/itemmap/ItemMapController.h"
#include "wizard/run/ConvertMiscController.h"
#include "wizard/run/ConvertRowsSelectController.h"
#include "wizard/run/ConvertSessionExecuteController.h"
#include "wizard/run/NItemConvertExecuteUIPackage.h"
#include "wizard/run/PreviewController.h"
#include "wizard/saving/ConvertSessionSaveLoadAgent.h"
#include "wizard/session/ConvertUIPackage.h"
#include "wizard/source/SourceSetController.h"

TConvertSessionViewConfiguration::TConvertSessionViewConfiguration(TConvertSession* ASession,
                                                                   TConvertUIPackage* AUIPackage)
    : Session(ASession),
      UIPackage(AUIPackage),
      FormMapper(std::make_unique<TConvertSessionFormMapper>()),
      SaveLoadAgent(std::make_unique<TConvertSessionSaveLoadAgent>(FormMapper.get())) {
  CreateControllers();
  for (const auto& controller : Controllers) FormMapper->Add(controller.get());
  SetModels();
  BindPackages();
}

TConvertSessionViewConfiguration::~TConvertSessionViewConfiguration() = default;

template <typename T>
T* TConvertSessionViewConfiguration::Keep(std::unique_ptr<T> AController) {
  T* controller = AController.get();
  Controllers.push_back(std::move(AController));
  return controller;
}

void TConvertSessionViewConfiguration::CreateControllers() {
  TConvertPartFactory& factory = *ConvertPartFactory();
  const TConvertTypeOptions& options = *Session->ConvertTypeOptions();
  SourceSetController = Keep(factory.NewSourceSetController(options));
  SourceSetController->OnChange = [this](QObject*) { OnSourceSetChanged(); };
  DestSetController = Keep(factory.NewDestSetController(options));
  DestSetController->OnChange = [this](QObject*) { OnDestSetChanged(); };
  ItemMapController = Keep(factory.NewItemMapController(options));
  FieldMapController = Keep(factory.NewFieldMapController(options));
  FieldMapController->OnChange = [this](QObject*) { OnFieldMapChanged(); };
  PreviewController = Keep(factory.NewPreviewController(options));
  RowsSelectController = Keep(std::make_unique<TConvertRowsSelectController>());
  ExecuteController = Keep(factory.NewExcuteController(options));
  MiscController = Keep(std::make_unique<TConvertMiscController>());
}

void TConvertSessionViewConfiguration::SetModels() {
  SaveLoadAgent->Session = Session;
  TSourceSetOptions* sourceSet = Session->SourceSetOptions();
  TDestSetOptions* destSet = Session->DestSetOptions();
  SourceSetController->SetModel(sourceSet);
  DestSetController->SetModel(destSet);
  DestSetController->SetSourceSetOptions(sourceSet);
  ItemMapController->SetModel(Session->ItemMapOptions());
  FieldMapController->SetSourceOptions(sourceSet->SourceOptions());
  FieldMapController->SetDestOptions(destSet->DestOptions());
  PreviewController->SetSourceOptions(sourceSet->SourceOptions());
  PreviewController->SetDestOptions(destSet->DestOptions());
  RowsSelectController->SetModel(Session->RowsSelectOptions());
  ExecuteController->SetSession(Session);
  MiscController->SetModel(Session->MiscOptions());
}

void TConvertSessionViewConfiguration::BindPackages() {
  SourceSetController->SetUIPackage(UIPackage->SourceArea.get());
  DestSetController->SetUIPackage(UIPackage->DestArea.get());
  ItemMapController->SetUIPackage(UIPackage->ItemMap.get());
  FieldMapController->SetUIPackage(UIPackage->FieldMap.get());
  PreviewController->SetUIPackage(UIPackage->Preview.get());
  RowsSelectController->SetUIPackage(UIPackage->RowsSelect.get());
  // The per-item results of a set run show in the item map's columns.
  if (auto* nItem = dynamic_cast<TNItemConvertExecuteUIPackage*>(UIPackage->Execute.get()))
    nItem->GridOutputPackage->ColumnConfig = &UIPackage->ItemMap->ColumnConfig;
  ExecuteController->SetUIPackage(UIPackage->Execute.get());
  MiscController->SetUIPackage(UIPackage->Misc.get());
}

void TConvertSessionViewConfiguration::OnSourceSetChanged() {
  DestSetController->SourceChanged();
  ItemMapController->SourceChanged();
  FieldMapController->SourceChanged();
  PreviewController->SourceChanged();
}

void TConvertSessionViewConfiguration::OnDestSetChanged() {
  ItemMapController->DestChanged();
  FieldMapController->DestChanged();
}

void TConvertSessionViewConfiguration::OnFieldMapChanged() {
  PreviewController->FieldMapChanged();
}

void TConvertSessionViewConfiguration::Load(const QString& AFileName) {
  SaveLoadAgent->Load(AFileName);
}

bool TConvertSessionViewConfiguration::SaveAs() {
  return SaveLoadAgent->SaveAs();
}

bool TConvertSessionViewConfiguration::SaveOnClose() {
  return SaveLoadAgent->SaveOnClose();
}

void TConvertSessionViewConfiguration::SaveAllOptions() {
  FormMapper->SaveOptions();
}

bool TConvertSessionViewConfiguration::Execute() {
  return ExecuteController->Execute();
}

void TConvertSessionViewConfiguration::Stop() {
  ExecuteController->Stop();
}

void TConvertSessionViewConfiguration::ViewResult() {
  DestSetController->ViewResult();
}
