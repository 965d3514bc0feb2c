#include "wizard/wizards/1To1Wizard.h"

#include "transfer/session/ConvertSession.h"
#include "transfer/session/SourceOptions.h"
#include "transfer/session/SourceSetOptions.h"
#include "wizard/dest/DestSetController.h"
#include "wizard/fieldmap/FieldMapController.h"
#include "wizard/framework/ConvertSessionViewConfiguration.h"
#include "wizard/framework/ConvertUIPackage.h"
#include "wizard/kinds/ConvertSessionObjectFactory.h"
#include "wizard/source/SourceSetController.h"
#include "wizard/wizards/ConvertDlg.h"
#include "wizard/wizards/OpenUrlDlg.h"
#include "wizard/wizards/SummaryDlg.h"

namespace {

const QString UrlParam = QStringLiteral("Url");
const QString DataFileParam = QStringLiteral("DataFile");

}  // namespace

void T1To1Wizard::CreateSourcePages() {
  const TConvertTypeOptions& options = *ConvertTypeOptions;
  if (options.SourceStoreType == StoreTypes::Url) {
    auto page = std::make_unique<TOpenUrlDlg>();
    page->SourceType = options.SourceType;
    UrlPage = page.get();
    AddPage(std::move(page));
    UrlPage->HideBack();
    UrlPage->OnNext = [this](QObject*) { UrlNext(); };
  }
  SourcePage = AddPage(Factory().NewWizardDlg(options.SourceType, DlgTypes::Source));
  if (!UrlPage) SourcePage->HideBack();
  SourcePage->OnNext = [this](QObject*) { SourceNext(); };
}

void T1To1Wizard::FillStepCaptions() {
  if (UrlPage) Captions.Add(QStringLiteral("Url=Open Url"));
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
