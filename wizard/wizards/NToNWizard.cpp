#include "wizard/wizards/NToNWizard.h"

#include "wizard/dest/DestSetController.h"
#include "wizard/fieldmap/FieldMapController.h"
#include "wizard/framework/ConvertSessionViewConfiguration.h"
#include "wizard/framework/ConvertUIPackage.h"
#include "wizard/itemmap/ItemMapController.h"
#include "wizard/itemmap/ItemMapUIPackage.h"
#include "wizard/run/ConvertExecuteUIPackage.h"
#include "wizard/wizards/ConvertDlg.h"
#include "wizard/wizards/ItemMapDlg.h"
#include "wizard/wizards/SummaryDlg.h"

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
