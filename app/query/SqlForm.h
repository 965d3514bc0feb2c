#pragma once
// The query window ("Query"): SQL typed against one database side, run as
// one query (a text that starts with "select" or "pragma") or as a script,
// showing the rows in the result grid or the rows changed in the info memo.
// "DEFINE name=value" lines and "&&name" references are substituted first,
// and the user is asked for the remaining "&name" macros. A script stops at
// its first failing statement, whose message the info memo shows in red;
// while it runs, the memo counts the changed rows every 1000.
//
// The window works on its own (top level or modal through RunModal) and as
// an MDI child; it reaches its side only through the factory it is given.
// Closing it closes the query; whoever shows it decides whether closing
// also frees it (an MDI child is freed on close). SQL typed and not saved
// is asked about first. A double click on a memo or byte cell shows the
// whole value in the text viewer.
//
// While a statement waits for its server the window processes its events
// (a slow statement may run as long as the server works on it): Run does
// nothing meanwhile, and closing waits until the statement has ended.

#include <QElapsedTimer>
#include <QWidget>
#include <functional>
#include <memory>

#include "platform/db/grid/DataSetModel.h"
#include "platform/db/query/UniQuery.h"
#include "platform/db/query/UniScript.h"

class QAction;
class QFileDialog;
class QFontDialog;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QSplitter;
class QStackedWidget;
class QStatusBar;
class QToolBar;
class QToolButton;
class TDBNavigator;
class TDBObjectFactory;
class TDefinedValuesParser;
class TPanDBGrid;
class TSqlEditor;
class TSqlMruList;
class TTextViewerForm;

class TSqlForm : public QWidget {
  Q_OBJECT

 public:
  explicit TSqlForm(QWidget* parent = nullptr);
  ~TSqlForm() override;

  // The side the window works on; not owned.
  void SetDBObjectFactory(TDBObjectFactory* AFactory);
  void SetSqlText(const QString& AText);
  void LoadSqlFile(const QString& AFileName);
  // Runs as the Run action does.
  void RunSql();
  // Runs the SQL hidden, then shows the window modally as a window of its
  // own centred on the screen; returns when it is closed.
  int RunModal();
  // The selected text, else the whole text.
  QString GetSqlToRun() const;
  // Asks what becomes of grid changes not posted yet (Post, Discard,
  // Cancel) before the window closes or runs again; true when it may. Post
  // answers false when a row could not be written.
  bool ResolvePendingEdits();
  // Asks whether SQL typed since the text was set, loaded or saved is to
  // be saved (Save, Discard, Cancel) before the window closes; true when
  // it may close.
  bool ResolveUnsavedText();

  int ElapsedMs = 0;
  qint64 AffectedTotal = 0;
  // The status shows the records read ("<n> record(s)", "<n>+ record(s)"
  // while more remain); off for texts the dictionary cannot count.
  bool RecordCountShown = true;
  std::unique_ptr<TDefinedValuesParser> DefinedValuesParser;
  TDBObjectFactory* DBObjectFactory = nullptr;
  std::unique_ptr<TSqlMruList> SqlMruList;
  TTextViewerForm* TextViewer;
  // Shows a message to the user (a message box unless replaced).
  std::function<void(const QString& text)> ShowMessage;

  QToolBar* tlbTools;
  QToolButton* tbLoad;
  QToolButton* tbSave;
  QToolButton* tbClear;
  QToolButton* tbRun;
  QToolButton* tbBreak;
  QToolButton* btnWrap;
  QAction* actClear;
  QAction* actRunSql;
  QAction* actPause;
  TSqlEditor* edtSql;
  QMenu* pmEdit;
  QSplitter* splSql;
  QStackedWidget* pnlResult;
  QWidget* pnlGrid;
  TDBNavigator* dbnvgr1;
  TPanDBGrid* SqlGrid;
  QMenu* pmGrid;
  QAction* actFont;
  QAction* actCopyGrid;
  QAction* actPasteGrid;
  QWidget* pnlInfo;
  QPlainTextEdit* memInfo;
  QStatusBar* SqlStatusBar;
  QLabel* SqlStatusPanel;
  QFontDialog* GridFontDialog;
  QFileDialog* SqlOpenDialog;
  QFileDialog* SqlSaveDialog;

  TUniQuery qrySql;
  TUniScript scrSql;

 signals:
  void Closed();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildForm();
  void UpdateQueryRecCount();
  void ShowRecordCount();
  // The side's connection, lost or no longer answering, is opened again
  // before a run or a post; false with the failure when it cannot be.
  bool ReopenSide(QString& AError);
  // A post or a read of the grid's rows failed: said in red, the grid kept.
  void ShowGridFailure(const QString& AMessage);
  // Writes the grid's pending changes; false, with the changes kept, when
  // any could not be written.
  bool PostEdits();
  void DoRunSql();
  void ApplyDefinedValues();
  void RunAsQuery(const QString& AText);
  void ShowGrid();
  void ShowInfo();
  void SetInfoColor(const QColor& AColor);
  void AddInfoLine(const QString& ALine);
  void DeleteFirstInfoLine();
  void DataSetOpened();
  bool ResolveUpdateTarget(TDataSetModel::TUpdateTarget& ATarget, QString& AReason);
  // A memo cell opens in the text viewer, a byte value there in hexadecimal.
  void GridCellDoubleClicked(const QModelIndex& AIndex);
  void CopyGrid();
  void PasteGrid();
  void LoadClicked();
  void SaveClicked();
  // The save dialog, the file written; false when nothing was saved.
  bool SaveSqlFile();
  void ScriptError(const Exception& AError, TErrorAction& AAction);
  void ScriptAfterExecute(qint64 ARowsAffected, bool AGaveRows);
  QString SecondsText(qint64 AMs) const;

  QString FSecondsText;      // of the last run that gave rows
  QString FShownCount;       // the record part of the status shown
  bool FRunning = false;       // a run is under way
  bool FCloseWhenDone = false;  // closing was asked for during the run
};

// Makes the modal query window on the target side the window in which a
// destination page shows what a run wrote.
void InstallSqlFormAsResultWindow();
