/*
 * Extends the many-to-one wizard with a page that maps items between the destination and the
 * summary. DestNext therefore stops at the map, and ItemMapNext takes over filling and showing the
 * summary.
 */
#include "wizard/wizards/NToNWizard.h"

#include "wizard/dest/DestSetController.h"
#include "wizard/fieldmap/FieldMapController.h"
#include "wizard/itemmap/ItemMapController.h"
#include "wizard/itemmap/ItemMapUIPackage.h"
#include "wizard/pages/ConvertDlg.h"
#include "wizard/pages/ItemMapDlg.h"
#include "wizard/pages/SummaryDlg.h"
#include "wizard/run/ConvertExecuteUIPackage.h"
#include "wizard/session/ConvertSessionViewConfiguration.h"
#include "wizard/session/ConvertUIPackage.h"

void TNToNWizard::CreateMiddlePages() {
  // AddPage returns the base type; the page is made here as a TItemMapDlg, so the cast cannot give
  // null.
  ItemMapPage = dynamic_cast<TItemMapDlg*>(AddPage(std::make_unique<TItemMapDlg>()));
  ItemMapPage->OnNext = [this](QObject*) { ItemMapNext(); };
}

void TNToNWizard::FillStepCaptions() {
  Captions.Add(QStringLiteral("Open Source=Open Source Set"));
  // Five captions without the source-first page and six with it, matching the pages one for one.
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
  // Runs after the parts are bound but before the session and the view configuration exist, so
  // neither may be used here.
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
  // A failed check keeps the user on the map, with the pairs already saved.
  if (!itemMap.ValidateAll()) return;
  SummaryPage->ShowSummary(Session.get());
  MovePage(ItemMapPage, SummaryPage);
}
