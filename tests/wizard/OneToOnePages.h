#pragma once
// The pages of a one-to-one wizard for tests (source, destination, summary
// and convert page), with the wizard's session, its controllers and their
// change wiring, without the wizard's modal loop: a test drives the pages
// it needs directly. Messages the pages would show are recorded in
// Messages.
//
// A screenshot of a page is saved when TANDREL_SCREENSHOT_DIR names a
// folder (run the test under Xvfb with QT_QPA_PLATFORM=xcb to see it as a
// person would).

#include <QStringList>
#include <memory>

#include "tests/support/TestEnv.h"
#include "transfer/options/DestSetOptions.h"
#include "transfer/options/SourceSetOptions.h"
#include "transfer/session/ConvertSession.h"
#include "wizard/dest/DestSetController.h"
#include "wizard/fieldmap/FieldMapController.h"
#include "wizard/framework/ConvertSessionFormMapper.h"
#include "wizard/pages/ConvertDlg.h"
#include "wizard/pages/SummaryDlg.h"
#include "wizard/run/ConvertMiscController.h"
#include "wizard/run/ConvertRowsSelectController.h"
#include "wizard/run/ConvertSessionExecuteController.h"
#include "wizard/run/PreviewController.h"
#include "wizard/session/ConvertSessionViewConfiguration.h"
#include "wizard/source/SourceSetController.h"
#include "wizard/wizards/1To1Wizard.h"

namespace WizardTest {

// Records what the wizard's pages show instead of message boxes.
inline void RecordMessages(TConvertWizard& AWizard, QStringList& AMessages) {
  for (const auto& page : AWizard.Pages) page->ShowMessage = [&AMessages](const QString& AText) { AMessages.append(AText); };
}

class TOneToOnePages {
 public:
  explicit TOneToOnePages(const QString& AConvertType)
      : Wizard(NewWizard<T1To1Wizard>(TConvertTypeOptions::FromConvertType(AConvertType))),
        Config(*Wizard->ViewConfiguration),
        Session(Wizard->Session.get()),
        SourcePage(Wizard->SourcePage),
        DestPage(Wizard->DestPage),
        SummaryPage(Wizard->SummaryPage),
        ConvertPage(Wizard->ConvertPage),
        SourceSet(Config.SourceSetController),
        DestSet(Config.DestSetController),
        FieldMap(Config.FieldMapController),
        Preview(Config.PreviewController),
        RowsSelect(Config.RowsSelectController),
        Execute(Config.ExecuteController),
        Misc(Config.MiscController) {
    RecordMessages(*Wizard, Messages);
  }

  TSourceOptions* SourceOptions() const { return Session->SourceSetOptions()->SourceOptions(); }
  TDestOptions* DestOptions() const { return Session->DestSetOptions()->DestOptions(); }
  TSummaryDlg& Summary() const { return *Wizard->SummaryPage; }
  TConvertDlg& Convert() const { return *Wizard->ConvertPage; }

  // The session file loaded into the models, then shown on the pages.
  void Load(const QString& AFileName) { Config.Load(AFileName); }
  void Save(const QString& AFileName) {
    Config.SaveAllOptions();
    Session->SaveToFile(AFileName);
  }
  const QList<TDataConvertController*>& Controllers() const { return Config.FormMapper->Controllers(); }

  static void Screenshot(QWidget& APage, const QString& AName) {
    if (qEnvironmentVariable("TANDREL_SCREENSHOT_DIR").isEmpty()) return;
    APage.show();
    TestEnv::SaveScreenshotIfAsked(&APage, AName);
  }

  const std::unique_ptr<T1To1Wizard> Wizard;
  TConvertSessionViewConfiguration& Config;
  TConvertSession* const Session;
  TWizardDlg* const SourcePage;
  TWizardDlg* const DestPage;
  TWizardDlg* const SummaryPage;
  TWizardDlg* const ConvertPage;
  TSourceSetController* const SourceSet;
  TDestSetController* const DestSet;
  TFieldMapController* const FieldMap;
  TPreviewController* const Preview;
  TConvertRowsSelectController* const RowsSelect;
  TConvertSessionExecuteController* const Execute;
  TConvertMiscController* const Misc;
  QStringList Messages;
};

}  // namespace WizardTest
