#pragma once
// The chain of page forms through which the user builds one conversion:
// source page(s), the destination page, pages between (the item map of a
// many-to-many conversion), the summary page with the run options, and the
// convert page that runs the conversion and shows its progress. The wizard
// owns the pages, the session, the session's UI package and the view
// configuration; its subclasses decide which pages exist, which part is
// bound to which page and what Next does on each page.
//
// Construction runs the subclasses' page and binding operations, so a
// wizard is made with NewWizard<T>(options), which completes it with
// AfterConstruction.
//
// Modality: Execute (or LoadSession) shows its first page in a modal loop
// that blocks the application's other windows; the later pages are shown in
// turn while that loop runs, one at a time, and hiding a page does not end
// it. Only closing a page (Cancel, Escape, the close box, Close on the
// convert page) ends the wizard, and closing one closes them all.

#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>
#include <vector>

#include "foundation/StringList.h"
#include "platform/runtime/Object.h"
#include "transfer/options/ConvertTypeOptions.h"
#include "wizard/pages/WizardDlg.h"

class QEventLoop;
class TConvertDlg;
class TConvertSession;
class TConvertSessionObjectFactory;
class TConvertSessionViewConfiguration;
class TConvertUIPackage;
class TSummaryDlg;

class TConvertWizard : public TObject {
 public:
  explicit TConvertWizard(std::unique_ptr<TConvertTypeOptions> AConvertTypeOptions);
  ~TConvertWizard() override;
  TConvertWizard(const TConvertWizard&) = delete;
  TConvertWizard& operator=(const TConvertWizard&) = delete;

  // The second half of construction: pages, package, session, view
  // configuration and step lists, in that order. NewWizard calls it; a
  // missing or wrongly typed page or part raises and the wizard is unusable.
  void AfterConstruction();

  // A new session: the first page in the modal loop; returns once the
  // wizard closed, with that page's dialog result.
  int Execute();
  // A saved session into the pages, then shown from its summary page (or
  // the page a subclass shows for it) in the modal loop; a session naming a
  // table or schema that the database lacks opens at the first page that
  // said so instead. A missing file, or one that holds no session of the
  // wizard's kind, raises SessionFileRefusal's text and shows nothing.
  void LoadSession(const QString& AFileName);

  // Back on APage: the page before it shows in its place.
  void PageBack(TWizardDlg* APage);
  // A page closed: every other page closes too, and the modal loop ends.
  void PageClose(TWizardDlg* APage, TWizardDlg::TCloseAction& AAction);
  // Next on the summary page: the convert page in its place, then the run.
  void SummaryNext();
  // Every page into the session, then the run with the convert page in its
  // run state; the page is idle again and the item map told afterwards,
  // also when the run raised (the failure then goes on to the caller).
  void RunConvert();

  // The page shown now (null before Execute and after the wizard closed).
  TWizardDlg* CurrentPage() const;
  // Whether the wizard is open: its modal loop runs and no page closed it.
  bool IsRunning() const { return FModalLoop != nullptr && !FClosed; }

  // Owned by the session once it exists.
  TConvertTypeOptions* const ConvertTypeOptions;
  // In page order; the wizard owns them.
  std::vector<std::unique_ptr<TWizardDlg>> Pages;
  std::unique_ptr<TConvertSession> Session;
  std::unique_ptr<TConvertUIPackage> UIPackage;
  std::unique_ptr<TConvertSessionViewConfiguration> ViewConfiguration;
  // One "step=comment" line per page.
  TStringList Captions;
  TWizardDlg* DestPage = nullptr;
  TSummaryDlg* SummaryPage = nullptr;
  TConvertDlg* ConvertPage = nullptr;
  bool Closing = false;

 protected:
  // The pages before the destination page; each is added with AddPage.
  virtual void CreateSourcePages() = 0;
  // The pages between the destination page and the summary page.
  virtual void CreateMiddlePages() = 0;
  // One line per page into Captions.
  virtual void FillStepCaptions() = 0;
  // Each part of UIPackage bound to its page.
  virtual void BindUIPackageToPages() = 0;
  virtual void AfterSessionCreated() {}
  virtual void AfterUIPackageCreated() {}
  // Next on the destination page.
  virtual void DestNext() = 0;
  // The summary page shows the session and runs the modal loop.
  virtual void ShowLoadedSession();

  // Appends APage to Pages with the wizard's Back and close handling.
  TWizardDlg* AddPage(std::unique_ptr<TWizardDlg> APage);
  // ANext shows in ACurrent's place, as large and as maximised (ACurrent
  // hidden; null: over the window the wizard was opened from, else in the
  // middle of the screen) and comes to the front.
  void MovePage(TWizardDlg* ACurrent, TWizardDlg* ANext);
  // Next on the destination page: the destination and its field map
  // checked (a failed check told its message and leaves the user there),
  // then the field map saved and passed on.
  bool AcceptDestination();
  // The parts that every wizard binds alike: the destination and its field
  // map to the destination page, rows select and misc (and the preview,
  // when asked) to the summary page, execute to the convert page.
  void BindDestAndRunParts(bool AWithPreview);
  // Shows APage in the modal loop until the wizard closes.
  int RunModal(TWizardDlg* APage);
  static TConvertSessionObjectFactory& Factory();

 private:
  // Kept until the session takes it.
  std::unique_ptr<TConvertTypeOptions> FPendingOptions;
  QEventLoop* FModalLoop = nullptr;
  bool FClosed = false;
  // The window active when the wizard opened; its first page opens over it.
  QPointer<QWidget> FOpener;
};

// A wizard of class T over the options, complete.
template <typename T>
std::unique_ptr<T> NewWizard(std::unique_ptr<TConvertTypeOptions> AConvertTypeOptions) {
  auto wizard = std::make_unique<T>(std::move(AConvertTypeOptions));
  wizard->AfterConstruction();
  return wizard;
}
