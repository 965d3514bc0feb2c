#include "wizard/NToNWizard.h"

#include "wizard/ConvertExecuteUIPackage.h"
#include "wizard/DestSetController.h"
#include "wizard/FieldMapController.h"
#include "wizard/ConvertSessionViewConfiguration.h"
#include "wizard/ConvertUIPackage.h"
#include "wizard/ItemMapController.h"
#include "wizard/ItemMapDlg.h"
#include "wizard/ItemMapUIPackage.h"
#include "wizard/ConvertDlg.h"
#include "wizard/SummaryDlg.h"

void TNToNWizard::CreateMiddlePages() {
  ItemMapPage = dynamic_cast<TItemMapDlg*>(AddPage(std::make_unique<TItemMapDlg>()));
  ItemMapPage->OnNext = [this](QObject*) { ItemMapNext(); };
}

void TNToNWizard::FillStepCaptions() {
  Captions.Add(QStringLiteral("Open Source=Open Source Set"));
  if (HasSourceFirstPage) Captions.Add(QStringLiteral("Config Source=Config Source Set"));
  Captions.Add(QStringLiteral("Target=Set Target Set"));
  Captions.Add(QStringLiteral("Map=Map Items"));
  Captions.Add(QStringLiteral("Summary=Summary"));
  Captions.Add(QStringLiteral("Convert=Convert Data"));
}

void TNToNWizard::BindUIPackageToPages() {
  BindSourcePages();
  BindDestAndRunParts(false);
  UIPackage->ItemMap->BindForm(ItemMapPage);
}

void TNToNWizard::AfterUIPackageCreated() {
  UIPackage->Execute->SetViewLastCaption();
}

void TNToNWizard::DestNext() {
  if (!AcceptDestination()) return;
  MovePage(DestPage, ItemMapPage);
}

void TNToNWizard::ItemMapNext() {
  TItemMapController& itemMap = *ViewConfiguration->ItemMapController;
  // The fields check reads the pairs: they hold what the grid shows.
  itemMap.SaveSessionOptions();
  if (!itemMap.ValidateAll()) return;
  SummaryPage->ShowSummary(Session.get());
  MovePage(ItemMapPage, SummaryPage);
}
