#include "wizard/itemmap/TableItemMapDestColumnView.h"

#include <QAbstractItemModel>
#include <QSignalBlocker>
#include <QTableWidget>

#include "dbaccess/schema/TableCreator.h"
#include "dbaccess/side/DBDictionary.h"
#include "dbaccess/side/DBObjectFactory.h"
#include "foundation/FileUtil.h"
#include "platform/runtime/SysUtils.h"
#include "platform/widgets/Grid.h"
#include "wizard/framework/SideObjects.h"
#include "wizard/framework/TableDataWindow.h"

TTableItemMapDestColumnView::TTableItemMapDestColumnView(TItemMapUIPackage& APackage)
    : TItemMapDestColumnView(APackage),
      Dictionary(RequireTargetDBObjectFactory().GetDBDictionary()),
      TableCreator(TDBObjectFactory::CreateTableCreator(RequireTargetDBObjectFactory().GetDBType())) {}

TTableItemMapDestColumnView::~TTableItemMapDestColumnView() = default;

void TTableItemMapDestColumnView::InitColumns() {
  std::weak_ptr<int> alive = FAlive;
  QObject::connect(Grid->model(), &QAbstractItemModel::rowsInserted, Grid,
                   [this, alive](const QModelIndex&, int AFirst, int ALast) {
                     if (alive.expired()) return;
                     for (int row = AFirst; row <= ALast; ++row)
                       Grid::SetCellButton(Grid, RowsColumn, row, [this](int ARow) { ShowDestTable(ARow); });
                   });
  QStringList choices = Dictionary->GetTables(Dictionary->GetDefaultSchema()).Items();
  choices.append(ToBeCreatedItem);
  SetDestChoices(choices);
  AutoMatchDestTables();
}

void TTableItemMapDestColumnView::SetDestChoices(const QStringList& AChoices) {
  // The rows keep their destinations by name, not by position.
  QStringList names;
  for (int row = 0; row < Grid->rowCount(); ++row) names.append(GetDestName(row));
  Grid::SetColumnItems(Grid, DestColumn, AChoices);
  const QSignalBlocker quiet(Grid);
  for (int row = 0; row < Grid->rowCount(); ++row)
    Grid::SetListCellIndex(Grid, DestColumn, row, names.at(row).isEmpty() ? -1 : IndexOfText(AChoices, names.at(row)));
}

QStringList TTableItemMapDestColumnView::DestChoices() const {
  return Grid::ColumnItems(Grid, DestColumn);
}

int TTableItemMapDestColumnView::MatchDestTable(const QString& AName) const {
  const QStringList choices = DestChoices();
  QStringList tries = {AName, TableCreator->NormalizeTableName(AName)};
  if (StripFileParts) {
    const QString base = ExtractFileBaseName(AName);
    tries << base << TableCreator->NormalizeTableName(base);
  }
  for (const QString& name : tries) {
    if (IsToBeCreated(name)) continue;
    const int index = IndexOfText(choices, name);
    if (index >= 0) return index;
  }
  return -1;
}

void TTableItemMapDestColumnView::AutoMatchDestTables() {
  if (Grid->rowCount() == 0 || DestChoices().isEmpty()) return;
  const QSignalBlocker quiet(Grid);
  for (int row = 0; row < Grid->rowCount(); ++row) {
    Grid::SetCellChecked(Grid, IncludeColumn, row, true);
    const int index = MatchDestTable(Grid::CellText(Grid, SourceColumn, row));
    if (index >= 0) Grid::SetListCellIndex(Grid, DestColumn, row, index);
    else ChooseDest(row, ToBeCreatedItem);
  }
}

void TTableItemMapDestColumnView::ShowItems(const TItemMapItems& AItems) {
  const QSignalBlocker quiet(Grid);
  const QStringList choices = DestChoices();
  for (int row = 0; row < Grid->rowCount(); ++row) {
    const QString source = Grid::CellText(Grid, SourceColumn, row);
    const TItemMapItem* found = nullptr;
    for (const TItemMapItem& item : AItems)
      if (SameText(item.SourceItem, source)) {
        found = &item;
        break;
      }
    if (!found) {
      Grid::SetCellChecked(Grid, IncludeColumn, row, false);
      continue;
    }
    Grid::SetCellChecked(Grid, IncludeColumn, row, found->Selected);
    QString dest = found->DestItem;
    if (IsToBeCreated(dest) && IndexOfText(choices, source) >= 0) dest = source;
    if (IndexOfText(choices, dest) < 0) dest = ToBeCreatedItem;
    ChooseDest(row, dest);
  }
}

void TTableItemMapDestColumnView::ReadItems(TItemMapItems& AItems) const {
  AItems.clear();
  for (int row = 0; row < Grid->rowCount(); ++row)
    AItems.append({Grid::CellChecked(Grid, IncludeColumn, row), Grid::CellText(Grid, SourceColumn, row), GetDestName(row)});
}

QString TTableItemMapDestColumnView::GetDestName(int ARow) const {
  return Grid::CellText(Grid, DestColumn, ARow);
}

void TTableItemMapDestColumnView::SetDestName(int ARow, const QString& AName) {
  QStringList choices = DestChoices();
  if (IndexOfText(choices, AName) < 0) {
    // Before "To Be Created", which stays last.
    const int last = IndexOfText(choices, ToBeCreatedItem);
    choices.insert(last >= 0 ? last : choices.size(), AName);
    SetDestChoices(choices);
  }
  const QSignalBlocker quiet(Grid);
  ChooseDest(ARow, AName);
}

void TTableItemMapDestColumnView::ChooseDest(int ARow, const QString& AName) {
  Grid::SetListCellIndex(Grid, DestColumn, ARow, IndexOfText(DestChoices(), AName));
}

void TTableItemMapDestColumnView::ShowDestTable(int ARow) {
  const QString dest = GetDestName(ARow);
  if (dest.isEmpty() || IsToBeCreated(dest)) return;
  ShowTableDataWindow(&RequireTargetDBObjectFactory(), Dictionary->GetSelectAllSql(QString(), dest));
}

bool TTableItemMapDestColumnView::Validate() {
  bool anyIncluded = false;
  for (int row = 0; row < Grid->rowCount(); ++row) {
    if (!Grid::CellChecked(Grid, IncludeColumn, row)) continue;
    anyIncluded = true;
    if (GetDestName(row).isEmpty()) {
      Grid->selectRow(row);
      return RejectInput(Grid, "please config dest table #" + QString::number(row + 1));
    }
  }
  if (!anyIncluded) return RejectInput(Grid, QStringLiteral("please select tables"));
  return true;
}
