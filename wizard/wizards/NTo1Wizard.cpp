/*
 * Collects a set of source tables and leads them to one destination. HasSourceFirstPage, fixed
 * while the pages are made, later decides the captions, the binding and the page that follows the
 * source set. Moving on from the source set also makes item 0 the selected one and announces it.
 * TNToNWizard inherits the source pages and their handlers, so changes to them affect both
 * wizards.
 */
#include "wizard/wizards/NTo1Wizard.h"

#include "transfer/options/DestOptions.h"
#include "transfer/options/DestSetOptions.h"
#include "transfer/options/SourceSetOptions.h"
#include "transfer/session/ConvertSession.h"
#include "wizard/kinds/ConvertSessionObjectFactory.h"
#include "wizard/pages/ConvertDlg.h"
#include "wizard/pages/SummaryDlg.h"
#include "wizard/session/ConvertSessionViewConfiguration.h"
#include "wizard/session/ConvertUIPackage.h"
#include "wizard/source/NItemSourceSetController.h"
#include "wizard/source/NItemSourceSetUIPackage.h"

void TNTo1Wizard::CreateSourcePages() {
  const TConvertTypeOptions& options = *ConvertTypeOptions;
  SourceSetPage = AddPage(Factory().NewWizardDlg(options.SourceType, DlgTypes::SourceSet));
  SourceSetPage->OnNext = [this](QObject*) { SourceSetNext(); };
  HasSourceFirstPage = Factory().NeedsSourceFirstPage(BaseStoreType(options.SourceType));
  // Without the extra page, SourceFirstPage stays null, and the other methods test
  // HasSourceFirstPage before using it.
  if (!HasSourceFirstPage) return;
  SourceFirstPage = AddPage(Factory().NewWizardDlg(options.SourceType, QStringLiteral("SourceFirst")));
  SourceFirstPage->OnNext = [this](QObject*) { SourceFirstNext(); };
}

void TNTo1Wizard::FillStepCaptions() {
  Captions.Add(QStringLiteral("Open Source=Open Source Set"));
  if (HasSourceFirstPage) Captions.Add(QStringLiteral("Source Config=Config Source"));
  Captions.Add(QStringLiteral("Target=Set Target"));
  Captions.Add(QStringLiteral("Summary=Summary"));
  Captions.Add(QStringLiteral("Convert=Convert Data"));
}

void TNTo1Wizard::BindSourcePages() {
  // With one source page the whole area goes there. With two it is split, the choice on the first
  // and the source settings on the second; this needs the N-item package, and the reference cast
  // throws std::bad_cast for another type.
  if (!HasSourceFirstPage) {
    UIPackage->SourceArea->BindForm(SourceSetPage);
    return;
  }
  auto& area = dynamic_cast<TNItemSourceSetUIPackage&>(*UIPackage->SourceArea);
  area.ChoicePackage->BindForm(SourceSetPage);
  area.SourcePackage->BindForm(SourceFirstPage);
}

void TNTo1Wizard::BindUIPackageToPages() {
  BindSourcePages();
  BindDestAndRunParts(true);
}

void TNTo1Wizard::AfterSessionCreated() {
  Session->DestSetOptions()->DestOptions()->SharedDest = true;
}

void TNTo1Wizard::SourceSetNext() {
  auto& sourceSet = dynamic_cast<TNItemSourceSetController&>(*ViewConfiguration->SourceSetController);
  // The choice is saved before it is checked, so it stays in the session even when validation
  // fails and the user remains on the page.
  sourceSet.SaveAndNotifyChoice();
  if (!sourceSet.ValidateAll()) return;
  // Selected before SaveAndNotify, so that what is announced concerns the first item.
  Session->SourceSetOptions()->SelectItem(0);
  sourceSet.SaveAndNotify();
  MovePage(SourceSetPage, HasSourceFirstPage ? SourceFirstPage : DestPage);
}

void TNTo1Wizard::SourceFirstNext() {
  if (!ViewConfiguration->SourceSetController->ValidateAll()) return;
  MovePage(SourceFirstPage, DestPage);
}

void TNTo1Wizard::DestNext() {
  if (!AcceptDestination()) return;
  SummaryPage->ShowSummary(Session.get());
  MovePage(DestPage, SummaryPage);
}
