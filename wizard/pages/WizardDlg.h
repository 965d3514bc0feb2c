#pragma once
// The frame of every wizard page: the step list on the left ("wimg1", the
// step captions with the current one marked), and on the right the page's
// work area ("pnlWork") above the button bar ("pnlBottom"). An ordinary
// page has Back, Next (the default button) and Cancel (Escape); the wizard
// that owns the pages decides what Back and Next do through OnBack and
// OnNext, and hears every close through OnClose. Return presses the button
// that has the focus, and the default button only when the focus is on
// none.
//
// Messages of the page's parts are shown in a message box, or handed to
// ShowMessage when that is set (a caller without a user, such as a test).

#include <QDialog>
#include <functional>

#include "platform/widgets/ControlEvents.h"
#include "wizard/framework/PageMessageHost.h"

class QCloseEvent;
class QGridLayout;
class QListWidget;
class QPushButton;
class TStringList;

class TWizardDlg : public QDialog, public TPageMessageHost {
  Q_OBJECT

 public:
  // What a close does; None keeps the page open.
  enum class TCloseAction { None, Hide, Free, Minimize };
  using TCloseEvent = std::function<void(QObject* ASender, TCloseAction& AAction)>;

  // Without AOrdinaryButtons the bar stays empty for the page's own buttons.
  explicit TWizardDlg(QWidget* AOwner = nullptr, bool AOrdinaryButtons = true);
  ~TWizardDlg() override;

  void DoBack();
  void DoNext();
  void DoClose(TCloseAction& AAction);
  // One step per "name=comment" line of ACaptions, step AIndex marked; the
  // page's caption becomes that step's name.
  void FillSteps(const TStringList& ACaptions, int AIndex);
  // Hides "btnBack" (raises when the page has none).
  void HideBack();

  void ShowPageMessage(const QString& AText) override;
  void NoteMissingName() override { MissingName = true; }

  void btnNextClick();
  void btnBackClick();
  void btnCancelClick();

  // Escape closes the page as Cancel does.
  void reject() override;

  TNotifyEvent OnBack;
  TNotifyEvent OnNext;
  TCloseEvent OnClose;
  std::function<void(const QString& AText)> ShowMessage;
  // A part of the page could not show a name it was given (NoteMissingName).
  bool MissingName = false;

  QListWidget* wimg1;
  QListWidget* StepImage;
  QWidget* pnlRight;
  QWidget* pnlBottom;
  QWidget* pnlWork;
  QPushButton* btnBack = nullptr;
  QPushButton* btnNext = nullptr;
  QPushButton* btnCancel = nullptr;

 protected:
  void closeEvent(QCloseEvent* AEvent) override;
  // The work area's layout, for the page's controls.
  QGridLayout* WorkLayout() const;
  // A button at the right end of the bar.
  QPushButton* AddButton(const QString& AName, const QString& ACaption);
  // Tab goes through the work area's controls in the order they were made,
  // then to the buttons; a page calls it once its controls exist.
  void OrderTabs();
};
