#include "wizard/1To1Wizard.h"

#include "platform/Exception.h"
#include "transfer/ConvertSession.h"
#include "transfer/SourceOptions.h"
#include "transfer/SourceSetOptions.h"
#include "wizard/ConvertDlg.h"
#include "wizard/ConvertSessionObjectFactory.h"
#include "wizard/ConvertSessionViewConfiguration.h"
#include "wizard/ConvertUIPackage.h"
#include "wizard/DestSetController.h"
#include "wizard/FieldMapController.h"
#include "wizard/SourceSetController.h"
#include "wizard/SummaryDlg.h"
#include "wizard/UrlSourcePage.h"

namespace {

const QString UrlParam = QStringLiteral("Url");
const QString DataFileParam = QStringLiteral("DataFile");

}  // namespace

std::unique_ptr<TWizardDlg> T1To1Wizard::NewUrlPage(const QString&) {
  throw Exception(QStringLiteral("URL source pages are not available"));
}

TUrlSourcePage& T1To1Wizard::UrlSource() const {
  auto* page = dynamic_cast<TUrlSourcePage*>(UrlPage);
  if (!page) throw Exception(QStringLiteral("Invalid class typecast"));
  return *page;
}

void T1To1Wizard::CreateSourcePages() {
  const TConvertTypeOptions& options = *ConvertTypeOptions;
  if (options.SourceStoreType == StoreTypes::Url) {
    UrlPage = AddPage(NewUrlPage(options.SourceType));
    UrlSource();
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
  UIPackage->DestArea->BindForm(DestPage);
  UIPackage->FieldMap->BindForm(DestPage);
  UIPackage->RowsSelect->BindForm(SummaryPage);
  UIPackage->Misc->BindForm(SummaryPage);
  UIPackage->Preview->BindForm(SummaryPage);
  UIPackage->Execute->BindForm(ConvertPage);
}

void T1To1Wizard::UrlNext() {
  TUrlSourcePage& url = UrlSource();
  if (!url.CanGoNext()) return;
  MovePage(UrlPage, SourcePage);
  ViewConfiguration->SourceSetController->SetItemName(url.GetFileName());
  Session->SourceSetOptions()->SourceOptions()->SetParamValue(UrlParam, url.GetUrl());
}

void T1To1Wizard::SourceNext() {
  if (!ViewConfiguration->SourceSetController->ValidateAll()) return;
  MovePage(SourcePage, DestPage);
}

void T1To1Wizard::DestNext() {
  if (!ViewConfiguration->DestSetController->ValidateAll()) return;
  if (!ViewConfiguration->FieldMapController->ValidateAll()) return;
  ViewConfiguration->FieldMapController->SaveAndNotify();
  SummaryPage->ShowSummary(Session.get());
  MovePage(DestPage, SummaryPage);
}

void T1To1Wizard::ShowLoadedSession() {
  if (!UrlPage) {
    TConvertWizard::ShowLoadedSession();
    return;
  }
  TSourceOptions& source = *Session->SourceSetOptions()->SourceOptions();
  UrlSource().SetUrl(source.GetParamValue(UrlParam));
  UrlSource().SetFileName(source.GetParamValue(DataFileParam));
  RunModal(UrlPage);
}
