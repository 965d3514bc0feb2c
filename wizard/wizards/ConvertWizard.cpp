/*
 * Drives a conversion through a row of page forms, from their creation to the run.
 * AfterConstruction builds the pages, UI package, session and view configuration; Execute or
 * LoadSession then enters RunModal, which waits in a local event loop while the Next and Back
 * handlers swap pages through MovePage. Closing a page leads to PageClose, which closes the rest
 * and quits the loop. The position in Pages sets both the target of Back and the step index of a
 * page.
 */
#include "wizard/wizards/ConvertWizard.h"

#include <QApplication>
#include <QEventLoop>

#include "foundation/Log.h"
#include "foundation/Logger.h"
#include "foundation/RttiUtil.h"
#include "platform/runtime/Exception.h"
#include "platform/widgets/FormPosition.h"
#include "transfer/session/ConvertSession.h"
#include "wizard/dest/DestSetController.h"
#include "wizard/fieldmap/FieldMapController.h"
#include "wizard/itemmap/ItemMapController.h"
#include "wizard/kinds/ConvertSessionObjectFactory.h"
#include "wizard/pages/ConvertDlg.h"
#include "wizard/pages/SummaryDlg.h"
#include "wizard/saving/ConvertSessionSaveLoadAgent.h"
#include "wizard/session/ConvertSessionViewConfiguration.h"
#include "wizard/session/ConvertUIPackage.h"
#include "wizard/wizards/WizardKinds.h"

// ConvertTypeOptions is declared before FPendingOptions and so is initialised first; in the other
// order get() would read a pointer already moved from and give null.
TConvertWizard::TConvertWizard(std::unique_ptr<TConvertTypeOptions> AConvertTypeOptions)
    : ConvertTypeOptions(AConvertTypeOptions.get()), FPendingOptions(std::move(AConvertTypeOptions)) {}

// The controllers go before the package and the pages whose controls they
// hold, the package before the session that owns its options.
TConvertWizard::~TConvertWizard() {
  ViewConfiguration.reset();
  UIPackage.reset();
  Session.reset();
  Pages.clear();
}

TConvertSessionObjectFactory& TConvertWizard::Factory() {
  return *ConvertSessionObjectFactory();
}

void TConvertWizard::AfterConstruction() {
  const TConvertTypeOptions& options = *ConvertTypeOptions;
  // The order of the AddPage calls is the order of the pages. A one-to-one wizard without a URL
  // page gets source 0, destination 1, summary 2 and convert 3.
  CreateSourcePages();
  DestPage = AddPage(Factory().NewWizardDlg(options.DestType, options.IsNToN() ? DlgTypes::DestSet : DlgTypes::Dest));
  CreateMiddlePages();
  SummaryPage = TRttiUtil::CastObject<TWizardDlg, TSummaryDlg>(
      AddPage(Factory().NewWizardDlg(options.DestType, DlgTypes::Summary)));
  ConvertPage = TRttiUtil::CastObject<TWizardDlg, TConvertDlg>(
      AddPage(Factory().NewWizardDlg(options.SourceType, DlgTypes::Convert)));
  DestPage->OnNext = [this](QObject*) { DestNext(); };
  SummaryPage->OnNext = [this](QObject*) { SummaryNext(); };
  // The handlers look up ViewConfiguration when they run. It is still null here, so no page may be
  // shown before this method has finished.
  ConvertPage->OnStop = [this](QObject*) { ViewConfiguration->Stop(); };
  ConvertPage->OnSaveSession = [this](QObject*) { ViewConfiguration->SaveAs(); };
  ConvertPage->OnCanClose = [this](QObject*, bool& ACanClose) { ACanClose = ViewConfiguration->SaveOnClose(); };
  ConvertPage->OnView = [this](QObject*) { ViewConfiguration->ViewResult(); };

  UIPackage = Factory().NewConvertUIPackage(ConvertTypeOptions);
  BindUIPackageToPages();
  AfterUIPackageCreated();

  // FPendingOptions is empty after this; ConvertTypeOptions still points to the same object, so
  // the UI package made from it above keeps a valid pointer.
  Session = Factory().NewSession(std::move(FPendingOptions));
  AfterSessionCreated();

  ViewConfiguration = Factory().NewViewConfiguration(Session.get(), UIPackage.get());
  // A failed save when the convert page closes is told on that page.
  ViewConfiguration->SaveLoadAgent->MessageHost = ConvertPage;

  Captions.Clear();
  FillStepCaptions();
  // Caption i belongs to page i, so FillStepCaptions must add its lines in page order, one for
  // each page.
  for (int i = 0; i < int(Pages.size()); ++i) Pages[i]->FillSteps(Captions, i);
}

TWizardDlg* TConvertWizard::AddPage(std::unique_ptr<TWizardDlg> APage) {
  TWizardDlg* page = APage.get();
  // Only the page shown takes input; the application's other windows wait.
  page->setWindowModality(Qt::ApplicationModal);
  page->OnBack = [this, page](QObject*) { PageBack(page); };
  page->OnClose = [this, page](QObject*, TWizardDlg::TCloseAction& AAction) { PageClose(page, AAction); };
  Pages.push_back(std::move(APage));
  return page;
}

int TConvertWizard::Execute() {
  // The result is that of the first page, even when the user closed the wizard from a later one.
  return RunModal(Pages.front().get());
}

void TConvertWizard::LoadSession(const QString& AFileName) {
  const QString refusal = SessionFileRefusal(AFileName, ConvertTypeOptions->ConvertType);
  if (!refusal.isEmpty()) throw Exception(refusal);
  TLog::Global().Debug("Load session file: " + AFileName);
  // Cleared before loading, so that a flag left by an earlier load does not open the wrong page.
  for (const auto& page : Pages) page->MissingName = false;
  ViewConfiguration->Load(AFileName);
  // A table or schema gone since the session was saved: its page opens,
  // with nothing chosen there, rather than a summary whose run would fail.
  for (const auto& page : Pages)
    if (page->MissingName) {
      RunModal(page.get());
      return;
    }
  ShowLoadedSession();
}

void TConvertWizard::ShowLoadedSession() {
  SummaryPage->ShowSummary(Session.get());
  RunModal(SummaryPage);
}

int TConvertWizard::RunModal(TWizardDlg* APage) {
  QEventLoop loop;
  // Points to a local object and is cleared right after exec, so PageClose quits the loop only
  // while it exists.
  FModalLoop = &loop;
  FClosed = false;
  // Read before the first page shows, since that page then becomes the active window. The QPointer
  // turns null if the opener is destroyed meanwhile.
  FOpener = QApplication::activeWindow();
  MovePage(nullptr, APage);
  loop.exec(QEventLoop::DialogExec);
  FModalLoop = nullptr;
  return APage->result();
}

void TConvertWizard::MovePage(TWizardDlg* ACurrent, TWizardDlg* ANext) {
  if (ACurrent && ACurrent->isVisible()) {
    // Where and as large as the page the user left, maximised too.
    ANext->setGeometry(ACurrent->normalGeometry());
    // normalGeometry above is the size without maximising, so the new page can be restored to it.
    // The mask drops other states, such as minimised.
    ANext->setWindowState(ACurrent->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen));
  } else {
    CenterOnWindow(ANext, FOpener);
  }
  // The next page shows before the current one hides, so the wizard keeps a window on screen
  // throughout. If both are the same page, it is not hidden.
  ANext->show();
  ANext->raise();
  ANext->activateWindow();
  if (ACurrent && ACurrent != ANext) ACurrent->hide();
}

TWizardDlg* TConvertWizard::CurrentPage() const {
  for (const auto& page : Pages)
    if (page->isVisible()) return page.get();
  return nullptr;
}

void TConvertWizard::PageBack(TWizardDlg* APage) {
  // Starts at 1 because page 0 has no predecessor: Back on page 2 shows page 1, and on page 0 it
  // does nothing.
  for (size_t i = 1; i < Pages.size(); ++i)
    if (Pages[i].get() == APage) {
      MovePage(APage, Pages[i - 1].get());
      return;
    }
}

void TConvertWizard::PageClose(TWizardDlg* APage, TWizardDlg::TCloseAction&) {
  // Closing the other pages can call this method again through their OnClose; the flag ends those
  // nested calls at once.
  if (Closing) return;
  Closing = true;
  for (const auto& page : Pages)
    if (page.get() != APage) page->close();
  Closing = false;
  // Set before the loop quits, so IsRunning is already false while RunModal has yet to return.
  FClosed = true;
  if (FModalLoop) FModalLoop->quit();
}

void TConvertWizard::BindDestAndRunParts(bool AWithPreview) {
  UIPackage->DestArea->BindForm(DestPage);
  UIPackage->FieldMap->BindForm(DestPage);
  UIPackage->RowsSelect->BindForm(SummaryPage);
  UIPackage->Misc->BindForm(SummaryPage);
  if (AWithPreview) UIPackage->Preview->BindForm(SummaryPage);
  UIPackage->Execute->BindForm(ConvertPage);
}

bool TConvertWizard::AcceptDestination() {
  // The field map is checked only once the destination passes, and nothing is saved until both
  // have.
  if (!ViewConfiguration->DestSetController->ValidateAll()) return false;
  if (!ViewConfiguration->FieldMapController->ValidateAll()) return false;
  ViewConfiguration->FieldMapController->SaveAndNotify();
  return true;
}

void TConvertWizard::SummaryNext() {
  // The convert page must be on screen first, because RunConvert returns only when Execute has.
  MovePage(SummaryPage, ConvertPage);
  RunConvert();
}

void TConvertWizard::RunConvert() {
  // Saving comes before BeginRun, so an exception raised here leaves the convert page out of its
  // run state.
  ViewConfiguration->SaveAllOptions();
  ConvertPage->BeginRun();
  // Shared by both ways out of the run. On failure it goes first, then the bare throw passes the
  // same exception on.
  const auto afterRun = [this] {
    ConvertPage->EndRun();
    ViewConfiguration->ItemMapController->AfterRun();
  };
  try {
    ViewConfiguration->Execute();
  } catch (...) {
    afterRun();
    throw;
  }
  afterRun();
}
