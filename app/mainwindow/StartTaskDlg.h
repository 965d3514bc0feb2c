#pragma once
// The "Start a task" launcher: the four wizards, and the four kinds of saved
// session, each with its recent sessions in a drop-down menu. Every choice
// runs the main window's action and then closes the launcher.

#include <QDialog>
#include <functional>
#include <memory>

class QAction;
class QIcon;
class QCheckBox;
class QMenu;
class QPushButton;
class QToolButton;
class THyperLink;
class TJvMruList;
class TMainForm;

class TStartTaskDlg : public QDialog {
  Q_OBJECT

 public:
  explicit TStartTaskDlg(QWidget* AOwner = nullptr);
  ~TStartTaskDlg() override;

  THyperLink* lblWizardTable;
  THyperLink* lblWizardQuery;
  THyperLink* lblWizardAllTables;
  THyperLink* lblWizardSimilar;
  THyperLink* lblSessionTable;
  THyperLink* lblSessionQuery;
  THyperLink* lblSessionAll;
  THyperLink* lblSessionSimilar;
  QToolButton* btnTableSessions;
  QToolButton* btnQuerySessions;
  QToolButton* btnAllSessions;
  QToolButton* btnSimilarSessions;
  QMenu* pmTableSessions;
  QMenu* pmQuerySessions;
  QMenu* pmAllSessions;
  QMenu* pmSimilarSessions;
  QCheckBox* chkNotShow;
  QPushButton* btnClose;

  std::unique_ptr<TJvMruList> mlTableSessions;
  std::unique_ptr<TJvMruList> mlQuerySessions;
  std::unique_ptr<TJvMruList> mlAllSessions;
  std::unique_ptr<TJvMruList> mlSimilarSessions;

 private:
  void FormCreate();
  // The image beside a link; the image and the link run the main window's
  // action.
  QToolButton* NewLinkImage(THyperLink* ALink, const QIcon& AIcon, QAction* TMainForm::*AAction);
  // The action, then the launcher closes.
  void RunAndClose(const std::function<void()>& AAction);
  void chkNotShowClick();
};
