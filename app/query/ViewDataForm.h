#pragma once
// A modal window ("View Data") that shows the rows of a SQL text in a
// read-only grid with a navigator and the record count ("<n> Records"); a
// double click on a long text shows it whole in the text viewer.

#include <QDialog>

#include "platform/db/query/UniQuery.h"

class QLabel;
class QPushButton;
class TDBGrid;
class TDBNavigator;
class TDBObjectFactory;
class TTextViewerForm;

class TViewDataForm : public QDialog {
  Q_OBJECT

 public:
  explicit TViewDataForm(QWidget* parent = nullptr);
  ~TViewDataForm() override;

  // The side whose connection the query uses; not owned.
  void SetDBObjectFactory(TDBObjectFactory* AFactory);
  // Opens the SQL, shows the rows modally, closes the query; true. An
  // error while opening goes to the caller.
  bool ShowData(const QString& ASql);

  TDBObjectFactory* DBObjectFactory = nullptr;
  TDBNavigator* dbnvgr1;
  QLabel* txtCount;
  TDBGrid* grdData;
  QPushButton* btnClose;
  TTextViewerForm* TextViewer;
  TUniQuery qrySql;
};

// Makes the table-data dialog the window in which the item-map page shows a
// table's rows (wizard/framework/TableDataWindow.h).
void InstallViewDataFormAsTableDataWindow();
