#pragma once
// The browser of one database side in the main window: a tree with the
// database as its root and a "Tables" and a "Views" folder, the schema
// choice where the database has schemas, and the tree's popup items
// Refresh, Create Table, Drop Table, View Table Struct and View Table Data.
// Drop Table asks first (OK or Cancel); View Table Struct shows the table in
// the create-table dialog, read-only. The controls are the main window's;
// the view only fills and drives them.

#include <QIcon>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "platform/runtime/Object.h"

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QTreeWidget;
class QTreeWidgetItem;
class TCreateTableDlg;
class TDBDictionary;
class TDBObjectFactory;
class TUniSqlExecutor;

class TDBObjectView : public TObject {
 public:
  // The images in order: database, tables folder, views folder, table,
  // view. None of the controls is owned.
  TDBObjectView(QTreeWidget* ATree, QLabel* ASchemaLabel, QComboBox* ASchemaCombo, const QList<QIcon>& AImages,
                QMenu* APopupMenu);
  ~TDBObjectView() override;

  // Attaches the view to a side and fills the tree.
  void SetDBObjectFactory(TDBObjectFactory* AFactory);
  // Empties the tree and the schemas and disables the popup items.
  void Clear();
  // Reads both folders afresh; the object selected stays selected.
  void Refresh();
  // Attached to a side (not cleared since).
  bool Attached() const;
  // The selected table's name; empty unless a table is selected.
  QString SelectedTable() const;
  // The selected table's or view's name; empty unless one is selected.
  QString SelectedObject() const;
  QString SchemaName() const;

  // Shows the selected object's data (the main window's view-data action).
  std::function<void()> OnViewData;

  QTreeWidget* const Tree;
  QLabel* const SchemaLabel;
  QComboBox* const SchemaCombo;
  const QList<QIcon> Images;
  QMenu* const PopupMenu;
  TDBObjectFactory* DBObjectFactory = nullptr;
  TDBDictionary* Dictionary = nullptr;
  std::unique_ptr<TUniSqlExecutor> SqlExecutor;
  std::unique_ptr<TCreateTableDlg> CreateTableDialog;

  QAction* mnuRefresh = nullptr;
  QAction* mnuCreateTable = nullptr;
  QAction* mnuDropTable = nullptr;
  QAction* mnuViewTableStruct = nullptr;
  QAction* mnuViewTableData = nullptr;

  static const QString TablesFolder;  // "Tables"
  static const QString ViewsFolder;   // "Views"

 private:
  void CreatePopupItems();
  void SetPopupItemsEnabled(bool AEnabled);
  void BuildRoot();
  void ReloadFolder(const QString& AFolder);
  // A lost connection of the side is opened again before the tree uses it.
  void ReopenIfLost();
  void SchemaChange();
  void TreeChange();
  void CreateTableClick();
  void DropTableClick();
  void ViewTableStructClick();
  void ViewTableDataClick();
  QTreeWidgetItem* SelectedObjectItem() const;
  // Selects the object AName of the folder AFolder, when it is there.
  void SelectObject(const QString& AFolder, const QString& AName);
  // The selected table, or "" after "Please select a table.".
  QString RequireSelectedTable() const;

  // The context of every connection to the controls, which outlive the
  // view: its end disconnects them.
  std::unique_ptr<QObject> FEvents;
};
