#include "app/mainwindow/DBObjectView.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QTreeWidget>

#include "dbaccess/dialect/UniSqlExecutor.h"
#include "dbaccess/schema/TableCreator.h"
#include "dbaccess/schema/TableInfo.h"
#include "dbaccess/side/DBDictionary.h"
#include "dbaccess/side/DBLogon.h"
#include "dbaccess/side/DBObjectFactory.h"
#include "dbaccess/windows/CreateTableDlg.h"
#include "dbaccess/windows/NewTableCreator.h"
#include "foundation/StringList.h"
#include "platform/widgets/MessageBoxes.h"
#include "platform/widgets/WaitCursor.h"

const QString TDBObjectView::TablesFolder = QStringLiteral("Tables");
const QString TDBObjectView::ViewsFolder = QStringLiteral("Views");

namespace {

enum TImageIndex { imgDatabase, imgTables, imgViews, imgTable, imgView };

}  // namespace

TDBObjectView::TDBObjectView(QTreeWidget* ATree, QLabel* ASchemaLabel, QComboBox* ASchemaCombo,
                             const QList<QIcon>& AImages, QMenu* APopupMenu)
    : Tree(ATree),
      SchemaLabel(ASchemaLabel),
      SchemaCombo(ASchemaCombo),
      Images(AImages),
      PopupMenu(APopupMenu),
      SqlExecutor(std::make_unique<TUniSqlExecutor>()),
      CreateTableDialog(std::make_unique<TCreateTableDlg>()),
      FEvents(std::make_unique<QObject>()) {
  CreateTableDialog->SetReadOnly();
  Tree->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(Tree, &QWidget::customContextMenuRequested, FEvents.get(),
                   [this](const QPoint& APos) { PopupMenu->popup(Tree->viewport()->mapToGlobal(APos)); });
}

TDBObjectView::~TDBObjectView() = default;

void TDBObjectView::SetDBObjectFactory(TDBObjectFactory* AFactory) {
  DBObjectFactory = AFactory;
  Dictionary = AFactory->GetDBDictionary();
  SqlExecutor->SetConnection(AFactory->GetConnection());
  QObject::disconnect(SchemaCombo, &QComboBox::currentTextChanged, FEvents.get(), nullptr);
  QObject::connect(SchemaCombo, &QComboBox::currentTextChanged, FEvents.get(), [this] { SchemaChange(); });

  const bool schemas = Dictionary->SupportsSchema();
  {
    const QSignalBlocker quiet(SchemaCombo);
    SchemaCombo->clear();
    SchemaLabel->setVisible(schemas);
    SchemaCombo->setVisible(schemas);
    if (schemas) {
      SchemaCombo->addItems(Dictionary->GetSchemas().Items());
      SchemaCombo->setCurrentIndex(SchemaCombo->findText(Dictionary->GetDefaultSchema()));
      SchemaCombo->setEnabled(true);
      Dictionary->SelectedSchema = SchemaCombo->currentText();
    }
  }

  QObject::disconnect(Tree, &QTreeWidget::itemSelectionChanged, FEvents.get(), nullptr);
  QObject::disconnect(Tree, &QTreeWidget::itemDoubleClicked, FEvents.get(), nullptr);
  QObject::connect(Tree, &QTreeWidget::itemSelectionChanged, FEvents.get(), [this] { TreeChange(); });
  QObject::connect(Tree, &QTreeWidget::itemDoubleClicked, FEvents.get(), [this] {
    if (OnViewData) OnViewData();
  });
  CreatePopupItems();
  BuildRoot();
  Refresh();
  SetPopupItemsEnabled(true);
  TreeChange();
}

void TDBObjectView::Clear() {
  {
    const QSignalBlocker quiet(SchemaCombo);
    SchemaCombo->clear();
  }
  Tree->clear();
  SetPopupItemsEnabled(false);
}

bool TDBObjectView::Attached() const {
  return DBObjectFactory != nullptr && Tree->topLevelItemCount() > 0;
}

void TDBObjectView::Refresh() {
  const TWaitCursor wait(*Tree);
  ReopenIfLost();
  // The object chosen stays chosen when it is still there.
  const QTreeWidgetItem* chosen = SelectedObjectItem();
  const QString folder = chosen ? chosen->parent()->text(0) : QString();
  const QString name = chosen ? chosen->text(0) : QString();
  ReloadFolder(TablesFolder);
  ReloadFolder(ViewsFolder);
  Tree->scrollToTop();
  if (!name.isEmpty()) SelectObject(folder, name);
}

void TDBObjectView::SelectObject(const QString& AFolder, const QString& AName) {
  QTreeWidgetItem* root = Tree->topLevelItem(0);
  for (int i = 0; root && i < root->childCount(); ++i) {
    QTreeWidgetItem* folder = root->child(i);
    if (folder->text(0) != AFolder) continue;
    for (int j = 0; j < folder->childCount(); ++j)
      if (folder->child(j)->text(0) == AName) {
        Tree->setCurrentItem(folder->child(j));
        Tree->scrollToItem(folder->child(j));
        return;
      }
  }
}

QString TDBObjectView::SelectedTable() const {
  const QTreeWidgetItem* item = SelectedObjectItem();
  return item && item->parent()->text(0) == TablesFolder ? item->text(0) : QString();
}

QString TDBObjectView::SelectedObject() const {
  const QTreeWidgetItem* item = SelectedObjectItem();
  return item ? item->text(0) : QString();
}

QString TDBObjectView::SchemaName() const {
  return SchemaCombo->currentText();
}

void TDBObjectView::CreatePopupItems() {
  if (mnuRefresh) return;
  QAction* first = PopupMenu->actions().value(0);
  auto add = [this, first](const QString& ACaption, const QString& AHint, const char* AName, auto AHandler) {
    auto* action = new QAction(ACaption, PopupMenu);
    action->setObjectName(QString::fromLatin1(AName));
    action->setToolTip(AHint);
    action->setStatusTip(AHint);
    QObject::connect(action, &QAction::triggered, FEvents.get(), [this, AHandler] {
      ReopenIfLost();
      (this->*AHandler)();
    });
    PopupMenu->insertAction(first, action);
    return action;
  };
  mnuRefresh = add(QStringLiteral("Refresh"), QStringLiteral("Refresh Object Tree"), "mnuRefresh", &TDBObjectView::Refresh);
  mnuCreateTable =
      add(QStringLiteral("Create Table"), QStringLiteral("Create New Table"), "mnuCreateTable", &TDBObjectView::CreateTableClick);
  mnuDropTable = add(QStringLiteral("Drop Table"), QStringLiteral("Drop Table"), "mnuDropTable", &TDBObjectView::DropTableClick);
  mnuViewTableStruct = add(QStringLiteral("View Table Struct"), QStringLiteral("View Table Struct"), "mnuViewTableStruct",
                           &TDBObjectView::ViewTableStructClick);
  mnuViewTableData = add(QStringLiteral("View Table Data"), QStringLiteral("View Table Data"), "mnuViewTableData",
                         &TDBObjectView::ViewTableDataClick);
  if (first) PopupMenu->insertSeparator(first);
}

void TDBObjectView::SetPopupItemsEnabled(bool AEnabled) {
  for (QAction* item : {mnuRefresh, mnuCreateTable, mnuDropTable, mnuViewTableStruct, mnuViewTableData})
    if (item) item->setEnabled(AEnabled);
}

void TDBObjectView::BuildRoot() {
  Tree->clear();
  auto* root = new QTreeWidgetItem(Tree, {Dictionary->GetDatabaseName()});
  root->setIcon(0, Images.value(imgDatabase));
  for (const auto& [name, image] : {std::pair{TablesFolder, imgTables}, std::pair{ViewsFolder, imgViews}}) {
    auto* folder = new QTreeWidgetItem(root, {name});
    folder->setIcon(0, Images.value(image));
    folder->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
  }
}

void TDBObjectView::ReloadFolder(const QString& AFolder) {
  QTreeWidgetItem* root = Tree->topLevelItem(0);
  if (!root) return;
  QTreeWidgetItem* folder = nullptr;
  for (int i = 0; i < root->childCount() && !folder; ++i)
    if (root->child(i)->text(0) == AFolder) folder = root->child(i);
  if (!folder) return;
  qDeleteAll(folder->takeChildren());
  const bool tables = AFolder == TablesFolder;
  const TStringList names = tables ? Dictionary->GetTables(SchemaName()) : Dictionary->GetViews(SchemaName());
  for (const QString& name : names.Items()) {
    auto* item = new QTreeWidgetItem(folder, {name});
    item->setIcon(0, Images.value(tables ? imgTable : imgView));
  }
  Tree->expandAll();
}

void TDBObjectView::ReopenIfLost() {
  if (DBObjectFactory && DBObjectFactory->GetDBLogon()) DBObjectFactory->GetDBLogon()->ReopenIfLost();
}

void TDBObjectView::SchemaChange() {
  if (QTreeWidgetItem* root = Tree->topLevelItem(0)) root->setText(0, SchemaName());
  Refresh();
  Dictionary->SelectedSchema = SchemaName();
}

void TDBObjectView::TreeChange() {
  const bool table = !SelectedTable().isEmpty();
  if (mnuDropTable) mnuDropTable->setEnabled(table);
  if (mnuViewTableStruct) mnuViewTableStruct->setEnabled(table);
  if (Dictionary) Dictionary->SelectedTable = SelectedTable();
}

void TDBObjectView::CreateTableClick() {
  TNewTableCreator creator;
  creator.DBObjectFactory = DBObjectFactory;
  creator.Execute();
  Refresh();
}

QString TDBObjectView::RequireSelectedTable() const {
  const QString table = SelectedTable();
  if (table.isEmpty()) ShowMessageBox(QStringLiteral("Please select a table."));
  return table;
}

void TDBObjectView::DropTableClick() {
  const QString table = RequireSelectedTable();
  if (table.isEmpty()) return;
  if (!AskOkCancel("Drop table " + table + "?")) return;
  SqlExecutor->Execute(Dictionary->GetDropTableSql(SchemaName(), table));
  Refresh();
}

void TDBObjectView::ViewTableStructClick() {
  const QString table = RequireSelectedTable();
  if (table.isEmpty()) return;
  std::unique_ptr<TTableInfo> info = Dictionary->GetTableInfo(SchemaName(), table);
  std::unique_ptr<TTableCreator> creator = TDBObjectFactory::CreateTableCreator(DBObjectFactory->GetDBType());
  CreateTableDialog->SetTableCreator(creator.get());
  CreateTableDialog->SetDBDictionary(Dictionary);
  CreateTableDialog->LoadFromTableInfo(*info);
  CreateTableDialog->exec();
  CreateTableDialog->TableCreator = nullptr;  // the creator goes now; the dialog stays
}

void TDBObjectView::ViewTableDataClick() {
  if (OnViewData) OnViewData();
}

QTreeWidgetItem* TDBObjectView::SelectedObjectItem() const {
  const QList<QTreeWidgetItem*> selected = Tree->selectedItems();
  QTreeWidgetItem* item = selected.isEmpty() ? Tree->currentItem() : selected.first();
  if (!item || !item->parent() || !item->parent()->parent()) return nullptr;
  return item;
}
