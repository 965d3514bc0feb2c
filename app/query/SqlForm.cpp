#include "app/query/SqlForm.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyle>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/dialogs/TextViewerForm.h"
#include "app/query/DefinedValuesParser.h"
#include "app/query/PanDBGrid.h"
#include "app/query/SqlMruList.h"
#include "dbaccess/dialect/DBHelper.h"
#include "dbaccess/dialect/DBUtil.h"
#include "dbaccess/schema/TableInfo.h"
#include "dbaccess/side/DBDictionary.h"
#include "dbaccess/side/DBLogon.h"
#include "dbaccess/side/DBObjectFactory.h"
#include "foundation/DBGlobalStore.h"
#include "foundation/Log.h"
#include "foundation/Logger.h"
#include "foundation/StringUtil.h"
#include "platform/db/dataset/Field.h"
#include "platform/db/engine/ServerWait.h"
#include "platform/runtime/SysUtils.h"
#include "platform/runtime/TextFile.h"
#include "platform/widgets/FormPosition.h"
#include "platform/widgets/SqlEditor.h"
#include "platform/widgets/WaitCursor.h"
#include "wizard/framework/ResultWindow.h"

namespace {

// Rows read at a time: the first block gives the count of most results at
// once, and one round trip of a server cursor brings a whole block.
constexpr int GridFetchRows = 500;
const QString SqlFilter = QStringLiteral("Sql file (*.sql)");

QFileDialog* NewSqlFileDialog(QWidget* AParent, QFileDialog::AcceptMode AMode) {
  auto* dialog = new QFileDialog(AParent);
  dialog->setOption(QFileDialog::DontUseNativeDialog);
  dialog->setAcceptMode(AMode);
  dialog->setFileMode(AMode == QFileDialog::AcceptSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dialog->setNameFilter(SqlFilter);
  dialog->setDefaultSuffix("sql");
  return dialog;
}

QToolButton* NewToolButton(QToolBar* ABar, const QString& AName, const QString& AText, const QString& AHint,
                           QStyle::StandardPixmap AIcon) {
  auto* button = new QToolButton(ABar);
  button->setObjectName(AName);
  button->setText(AText);
  button->setToolTip(AHint);
  button->setAccessibleName(AText);
  button->setIcon(ABar->style()->standardIcon(AIcon));
  button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  ABar->addWidget(button);
  return button;
}

QAction* NewAction(QWidget* AOwner, const QString& AName, const QString& AText, const QString& AHint) {
  auto* action = new QAction(AText, AOwner);
  action->setObjectName(AName);
  action->setToolTip(AHint);
  action->setStatusTip(AHint);
  return action;
}

}  // namespace

TSqlForm::TSqlForm(QWidget* parent) : QWidget(parent) {
  setObjectName("SqlForm");
  setWindowTitle("Query");
  BuildForm();
  DefinedValuesParser = std::make_unique<TDefinedValuesParser>(scrSql);
  DefinedValuesParser->PromptParent = this;
  SqlMruList = std::make_unique<TSqlMruList>();
  TextViewer = new TTextViewerForm(this);
  ShowMessage = [this](const QString& AText) { QMessageBox::information(this, windowTitle(), AText); };

  // The count comes from the rows read: the statement runs once.
  qrySql.SetQueryRecCount(false);
  // A result left open in the grid must not hold or lose the side's
  // connection, which the trees and the wizards share.
  qrySql.SetServerCursor(true);
  qrySql.SetFetchRows(GridFetchRows);
  // Nor does a lost connection take the rows shown, and the edits on them,
  // out of the grid: they stay to be posted once it is back.
  qrySql.SetKeepRowsWhenCut(true);
  scrSql.SetDataSet(&qrySql);
  scrSql.OnError = [this](const Exception& AError, const QString&, TErrorAction& AAction) {
    ScriptError(AError, AAction);
  };
  scrSql.AfterExecute = [this](const QString&, qint64 ARows, bool AGaveRows) { ScriptAfterExecute(ARows, AGaveRows); };
  SqlGrid->SetDataSet(&qrySql);
  // Rows read later (scrolling, Last) bring the count up to date.
  connect(&SqlGrid->Model(), &QAbstractItemModel::rowsInserted, this, &TSqlForm::ShowRecordCount);
  SqlGrid->Model().OnUpdateError = [this](const QString& AMessage) { ShowGridFailure(AMessage); };
}

TSqlForm::~TSqlForm() {
  SqlGrid->SetDataSet(nullptr);
}

void TSqlForm::BuildForm() {
  resize(900, 640);
  actClear = NewAction(this, "actClear", "Clear", "Clear Text");
  actRunSql = NewAction(this, "actRunSql", "Run", "Execute");
  actRunSql->setShortcuts({QKeySequence(Qt::Key_F8), QKeySequence(Qt::Key_F5)});
  actRunSql->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  actPause = NewAction(this, "actPause", "Stop Execute", "Stop Fetch");
  actPause->setEnabled(false);
  addAction(actRunSql);

  tlbTools = new QToolBar(this);
  tlbTools->setObjectName("tlbTools");
  tlbTools->setOrientation(Qt::Vertical);
  tbLoad = NewToolButton(tlbTools, "tbLoad", "Open", "Open Sql File", QStyle::SP_DialogOpenButton);
  tbSave = NewToolButton(tlbTools, "tbSave", "Save", "Save Sql", QStyle::SP_DialogSaveButton);
  tbClear = NewToolButton(tlbTools, "tbClear", "", "", QStyle::SP_DialogResetButton);
  tbClear->setDefaultAction(actClear);
  tbRun = NewToolButton(tlbTools, "tbRun", "", "", QStyle::SP_MediaPlay);
  tbRun->setDefaultAction(actRunSql);
  tbBreak = NewToolButton(tlbTools, "tbBreak", "", "", QStyle::SP_MediaStop);
  tbBreak->setDefaultAction(actPause);
  btnWrap = NewToolButton(tlbTools, "btnWrap", "Wrap", "Word Wrap", QStyle::SP_ArrowRight);
  btnWrap->setCheckable(true);
  actClear->setIcon(style()->standardIcon(QStyle::SP_DialogResetButton));
  actRunSql->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
  actPause->setIcon(style()->standardIcon(QStyle::SP_MediaStop));

  edtSql = new TSqlEditor(this);
  edtSql->setObjectName("edtSql");
  edtSql->setAccessibleName("SQL");
  edtSql->setLineWrapMode(QPlainTextEdit::NoWrap);
  pmEdit = new QMenu(edtSql);
  pmEdit->setObjectName("pmEdit");
  const struct {
    const char* Text;
    QKeySequence::StandardKey Key;
    void (QPlainTextEdit::*Slot)();
  } editActions[] = {{"Cut", QKeySequence::Cut, &QPlainTextEdit::cut},
                     {"Copy", QKeySequence::Copy, &QPlainTextEdit::copy},
                     {"Paste", QKeySequence::Paste, &QPlainTextEdit::paste},
                     {"Undo", QKeySequence::Undo, &QPlainTextEdit::undo},
                     {"Select All", QKeySequence::SelectAll, &QPlainTextEdit::selectAll}};
  for (const auto& item : editActions) {
    QAction* action = pmEdit->addAction(item.Text, edtSql, item.Slot);
    // The editor handles the keys itself; the menu only shows them.
    action->setShortcut(item.Key);
    action->setShortcutContext(Qt::WidgetShortcut);
  }
  edtSql->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(edtSql, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& APos) { pmEdit->popup(edtSql->mapToGlobal(APos)); });

  pnlGrid = new QWidget(this);
  pnlGrid->setObjectName("pnlGrid");
  dbnvgr1 = new TDBNavigator(pnlGrid);
  SqlGrid = new TPanDBGrid(pnlGrid);
  SqlGrid->setObjectName("SqlGrid");
  SqlGrid->setAccessibleName("Result");
  dbnvgr1->SetGrid(SqlGrid);
  auto* gridLayout = new QVBoxLayout(pnlGrid);
  gridLayout->setContentsMargins(0, 0, 0, 0);
  gridLayout->setSpacing(0);
  gridLayout->addWidget(dbnvgr1);
  gridLayout->addWidget(SqlGrid, 1);
  pmGrid = new QMenu(SqlGrid);
  pmGrid->setObjectName("pmGrid");
  actFont = NewAction(this, "actFont", "Font", "Font");
  actCopyGrid = NewAction(this, "actCopyGrid", "Copy", "Copy From Grid");
  actPasteGrid = NewAction(this, "actPasteGrid", "Paste", "Paste To Grid");
  pmGrid->addActions({actFont, actCopyGrid, actPasteGrid});
  SqlGrid->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(SqlGrid, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& APos) { pmGrid->popup(SqlGrid->viewport()->mapToGlobal(APos)); });

  pnlInfo = new QWidget(this);
  pnlInfo->setObjectName("pnlInfo");
  memInfo = new QPlainTextEdit(pnlInfo);
  memInfo->setObjectName("memInfo");
  memInfo->setAccessibleName("Information");
  memInfo->setReadOnly(true);
  memInfo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  auto* infoLayout = new QVBoxLayout(pnlInfo);
  infoLayout->setContentsMargins(0, 0, 0, 0);
  infoLayout->addWidget(memInfo);

  pnlResult = new QStackedWidget(this);
  pnlResult->setObjectName("pnlResult");
  pnlResult->addWidget(pnlGrid);
  pnlResult->addWidget(pnlInfo);
  pnlResult->setCurrentWidget(pnlInfo);

  splSql = new QSplitter(Qt::Vertical, this);
  splSql->setObjectName("splSql");
  splSql->addWidget(edtSql);
  splSql->addWidget(pnlResult);
  splSql->setStretchFactor(0, 2);
  splSql->setStretchFactor(1, 3);
  splSql->setChildrenCollapsible(false);

  SqlStatusBar = new QStatusBar(this);
  SqlStatusBar->setObjectName("SqlStatusBar");
  SqlStatusBar->setSizeGripEnabled(false);
  SqlStatusPanel = new QLabel(SqlStatusBar);
  SqlStatusPanel->setObjectName("SqlStatusPanel");
  SqlStatusBar->addWidget(SqlStatusPanel, 1);

  auto* body = new QHBoxLayout;
  body->setContentsMargins(0, 0, 0, 0);
  body->setSpacing(2);
  body->addWidget(tlbTools);
  body->addWidget(splSql, 1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 0);
  layout->setSpacing(0);
  layout->addLayout(body, 1);
  layout->addWidget(SqlStatusBar);

  GridFontDialog = new QFontDialog(this);
  GridFontDialog->setObjectName("GridFontDialog");
  GridFontDialog->setOption(QFontDialog::DontUseNativeDialog);
  SqlOpenDialog = NewSqlFileDialog(this, QFileDialog::AcceptOpen);
  SqlOpenDialog->setObjectName("SqlOpenDialog");
  SqlSaveDialog = NewSqlFileDialog(this, QFileDialog::AcceptSave);
  SqlSaveDialog->setObjectName("SqlSaveDialog");

  connect(actClear, &QAction::triggered, edtSql, &QPlainTextEdit::clear);
  connect(actRunSql, &QAction::triggered, this, &TSqlForm::RunSql);
  connect(btnWrap, &QToolButton::toggled, this, [this](bool AOn) {
    edtSql->setLineWrapMode(AOn ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
  });
  connect(tbLoad, &QToolButton::clicked, this, &TSqlForm::LoadClicked);
  connect(tbSave, &QToolButton::clicked, this, &TSqlForm::SaveClicked);
  connect(actCopyGrid, &QAction::triggered, this, &TSqlForm::CopyGrid);
  connect(actPasteGrid, &QAction::triggered, this, &TSqlForm::PasteGrid);
  connect(actFont, &QAction::triggered, this, [this] {
    GridFontDialog->setCurrentFont(SqlGrid->font());
    if (GridFontDialog->exec() == QDialog::Accepted) SqlGrid->setFont(GridFontDialog->selectedFont());
  });
  connect(SqlGrid, &QAbstractItemView::doubleClicked, this, &TSqlForm::GridCellDoubleClicked);
  dbnvgr1->AfterPost = [this] {
    if (SqlGrid->Model().Editable()) PostEdits();
  };
  dbnvgr1->BeforeRefresh = [this] {
    QString error;
    if (ReopenSide(error)) return true;
    ShowGridFailure(error);
    return false;
  };
}

void TSqlForm::SetDBObjectFactory(TDBObjectFactory* AFactory) {
  DBObjectFactory = AFactory;
  qrySql.SetConnection(AFactory ? AFactory->GetConnection() : nullptr);
  scrSql.SetConnection(AFactory ? AFactory->GetConnection() : nullptr);
  qrySql.ProviderOptions().SetValue("FetchAll", "False");
}

void TSqlForm::SetSqlText(const QString& AText) {
  QString text = AText;
  if (DBObjectFactory && DBObjectFactory->GetDBType() == QLatin1String("Access") &&
      text.startsWith(QLatin1String("select * from ["))) {
    text.remove(text.indexOf('['), 1);
    const int close = int(text.indexOf(']'));
    if (close >= 0) text.remove(close, 1);
  }
  edtSql->setPlainText(text);
  edtSql->document()->setModified(false);
}

void TSqlForm::LoadSqlFile(const QString& AFileName) {
  edtSql->SetLines(TextFile::ReadLines(AFileName));
  edtSql->document()->setModified(false);
}

QString TSqlForm::GetSqlToRun() const {
  const QString selected = edtSql->textCursor().selectedText();
  if (!selected.isEmpty()) return QString(selected).replace(QChar::ParagraphSeparator, '\n');
  return edtSql->toPlainText();
}

QString TSqlForm::SecondsText(qint64 AMs) const {
  return FloatToStr(double(AMs) / 1000).replace('.', QLocale().decimalPoint());
}

void TSqlForm::SetInfoColor(const QColor& AColor) {
  QPalette palette = memInfo->palette();
  palette.setColor(QPalette::Text, AColor);
  memInfo->setPalette(palette);
}

void TSqlForm::AddInfoLine(const QString& ALine) {
  memInfo->appendPlainText(ALine);
}

void TSqlForm::DeleteFirstInfoLine() {
  QStringList lines = memInfo->toPlainText().split('\n');
  if (lines.isEmpty()) return;
  lines.removeFirst();
  memInfo->setPlainText(lines.join('\n'));
}

void TSqlForm::ShowGrid() {
  pnlResult->setCurrentWidget(pnlGrid);
}

void TSqlForm::ShowInfo() {
  pnlResult->setCurrentWidget(pnlInfo);
}

void TSqlForm::RunSql() {
  // The window stays live while a statement waits for its server, so Run
  // can be asked for again meanwhile: one statement at a time.
  if (FRunning) return;
  // A new run replaces the rows, and changes not posted with them.
  if (!ResolvePendingEdits()) return;
  FRunning = true;
  actRunSql->setEnabled(false);
  const auto ended = qScopeGuard([this] {
    FRunning = false;
    actRunSql->setEnabled(true);
    // A close asked for meanwhile comes now, once this run has returned.
    if (FCloseWhenDone) QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    FCloseWhenDone = false;
  });
  const TServerWaitScope waits([] { QCoreApplication::processEvents(); });
  ElapsedMs = 0;
  AffectedTotal = 0;
  QElapsedTimer started;
  started.start();
  FSecondsText.clear();
  FShownCount = QStringLiteral("-");
  SqlStatusPanel->setStyleSheet(QString());
  memInfo->setPlainText("Executing...");
  SetInfoColor(Qt::black);
  // The statement holds the window until it ends: say so before it starts.
  const TWaitCursor wait(*this);
  SqlStatusPanel->setText(QStringLiteral("Executing..."));
  SqlStatusPanel->repaint();
  UpdateQueryRecCount();
  if (QString error; !ReopenSide(error)) {
    SqlStatusPanel->clear();
    ShowInfo();
    memInfo->setPlainText(error);
    SetInfoColor(Qt::red);
    return;
  }
  DoRunSql();
  DeleteFirstInfoLine();
  if (qrySql.Active()) {
    ShowGrid();
    FSecondsText = SecondsText(started.elapsed()) + " second(s)";
    ShowRecordCount();
  } else {
    SqlStatusPanel->clear();
    ElapsedMs = int(started.elapsed());
    ShowInfo();
    AddInfoLine(IntToStr(AffectedTotal) + " Affected");
    AddInfoLine(SecondsText(ElapsedMs) + " seconds. ");
  }
}

void TSqlForm::UpdateQueryRecCount() {
  const TDBDictionary* dictionary = DBObjectFactory ? DBObjectFactory->GetDBDictionary() : nullptr;
  RecordCountShown = dictionary ? dictionary->CanCountRecords(GetSqlToRun()) : true;
}

void TSqlForm::ShowRecordCount() {
  if (!qrySql.Active() || FSecondsText.isEmpty()) return;
  QString count;
  // Until the last row has been read, the rows read so far are a lower bound.
  if (RecordCountShown)
    count = IntToStr(qrySql.RowsFetched()) + (qrySql.AllFetched() && !qrySql.Cut() ? QString() : QStringLiteral("+")) +
            " record(s)  ";
  // New rows typed in do not change it, nor replace a message shown since.
  if (count == FShownCount) return;
  FShownCount = count;
  SqlStatusPanel->setText(count + FSecondsText);
}

bool TSqlForm::ReopenSide(QString& AError) {
  if (!DBObjectFactory || !DBObjectFactory->GetDBLogon()) return true;
  try {
    DBObjectFactory->GetDBLogon()->ReopenIfGone();
    return true;
  } catch (const Exception& error) {
    AError = error.Message();
    return false;
  }
}

void TSqlForm::ShowGridFailure(const QString& AMessage) {
  AddInfoLine(AMessage);
  AddInfoLine(QString());
  SetInfoColor(Qt::red);
  // The grid stays in front with the rows and the edits kept, so the
  // failure is also shown where it can be seen.
  SqlStatusPanel->setStyleSheet("color: red");
  SqlStatusPanel->setText(AMessage);
}

bool TSqlForm::PostEdits() {
  if (QString error; !ReopenSide(error)) {
    ShowGridFailure("The changes are kept, not posted: " + error);
    return false;
  }
  return SqlGrid->Model().ApplyUpdates();
}

void TSqlForm::ApplyDefinedValues() {
  DefinedValuesParser->CollectDefines();
  DefinedValuesParser->ReplaceDefinedValues();
  DefinedValuesParser->RemoveDefines();
  scrSql.ClearMacros();
  for (const QString& name : scrSql.MacroNames()) scrSql.SetMacro(name, DefinedValuesParser->PromptValue(name));
}

void TSqlForm::DoRunSql() {
  scrSql.SetSQL(GetSqlToRun());
  TLog::Global().Debug(scrSql.SQL());
  TWaitCursor wait(*edtSql->viewport());
  SetInfoColor(Qt::black);
  ShowInfo();
  ApplyDefinedValues();
  const QString text = scrSql.ExpandedSQL();
  const QString start = LowerCase(Trim(text));
  qrySql.Close();
  SqlGrid->Model().DataSetChanged();
  if (!start.startsWith(QLatin1String("select")) && !start.startsWith(QLatin1String("pragma"))) {
    scrSql.Execute();
    DataSetOpened();
    return;
  }
  RunAsQuery(text);
}

void TSqlForm::RunAsQuery(const QString& AText) {
  qrySql.SetSQL(AText);
  const QString lower = LowerCase(AText);
  if (LowerCase(Trim(AText)).startsWith(QLatin1String("pragma")) || lower.contains(QLatin1String(" pivot")))
    RecordCountShown = false;
  try {
    qrySql.Open();
  } catch (const Exception& error) {
    const QString message = Trim(error.Message());
    if (message == QLatin1String("Invalid expression")) {
      qrySql.Open();
    } else {
      AddInfoLine(error.Message());
      SetInfoColor(Qt::red);
      ShowInfo();
    }
  }
  DataSetOpened();
}

void TSqlForm::DataSetOpened() {
  TDataSetModel& model = SqlGrid->Model();
  model.DataSetChanged();
  if (!qrySql.Active()) return;
  // The grid sizes its columns to the rows shown.
  SqlGrid->FitColumns();
  // Rows of one table (every column a column of it, each once) may be
  // written back; whether the table has a key is asked when an edit begins.
  QString table;
  QStringList origins;
  for (int i = 0; i < qrySql.FieldCount(); ++i) {
    const TField& field = qrySql.Fields(i);
    const QString source = field.OriginSchema() + '.' + field.OriginTable();
    if (field.OriginTable().isEmpty() || (i > 0 && source != table) ||
        origins.contains(field.OriginName(), Qt::CaseInsensitive)) {
      model.SetReadOnlyReason("the rows are not those of one table.");
      return;
    }
    table = source;
    origins.append(field.OriginName());
  }
  if (DBObjectFactory && DBObjectFactory->GetDBType() == QLatin1String("Access")) {
    model.SetReadOnlyReason("updates are not cached for this database.");
    return;
  }
  model.SetUpdateTargetResolver([this](TDataSetModel::TUpdateTarget& ATarget, QString& AReason) {
    return ResolveUpdateTarget(ATarget, AReason);
  });
}

bool TSqlForm::ResolveUpdateTarget(TDataSetModel::TUpdateTarget& ATarget, QString& AReason) {
  TDBDictionary* dictionary = DBObjectFactory ? DBObjectFactory->GetDBDictionary() : nullptr;
  if (!dictionary || !qrySql.Active() || qrySql.FieldCount() == 0) {
    AReason = "the rows are not those of one table.";
    return false;
  }
  const QString schema = dictionary->SupportsSchema() ? qrySql.Fields(0).OriginSchema() : QString();
  const QString table = qrySql.Fields(0).OriginTable();
  std::unique_ptr<TTableInfo> info;
  try {
    info = dictionary->GetTableInfo(schema, table);
  } catch (const Exception& error) {
    AReason = "the table " + table + " cannot be read: " + error.Message();
    return false;
  }
  QStringList keys;
  for (const QString& column : info->FieldNames.Items())
    if (ReadFlag(info->PrimaryKeyFields, column)) keys.append(column);
  if (keys.isEmpty()) {
    AReason = "the table " + table + " has no primary key.";
    return false;
  }
  const std::unique_ptr<TDBHelper> quoting = TDBObjectFactory::CreateDBHelper(DBObjectFactory->GetDBType());
  ATarget.Table = dictionary->GetQualifiedName(schema, table);
  for (int i = 0; i < qrySql.FieldCount(); ++i) {
    const QString origin = qrySql.Fields(i).OriginName();
    ATarget.Columns.append(quoting->QuoteName(origin));
    if (keys.contains(origin, Qt::CaseInsensitive)) ATarget.KeyColumns.append(i);
  }
  if (ATarget.KeyColumns.size() != keys.size()) {
    AReason = "the rows do not hold the whole primary key of " + table + ".";
    return false;
  }
  return true;
}

void TSqlForm::ScriptError(const Exception& AError, TErrorAction& AAction) {
  AddInfoLine(AError.Message());
  AddInfoLine(QString());
  SetInfoColor(Qt::red);
  AAction = eaAbort;
  if (scrSql.Connection()) ReopenDBFConnection(*scrSql.Connection());
}

void TSqlForm::ScriptAfterExecute(qint64 ARowsAffected, bool AGaveRows) {
  if (AGaveRows || ARowsAffected <= 0) return;
  AffectedTotal += ARowsAffected;
  if (AffectedTotal % 1000 == 0) {
    memInfo->setPlainText("Executing... " + IntToStr(AffectedTotal) + " Affected");
    QCoreApplication::processEvents();
  }
}

void TSqlForm::GridCellDoubleClicked(const QModelIndex& AIndex) {
  if (QString text; SqlGrid->WholeValue(AIndex, text)) TextViewer->ShowText(text);
}

void TSqlForm::CopyGrid() {
  TWaitCursor wait(*SqlGrid);
  SqlGrid->CopySelection();
}

void TSqlForm::PasteGrid() {
  const QModelIndex current = SqlGrid->currentIndex();
  if (current.isValid()) SqlGrid->Model().setData(current, QGuiApplication::clipboard()->text());
}

void TSqlForm::LoadClicked() {
  if (SqlOpenDialog->exec() != QDialog::Accepted || SqlOpenDialog->selectedFiles().isEmpty()) return;
  const QString file = SqlOpenDialog->selectedFiles().first();
  LoadSqlFile(file);
  SqlMruList->Add(file);
}

void TSqlForm::SaveClicked() {
  SaveSqlFile();
}

bool TSqlForm::SaveSqlFile() {
  if (edtSql->toPlainText().isEmpty()) return false;
  if (SqlSaveDialog->exec() != QDialog::Accepted || SqlSaveDialog->selectedFiles().isEmpty()) return false;
  const QString file = SqlSaveDialog->selectedFiles().first();
  TextFile::WriteLine(file, edtSql->Lines().join("\r\n"));
  edtSql->document()->setModified(false);
  SqlMruList->Add(file);
  ShowMessage("Sql File \"" + file + "\" Saved");
  return true;
}

bool TSqlForm::ResolveUnsavedText() {
  if (!edtSql->document()->isModified() || Trim(edtSql->toPlainText()).isEmpty()) return true;
  QMessageBox box(QMessageBox::Question, windowTitle(),
                  QStringLiteral("The SQL text of this window is not saved. Save it before the window closes?"),
                  QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
  box.setDefaultButton(QMessageBox::Save);
  switch (box.exec()) {
    case QMessageBox::Save:
      return SaveSqlFile();
    case QMessageBox::Discard:
      return true;
    default:
      return false;
  }
}

int TSqlForm::RunModal() {
  setParent(nullptr, Qt::Window);
  setWindowState(Qt::WindowNoState);
  hide();
  CenterOnScreen(this);
  RunSql();
  setWindowModality(Qt::ApplicationModal);
  // A window of its own closes on Escape, as a dialog does (a cell being
  // edited takes the key first).
  QAction escape(this);
  escape.setShortcut(QKeySequence::Cancel);
  escape.setShortcutContext(Qt::WindowShortcut);
  connect(&escape, &QAction::triggered, this, &QWidget::close);
  addAction(&escape);
  QEventLoop loop;
  connect(this, &TSqlForm::Closed, &loop, &QEventLoop::quit);
  show();
  loop.exec();
  removeAction(&escape);
  setWindowModality(Qt::NonModal);
  return QDialog::Rejected;
}

void TSqlForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  edtSql->setFocus();
}

bool TSqlForm::ResolvePendingEdits() {
  SqlGrid->CommitEdit();
  TDataSetModel& model = SqlGrid->Model();
  if (!model.HasPendingUpdates()) return true;
  QMessageBox box(QMessageBox::Question, windowTitle(),
                  QStringLiteral("The grid has changes that are not posted yet. Post them?"),
                  QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
  box.button(QMessageBox::Save)->setText(QStringLiteral("Post"));
  box.setDefaultButton(QMessageBox::Save);
  switch (box.exec()) {
    case QMessageBox::Save:
      return PostEdits();
    case QMessageBox::Discard:
      model.CancelUpdates();
      return true;
    default:
      return false;
  }
}

void TSqlForm::closeEvent(QCloseEvent* event) {
  // The statement under way needs the window until its answer comes.
  if (FRunning) {
    FCloseWhenDone = true;
    SqlStatusPanel->setText(QStringLiteral("The window closes when the statement has ended."));
    event->ignore();
    return;
  }
  if (!ResolvePendingEdits() || !ResolveUnsavedText()) {
    event->ignore();
    return;
  }
  SqlGrid->Model().CancelUpdates();
  qrySql.Close();
  SqlGrid->Model().DataSetChanged();
  event->accept();
  emit Closed();
}

void InstallSqlFormAsResultWindow() {
  SetShowResultWindow([](const QString& ASql) {
    TSqlForm form;
    form.SetDBObjectFactory(TargetDBObjectFactory);
    form.SetSqlText(ASql);
    form.RunModal();
  });
}
