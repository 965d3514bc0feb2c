/*
 * Builds the source pages of a one-to-one conversion and decides what Next does on each page up to
 * the summary. A Next handler checks its own page first, so a failed check leaves the user there.
 * UrlPage doubles as the flag for a downloaded source: it decides the Back buttons, the captions
 * and the page on which a loaded session opens.
 */
#include "wizard/wizards/1To1Wizard.h"

#include "transfer/options/SourceOptions.h"
#include "transfer/options/SourceSetOptions.h"
#include "transfer/session/ConvertSession.h"
#include "wizard/dest/DestSetController.h"
#include "wizard/fieldmap/FieldMapController.h"
#include "wizard/kinds/ConvertSessionObjectFactory.h"
#include "wizard/pages/ConvertDlg.h"
#include "wizard/pages/OpenUrlDlg.h"
#include "wizard/pages/SummaryDlg.h"
#include "wizard/session/ConvertSessionViewConfiguration.h"
#include "wizard/session/ConvertUIPackage.h"
#include "wizard/source/SourceSetController.h"

namespace {

// UrlNext stores the address under Url and ShowLoadedSession reads it back, so both must use the
// same key.
const QString UrlParam = QStringLiteral("Url");
const QString DataFileParam = QStringLiteral("DataFile");

}  // namespace

void T1To1Wizard::CreateSourcePages() {
  const TConvertTypeOptions& options = *ConvertTypeOptions;
  if (options.SourceStoreType == StoreTypes::Url) {
    auto page = std::make_unique<TOpenUrlDlg>();
    page->SourceType = options.SourceType;
    // Taken before the move: AddPage hands ownership to Pages, and this raw pointer stays valid as
    // long as the page is kept there.
    UrlPage = page.get();
    AddPage(std::move(page));
    UrlPage->HideBack();
    UrlPage->OnNext = [this](QObject*) { UrlNext(); };
  }
  SourcePage = AddPage(Factory().NewWizardDlg(options.SourceType, DlgTypes::Source));
  // The first page has nothing before it, so its Back button goes; this test needs UrlPage set
  // above.
  if (!UrlPage) SourcePage->HideBack();
  SourcePage->OnNext = [this](QObject*) { SourceNext(); };
}

void T1To1Wizard::FillStepCaptions() {
  if (UrlPage) Captions.Add(QStringLiteral("Url=Open Url"));
  // Captions follow the page order: five lines with a URL page, four without.
  Captions.Add(UrlPage ? QStringLiteral("Source=Config Source") : QStringLiteral("Source=Open Source"));
  Captions.Add(QStringLiteral("Target=Set Target"));
  Captions.Add(QStringLiteral("Summary=Summary"));
  Captions.Add(QStringLiteral("Convert=Convert Data"));
}

void T1To1Wizard::BindUIPackageToPages() {
  UIPackage->SourceArea->BindForm(SourcePage);
  BindDestAndRunParts(true);
}

void T1To1Wizard::UrlNext() {
  if (!UrlPage->CanGoNext()) return;
  MovePage(UrlPage, SourcePage);
  ViewConfiguration->SourceSetController->SetItemName(UrlPage->GetFileName());
  Session->SourceSetOptions()->SourceOptions()->SetParamValue(UrlParam, UrlPage->GetUrl());
}

void T1To1Wizard::SourceNext() {
  if (!ViewConfiguration->SourceSetController->ValidateAll()) return;
  MovePage(SourcePage, DestPage);
}

void T1To1Wizard::DestNext() {
  if (!AcceptDestination()) return;
  // Filled after AcceptDestination has saved the field map and before the page shows.
  SummaryPage->ShowSummary(Session.get());
  MovePage(DestPage, SummaryPage);
}

void T1To1Wizard::ShowLoadedSession() {
  if (!UrlPage) {
    TConvertWizard::ShowLoadedSession();
    return;
  }
  TSourceOptions& source = *Session->SourceSetOptions()->SourceOptions();
  UrlPage->SetUrl(source.GetParamValue(UrlParam));
  UrlPage->SetFileName(source.GetParamValue(DataFileParam));
  RunModal(UrlPage);
}
