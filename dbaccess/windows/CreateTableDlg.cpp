#include "dbaccess/windows/CreateTableDlg.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "dbaccess/logon/LogonPrompts.h"
#include "dbaccess/schema/TableCreator.h"
#include "dbaccess/schema/TableInfo.h"
#include "dbaccess/side/DBDictionary.h"
#include "dbaccess/windows/SqlMessageForm.h"
#include "foundation/DataStructUtil.h"
#include "platform/runtime/SysUtils.h"
#include "platform/widgets/FormPosition.h"
#include "platform/widgets/Grid.h"
#include "platform/widgets/GridEditors.h"
#include "platform/widgets/SqlEditor.h"

namespace {

QString TrimmedCell(const QTableWidget* AGrid, int ACol, int ARow) {
  return Trim(Grid::CellText(AGrid, ACol, ARow));
}

}  // namespace

TCreateTableDlg::TCreateTableDlg(QWidget* AOwner) : QDialog(AOwner) {
  setObjectName(QStringLiteral("CreateTableDlg"));
  setWindowTitle(QStringLiteral("Create Table"));
  resize(644, 388);
  PlaceOverOpener(this);
  ShowMessage = ShowInMessageBox;
  ShowMessageForm = [](TSqlMessageForm& AForm) { AForm.exec(); };
  CreateControls();
  FormCreate();
}

TCreateTableDlg::~TCreateTableDlg() = default;

QWidget* TCreateTableDlg::CreateGridPage(const QString& AName, QToolButton*& AInsert, QToolButton*& ADelete,
                                         QTableWidget*& AGrid, const QStringList& AHeaders) {
  auto* page = new QWidget;
  page->setObjectName(AName);
  const bool columns = AName == QLatin1String("tsColumns");
  AInsert = new QToolButton(page);
  AInsert->setObjectName(columns ? QStringLiteral("btnInsertColumn") : QStringLiteral("btnInsertIndex"));
  AInsert->setText(QStringLiteral("+"));
  AInsert->setToolTip(QStringLiteral("Insert Column"));
  // A screen reader reads the sign as nothing; the name says what it does.
  AInsert->setAccessibleName(columns ? QStringLiteral("Insert Column") : QStringLiteral("Insert Index"));
  AInsert->setAutoRaise(true);
  ADelete = new QToolButton(page);
  ADelete->setObjectName(columns ? QStringLiteral("btnDeleteColumn") : QStringLiteral("btnDeleteIndex"));
  ADelete->setText(QString(QChar(0x2212)));
  ADelete->setToolTip(QStringLiteral("Delete Column"));
  ADelete->setAccessibleName(columns ? QStringLiteral("Delete Column") : QStringLiteral("Delete Index"));
  ADelete->setAutoRaise(true);
  AGrid = new QTableWidget(0, int(AHeaders.size()), page);
  AGrid->setObjectName(columns ? QStringLiteral("grdColumns") : QStringLiteral("grdIndexes"));
  AGrid->setAccessibleName(columns ? QStringLiteral("Columns") : QStringLiteral("Indexes"));
  AGrid->setHorizontalHeaderLabels(AHeaders);
  AGrid->setShowGrid(true);
  AGrid->horizontalHeader()->setVisible(true);
  AGrid->verticalHeader()->setVisible(true);  // the row indicator
  AGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  AGrid->setSelectionBehavior(QAbstractItemView::SelectItems);
  // Typing into a cell edits it, as in a spreadsheet.
  AGrid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                         QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
  TGridEditors::Install(AGrid);
  Grid::LeaveByTab(AGrid);
  QTableWidget* grid = AGrid;
  connect(AGrid, &QTableWidget::itemChanged, this,
          [this, grid](QTableWidgetItem* item) { grdColumnsAfterEdit(grid, item->column(), item->row()); });

  auto* buttons = new QHBoxLayout;
  buttons->setContentsMargins(0, 0, 0, 0);
  buttons->addWidget(AInsert);
  buttons->addWidget(ADelete);
  buttons->addStretch();
  auto* layout = new QVBoxLayout(page);
  layout->addLayout(buttons);
  layout->addWidget(AGrid, 1);
  return page;
}

void TCreateTableDlg::CreateControls() {
  pnlDesign = new QWidget(this);
  pnlDesign->setObjectName(QStringLiteral("pnlDesign"));
  lblSchema = new QLabel(QStringLiteral("Schema"), pnlDesign);
  lblSchema->setObjectName(QStringLiteral("lblSchema"));
  cbbSchema = new QComboBox(pnlDesign);
  cbbSchema->setObjectName(QStringLiteral("cbbSchema"));
  cbbSchema->setEditable(false);
  lbl1 = new QLabel(QStringLiteral("Table Name"), pnlDesign);
  lbl1->setObjectName(QStringLiteral("lbl1"));
  edtTableName = new QLineEdit(pnlDesign);
  edtTableName->setObjectName(QStringLiteral("edtTableName"));
  lblSchema->setBuddy(cbbSchema);
  lbl1->setBuddy(edtTableName);
  pcTable = new QTabWidget(pnlDesign);
  pcTable->setObjectName(QStringLiteral("pcTable"));
  tsColumns = CreateGridPage(QStringLiteral("tsColumns"), btnInsertColumn, btnDeleteColumn, grdColumns,
                             {"Field Name", "Data Type", "Default ", "Not Null", "Primary Key", "Auto Increament"});
  tsIndexes = CreateGridPage(QStringLiteral("tsIndexes"), btnInsertIndex, btnDeleteIndex, grdIndexes,
                             {"Index Name", "Columns", "Index Type"});
  pcTable->addTab(tsColumns, QStringLiteral("Columns"));
  pcTable->addTab(tsIndexes, QStringLiteral("Indexes"));
  for (const int col : {clmNotNull, clmPK, clmAutoInc})
    Grid::SetColumnKind(grdColumns, col, Grid::TColumnKind::CheckBox);
  Grid::SetColumnKind(grdIndexes, clmIndexType, Grid::TColumnKind::List);
  Grid::SetColumnItems(grdIndexes, clmIndexType, {IndexTypeUnique, IndexTypeNonUnique});
  // Every header stays readable in the dialog's width: the boxes take what
  // their captions need, the other columns share the rest.
  grdColumns->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  for (const int col : {clmNotNull, clmPK, clmAutoInc})
    grdColumns->horizontalHeader()->setSectionResizeMode(col, QHeaderView::ResizeToContents);
  grdIndexes->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  connect(btnInsertColumn, &QToolButton::clicked, this, &TCreateTableDlg::btnInsertColumnClick);
  connect(btnDeleteColumn, &QToolButton::clicked, this, &TCreateTableDlg::btnDeleteColumnClick);
  connect(btnInsertIndex, &QToolButton::clicked, this, &TCreateTableDlg::btnInsertIndexClick);
  connect(btnDeleteIndex, &QToolButton::clicked, this, &TCreateTableDlg::btnDeleteIndexClick);

  auto* names = new QHBoxLayout;
  names->addWidget(lblSchema);
  names->addWidget(cbbSchema, 1);
  names->addSpacing(12);
  names->addWidget(lbl1);
  names->addWidget(edtTableName, 2);
  auto* design = new QVBoxLayout(pnlDesign);
  design->setContentsMargins(0, 0, 0, 0);
  design->addLayout(names);
  design->addWidget(pcTable, 1);

  pnlSql = new QWidget(this);
  pnlSql->setObjectName(QStringLiteral("pnlSql"));
  synSql = new TSqlEditor(pnlSql);
  synSql->setObjectName(QStringLiteral("synSql"));
  synSql->setReadOnly(true);
  synSql->setAccessibleName(QStringLiteral("SQL"));
  auto* sql = new QVBoxLayout(pnlSql);
  sql->setContentsMargins(0, 0, 0, 0);
  sql->addWidget(synSql);
  pnlSql->hide();

  btnChangeView = new QToolButton(this);
  btnChangeView->setObjectName(QStringLiteral("btnChangeView"));
  btnChangeView->setText(QStringLiteral("View Form"));
  btnChangeView->setPopupMode(QToolButton::MenuButtonPopup);
  pmChangeView = new QMenu(btnChangeView);
  pmChangeView->setObjectName(QStringLiteral("pmChangeView"));
  pmiViewSQL = pmChangeView->addAction(QStringLiteral("View SQL"));
  pmiViewSQL->setObjectName(QStringLiteral("pmiViewSQL"));
  pmiViewForm = pmChangeView->addAction(QStringLiteral("View Form"));
  pmiViewForm->setObjectName(QStringLiteral("pmiViewForm"));
  btnChangeView->setMenu(pmChangeView);
  connect(pmiViewSQL, &QAction::triggered, this, &TCreateTableDlg::pmiViewSQLClick);
  connect(pmiViewForm, &QAction::triggered, this, &TCreateTableDlg::pmiViewFormClick);
  OKBtn = new QPushButton(QStringLiteral("OK"), this);
  OKBtn->setObjectName(QStringLiteral("OKBtn"));
  OKBtn->setDefault(true);
  CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
  CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
  connect(OKBtn, &QPushButton::clicked, this, &TCreateTableDlg::OKBtnClick);
  connect(CancelBtn, &QPushButton::clicked, this, &TCreateTableDlg::CancelBtnClick);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(btnChangeView);
  buttons->addStretch();
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pnlDesign, 1);
  layout->addWidget(pnlSql, 1);
  layout->addLayout(buttons);
}

void TCreateTableDlg::FormCreate() {
  MessageForm = new TSqlMessageForm(this);
  MessageForm->setObjectName(QStringLiteral("MessageForm"));
  SwitchPages();
}

void TCreateTableDlg::SwitchPages() {
  pcTable->setCurrentWidget(tsIndexes);
  pcTable->setCurrentWidget(tsColumns);
}

void TCreateTableDlg::SetReadOnly() {
  ReadOnly = true;
  for (QToolButton* button : {btnInsertColumn, btnDeleteColumn, btnInsertIndex, btnDeleteIndex}) button->hide();
}

void TCreateTableDlg::SetTableCreator(TTableCreator* ACreator) {
  TableCreator = ACreator;
  Grid::SetColumnItems(grdColumns, clmDataType, ACreator->FieldTypes.Items());
  grdColumns->setColumnHidden(clmAutoInc, !ACreator->SupportsAutoIncrement());
  grdColumns->setColumnHidden(clmDefaultValue, !ACreator->SupportsDefaultValue());
  grdColumns->setColumnHidden(clmNotNull, !ACreator->SupportsNotNull());
  pcTable->setTabVisible(pcTable->indexOf(tsIndexes), ACreator->SupportsIndexes());
}

void TCreateTableDlg::SetDBDictionary(TDBDictionary* ADictionary) {
  const bool schemas = ADictionary && ADictionary->SupportsSchema();
  lblSchema->setVisible(schemas);
  cbbSchema->setVisible(schemas);
  if (!schemas) return;
  cbbSchema->clear();
  cbbSchema->addItems(ADictionary->GetSchemas().Items());
  SetSchema(!ADictionary->SelectedSchema.isEmpty() ? ADictionary->SelectedSchema : ADictionary->GetDefaultSchema());
}

void TCreateTableDlg::SetSchema(const QString& AName) {
  cbbSchema->setCurrentIndex(cbbSchema->findText(AName, Qt::MatchExactly));
}

void TCreateTableDlg::SetTableName(const QString& AName) {
  // An existing table is shown as it is named; the rules are for new ones.
  edtTableName->setText(ReadOnly ? AName : TableCreator->NormalizeTableName(AName));
}

QString TCreateTableDlg::GetTableName() const {
  return edtTableName->text();
}

void TCreateTableDlg::SetFieldTypes(TStringList* AList) {
  FieldTypes = AList;
}

void TCreateTableDlg::InitColumnRow(int ARow) {
  for (const int col : {clmFieldName, clmDataType, clmDefaultValue}) Grid::SetCellText(grdColumns, col, ARow, QString(""));
  for (const int col : {clmNotNull, clmPK, clmAutoInc}) Grid::SetCellChecked(grdColumns, col, ARow, false);
}

QString TCreateTableDlg::DistinctFieldName(const QString& AName, TStringList& AUsed) const {
  if (ReadOnly) return AName;
  QString name = TableCreator->NormalizeFieldName(AName);
  const int limit = TableCreator->GetMaxFieldNameLength();
  while (AUsed.IndexOf(name) >= 0) name = NextNumberedName(name, limit, 4);
  AUsed.Add(name);
  return name;
}

void TCreateTableDlg::LoadFromFieldTypes() {
  const QSignalBlocker columnsQuiet(grdColumns);
  const QSignalBlocker indexesQuiet(grdIndexes);
  grdColumns->setRowCount(0);
  grdIndexes->setRowCount(0);
  if (FieldTypes == nullptr || FieldTypes->IsEmpty()) return;
  grdColumns->setRowCount(FieldTypes->Count());
  TStringList used;
  for (int i = 0; i < FieldTypes->Count(); ++i) {
    InitColumnRow(i);
    Grid::SetCellText(grdColumns, clmFieldName, i, DistinctFieldName(FieldTypes->Names(i), used));
    const QString type = FieldTypes->ValueFromIndex(i);
    Grid::SetCellText(grdColumns, clmDataType, i, type.isEmpty() ? TableCreator->DefaultFieldType : type);
  }
  SwitchPages();
}

void TCreateTableDlg::LoadFromTableInfo(const TTableInfo& ATableInfo) {
  SetSchema(ATableInfo.Schema);
  SetTableName(ATableInfo.TableName);
  const QSignalBlocker columnsQuiet(grdColumns);
  const QSignalBlocker indexesQuiet(grdIndexes);
  grdColumns->setRowCount(0);
  grdIndexes->setRowCount(0);
  if (ATableInfo.FieldNames.IsEmpty()) return;
  grdColumns->setRowCount(ATableInfo.FieldNames.Count());
  TStringList used;
  for (int i = 0; i < ATableInfo.FieldNames.Count(); ++i) {
    const QString& column = ATableInfo.FieldNames.Strings(i);
    InitColumnRow(i);
    Grid::SetCellText(grdColumns, clmFieldName, i, DistinctFieldName(column, used));
    const QString type = ATableInfo.FieldTypes.Values(column);
    Grid::SetCellText(grdColumns, clmDataType, i, type.isEmpty() ? TableCreator->DefaultFieldType : type);
    Grid::SetCellText(grdColumns, clmDefaultValue, i, ATableInfo.DefaultValues.Values(column));
    Grid::SetCellChecked(grdColumns, clmNotNull, i, ReadFlag(ATableInfo.NotNullFields, column));
    Grid::SetCellChecked(grdColumns, clmPK, i, ReadFlag(ATableInfo.PrimaryKeyFields, column));
    Grid::SetCellChecked(grdColumns, clmAutoInc, i, ReadFlag(ATableInfo.AutoIncrementFields, column));
  }
  grdIndexes->setRowCount(ATableInfo.IndexFields.Count());
  const QStringList indexTypes = Grid::ColumnItems(grdIndexes, clmIndexType);
  for (int i = 0; i < ATableInfo.IndexFields.Count(); ++i) {
    const QString index = ATableInfo.IndexFields.Names(i);
    Grid::SetCellText(grdIndexes, clmIndexName, i, index);
    const QString columns = ATableInfo.IndexFields.ValueFromIndex(i);
    Grid::SetCellText(grdIndexes, clmColumns, i, ReadOnly ? columns : TableCreator->NormalizeName(columns));
    Grid::SetListCellIndex(grdIndexes, clmIndexType, i, int(indexTypes.indexOf(ATableInfo.IndexTypes.Values(index))));
  }
  SwitchPages();
}

bool TCreateTableDlg::Refuse(QTableWidget* AGrid, int ARow, int ACol, const QString& AMessage) {
  pcTable->setCurrentWidget(AGrid == grdColumns ? tsColumns : tsIndexes);
  AGrid->setCurrentCell(ARow, ACol);
  AGrid->setFocus();
  ShowMessage(AMessage);
  return false;
}

bool TCreateTableDlg::CheckInput() {
  const QString tableName = Trim(edtTableName->text());
  QString problem = tableName.isEmpty() ? QStringLiteral("Please input Table Name") : TableCreator->CheckTableName(tableName);
  if (!problem.isEmpty()) {
    edtTableName->setFocus();
    ShowMessage(problem);
    return false;
  }
  if (grdColumns->rowCount() == 0) {
    pcTable->setCurrentWidget(tsColumns);
    grdColumns->setFocus();
    ShowMessage(QStringLiteral("No Field, Please add"));
    return false;
  }
  for (int i = 0; i < grdColumns->rowCount(); ++i) {
    const QString row = QString::number(i + 1);
    const QString name = TrimmedCell(grdColumns, clmFieldName, i);
    if (name.isEmpty()) return Refuse(grdColumns, i, clmFieldName, "Please input Field Name, Row: " + row);
    problem = TableCreator->CheckFieldName(name);
    if (!problem.isEmpty()) return Refuse(grdColumns, i, clmFieldName, problem + " Row: " + row);
    const QString type = TrimmedCell(grdColumns, clmDataType, i);
    if (type.isEmpty()) return Refuse(grdColumns, i, clmDataType, "Please select Data Type, Row: " + row);
    if (TableCreator->NoKeyFieldTypes.IndexOf(type) >= 0 && Grid::CellChecked(grdColumns, clmPK, i))
      return Refuse(grdColumns, i, clmPK, "can not set primary key to data type " + type);
    for (int j = 0; j < i; ++j)
      if (TrimmedCell(grdColumns, clmFieldName, j) == name)
        return Refuse(grdColumns, i, clmFieldName,
                      "Duplicate column name \"" + name + "\" at row " + QString::number(j + 1) + " and row " + row);
  }
  for (int i = 0; i < grdIndexes->rowCount(); ++i) {
    const QString row = QString::number(i + 1);
    const QString name = TrimmedCell(grdIndexes, clmIndexName, i);
    if (name.isEmpty()) return Refuse(grdIndexes, i, clmIndexName, "Please input Index Name, Row: " + row);
    problem = TableCreator->CheckIndexName(name);
    if (!problem.isEmpty()) return Refuse(grdIndexes, i, clmIndexName, problem + " Row: " + row);
    if (TrimmedCell(grdIndexes, clmColumns, i).isEmpty())
      return Refuse(grdIndexes, i, clmColumns, "Please input Columns, Row: " + row);
    for (int j = 0; j < i; ++j)
      if (TrimmedCell(grdIndexes, clmIndexName, j) == name)
        return Refuse(grdIndexes, i, clmIndexName,
                      "Duplicate index name \"" + name + "\" at row " + QString::number(j + 1) + " and row " + row);
  }
  return true;
}

void TCreateTableDlg::GridsToTableInfo(TTableInfo& ATableInfo) const {
  ATableInfo.Schema = cbbSchema->currentText();
  ATableInfo.TableName = Trim(edtTableName->text());
  for (int i = 0; i < grdColumns->rowCount(); ++i) {
    const QString name = TrimmedCell(grdColumns, clmFieldName, i);
    ATableInfo.FieldNames.Add(name);
    ATableInfo.FieldTypes.SetValue(name, TrimmedCell(grdColumns, clmDataType, i));
    ATableInfo.NotNullFields.SetValue(name, FlagText(Grid::CellChecked(grdColumns, clmNotNull, i)));
    ATableInfo.PrimaryKeyFields.SetValue(name, FlagText(Grid::CellChecked(grdColumns, clmPK, i)));
    ATableInfo.AutoIncrementFields.SetValue(name, FlagText(Grid::CellChecked(grdColumns, clmAutoInc, i)));
    ATableInfo.DefaultValues.SetValue(name, TrimmedCell(grdColumns, clmDefaultValue, i));
  }
  for (int i = 0; i < grdIndexes->rowCount(); ++i) {
    const QString name = TrimmedCell(grdIndexes, clmIndexName, i);
    ATableInfo.IndexFields.SetValue(name, TrimmedCell(grdIndexes, clmColumns, i));
    ATableInfo.IndexTypes.SetValue(
        name, TrimmedCell(grdIndexes, clmIndexType, i) == IndexTypeUnique ? IndexTypeUnique : IndexTypeNonUnique);
  }
}

void TCreateTableDlg::ViewSql() {
  TTableInfo info;
  GridsToTableInfo(info);
  const TLentTableInfo lent(*TableCreator, info);
  TableCreator->BuildSql();
  synSql->setPlainText(TableCreator->GetSqlText());
}

bool TCreateTableDlg::CreateTable() {
  TTableInfo info;
  GridsToTableInfo(info);
  bool created = false;
  {
    const TLentTableInfo lent(*TableCreator, info);
    created = TableCreator->CreateTable();
  }
  MessageForm->SetMessage(created ? QStringLiteral("Table created.") : QStringLiteral("Table create failed."), false);
  MessageForm->SetSql(TableCreator->GetSqlText());
  ShowMessageForm(*MessageForm);
  return created;
}

void TCreateTableDlg::OKBtnClick() {
  if (ReadOnly) {
    accept();
    return;
  }
  Created = false;
  if (!CheckInput()) return;
  Created = CreateTable();
  if (Created) accept();
}

void TCreateTableDlg::CancelBtnClick() {
  reject();
}

void TCreateTableDlg::reject() {
  Created = false;
  QDialog::reject();
}

void TCreateTableDlg::pmiViewSQLClick() {
  btnChangeView->setText(QStringLiteral("View SQL"));
  pnlDesign->hide();
  pnlSql->show();
  ViewSql();
}

void TCreateTableDlg::pmiViewFormClick() {
  btnChangeView->setText(QStringLiteral("View Form"));
  pnlDesign->show();
  pnlSql->hide();
}

void TCreateTableDlg::grdColumnsAfterEdit(QTableWidget* ASender, int ACol, int ARow) {
  if (ASender != grdColumns || ACol != clmNotNull || Grid::CellChecked(grdColumns, clmNotNull, ARow)) return;
  Grid::SetCellChecked(grdColumns, clmPK, ARow, false);
  Grid::SetCellChecked(grdColumns, clmAutoInc, ARow, false);
}

void TCreateTableDlg::InsertRow(QTableWidget* AGrid) {
  if (AGrid->currentRow() >= AGrid->rowCount()) AGrid->setCurrentCell(AGrid->rowCount() - 1, 0);
  const int row = AGrid->rowCount() == 0 || AGrid->currentRow() < 0 ? 0 : AGrid->currentRow() + 1;
  {
    const QSignalBlocker quiet(AGrid);
    AGrid->insertRow(row);
    if (AGrid == grdColumns) InitColumnRow(row);
  }
  AGrid->setCurrentCell(row, 0);
}

void TCreateTableDlg::DeleteRow(QTableWidget* AGrid, const QString& ANoSelectionMessage) {
  if (AGrid->rowCount() == 0) return;
  if (AGrid->currentRow() >= AGrid->rowCount()) AGrid->setCurrentCell(AGrid->rowCount() - 1, 0);
  if (AGrid->currentRow() < 0) {
    ShowMessage(ANoSelectionMessage);
    return;
  }
  AGrid->removeRow(AGrid->currentRow());
}

void TCreateTableDlg::btnInsertColumnClick() {
  InsertRow(grdColumns);
}

void TCreateTableDlg::btnInsertIndexClick() {
  InsertRow(grdIndexes);
}

void TCreateTableDlg::btnDeleteColumnClick() {
  DeleteRow(grdColumns, QStringLiteral("Please select the COLUMN you want to delete."));
}

void TCreateTableDlg::btnDeleteIndexClick() {
  DeleteRow(grdIndexes, QStringLiteral("Please select the INDEX you want to delete."));
}
