#pragma once
// The pages of a one-to-one session for tests (source, destination, summary
// and convert page), assembled the way a wizard assembles them: the session and its UI package from the session object
// factory, each part bound to its page form, the controllers given their
// models, then their packages, and the changes of the source, destination
// and field map passed to the parts that follow them. Messages the pages
// would show are recorded in Messages.
//
// A screenshot of a page is saved when TANDREL_SCREENSHOT_DIR names a
// folder (run the test under Xvfb with QT_QPA_PLATFORM=xcb to see it as a
// person would).

#include <QDir>
#include <QPixmap>
#include <QStringList>
#include <memory>

#include "tests/support/TestEnv.h"
#include "transfer/ConvertMiscOptions.h"
#include "transfer/ConvertRowsSelectOptions.h"
#include "transfer/ConvertSession.h"
#include "transfer/ConvertTypeOptions.h"
#include "transfer/DestSetOptions.h"
#include "transfer/SourceSetOptions.h"
#include "wizard/ConvertDlg.h"
#include "wizard/ConvertMiscController.h"
#include "wizard/ConvertRowsSelectController.h"
#include "wizard/ConvertSessionExecuteController.h"
#include "wizard/ConvertSessionObjectFactory.h"
#include "wizard/SummaryDlg.h"
#include "wizard/WizardDlg.h"

namespace WizardTest {

class TOneToOnePages {
 public:
  explicit TOneToOnePages(const QString& AConvertType)
      : Factory(*ConvertSessionObjectFactory()),
        Session(Factory.NewSession(TConvertTypeOptions::FromConvertType(AConvertType))),
        Options(*Session->ConvertTypeOptions()),
        Package(Factory.NewConvertUIPackage(&Options)),
        SourcePage(Factory.NewWizardDlg(Options.SourceType, DlgTypes::Source)),
        DestPage(Factory.NewWizardDlg(Options.DestType, DlgTypes::Dest)),
        SummaryPage(Factory.NewWizardDlg(Options.DestType, DlgTypes::Summary)),
        ConvertPage(Factory.NewWizardDlg(Options.SourceType, DlgTypes::Convert)),
        SourceSet(Factory.NewSourceSetController(Options)),
        DestSet(Factory.NewDestSetController(Options)),
        FieldMap(Factory.NewFieldMapController(Options)),
        Preview(Factory.NewPreviewController(Options)),
        RowsSelect(std::make_unique<TConvertRowsSelectController>()),
        Execute(Factory.NewExcuteController(Options)),
        Misc(std::make_unique<TConvertMiscController>()) {
    for (TWizardDlg* page : {SourcePage.get(), DestPage.get(), SummaryPage.get(), ConvertPage.get()}) {
      page->ShowMessage = [this](const QString& AText) { Messages.append(AText); };
      page->resize(624, 442);
    }
    Package->SourceArea->BindForm(SourcePage.get());
    Package->DestArea->BindForm(DestPage.get());
    Package->FieldMap->BindForm(DestPage.get());
    Package->Preview->BindForm(SummaryPage.get());
    Package->RowsSelect->BindForm(SummaryPage.get());
    Package->Execute->BindForm(ConvertPage.get());
    Package->Misc->BindForm(SummaryPage.get());

    SourceSet->OnChange = [this](QObject*) {
      DestSet->SourceChanged();
      FieldMap->SourceChanged();
      Preview->SourceChanged();
    };
    DestSet->OnChange = [this](QObject*) { FieldMap->DestChanged(); };
    FieldMap->OnChange = [this](QObject*) { Preview->FieldMapChanged(); };

    SourceSet->SetModel(Session->SourceSetOptions());
    DestSet->SetModel(Session->DestSetOptions());
    DestSet->SetSourceSetOptions(Session->SourceSetOptions());
    FieldMap->SetSourceOptions(SourceOptions());
    FieldMap->SetDestOptions(DestOptions());
    Preview->SetSourceOptions(SourceOptions());
    Preview->SetDestOptions(DestOptions());
    RowsSelect->SetModel(Session->RowsSelectOptions());
    Execute->SetSession(Session.get());
    Misc->SetModel(Session->MiscOptions());

    SourceSet->SetUIPackage(Package->SourceArea.get());
    DestSet->SetUIPackage(Package->DestArea.get());
    FieldMap->SetUIPackage(Package->FieldMap.get());
    Preview->SetUIPackage(Package->Preview.get());
    RowsSelect->SetUIPackage(Package->RowsSelect.get());
    Execute->SetUIPackage(Package->Execute.get());
    Misc->SetUIPackage(Package->Misc.get());
  }

  TSourceOptions* SourceOptions() const { return Session->SourceSetOptions()->SourceOptions(); }
  TDestOptions* DestOptions() const { return Session->DestSetOptions()->DestOptions(); }
  TSummaryDlg& Summary() const { return dynamic_cast<TSummaryDlg&>(*SummaryPage); }
  TConvertDlg& Convert() const { return dynamic_cast<TConvertDlg&>(*ConvertPage); }

  // The session file loaded into the models, then shown on the pages.
  void Load(const QString& AFileName) {
    Session->LoadFromFile(AFileName);
    for (TDataConvertController* controller : Controllers()) controller->LoadSessionOptions();
  }
  void Save(const QString& AFileName) {
    for (TDataConvertController* controller : Controllers()) controller->SaveSessionOptions();
    Session->SaveToFile(AFileName);
  }
  QList<TDataConvertController*> Controllers() const {
    return {SourceSet.get(), DestSet.get(), FieldMap.get(), Preview.get(), RowsSelect.get(), Execute.get(), Misc.get()};
  }

  static void Screenshot(QWidget& APage, const QString& AName) {
    if (qEnvironmentVariable("TANDREL_SCREENSHOT_DIR").isEmpty()) return;
    APage.show();
    TestEnv::SaveScreenshotIfAsked(&APage, AName);
  }

  TConvertSessionObjectFactory& Factory;
  const std::unique_ptr<TConvertSession> Session;
  const TConvertTypeOptions& Options;
  const std::unique_ptr<TConvertUIPackage> Package;
  const std::unique_ptr<TWizardDlg> SourcePage;
  const std::unique_ptr<TWizardDlg> DestPage;
  const std::unique_ptr<TWizardDlg> SummaryPage;
  const std::unique_ptr<TWizardDlg> ConvertPage;
  const std::unique_ptr<TSourceSetController> SourceSet;
  const std::unique_ptr<TDestSetController> DestSet;
  const std::unique_ptr<TFieldMapController> FieldMap;
  const std::unique_ptr<TPreviewController> Preview;
  const std::unique_ptr<TConvertRowsSelectController> RowsSelect;
  const std::unique_ptr<TConvertSessionExecuteController> Execute;
  const std::unique_ptr<TConvertMiscController> Misc;
  QStringList Messages;
};

}  // namespace WizardTest
