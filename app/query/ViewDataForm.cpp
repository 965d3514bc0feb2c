#include "app/query/ViewDataForm.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/dialogs/MainWindow.h"
#include "app/dialogs/TextViewerForm.h"
#include "dbaccess/side/DBDictionary.h"
#include "dbaccess/side/DBLogon.h"
#include "dbaccess/side/DBObjectFactory.h"
#include "platform/db/grid/DBGrid.h"
#include "platform/runtime/SysUtils.h"
#include "platform/widgets/FormPosition.h"
#include "wizard/framework/TableDataWindow.h"

TViewDataForm::TViewDataForm(QWidget* parent) : QDialog(parent) {
  setObjectName("ViewDataForm");
  setWindowTitle("View Data");
  resize(760, 520);
  qrySql.SetFetchRows(50);
  qrySql.SetQueryRecCount(true);
  // Left open for minutes, the rows must neither hold nor lose the side's
  // connection.
  qrySql.SetServerCursor(true);
  dbnvgr1 = new TDBNavigator(this);
  txtCount = new QLabel(this);
  txtCount->setObjectName("txtCount");
  grdData = new TDBGrid(this);
  grdData->setObjectName("grdData");
  grdData->setAccessibleName("Data");
  grdData->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grdData->SetDataSet(&qrySql);
  dbnvgr1->SetGrid(grdData);
  TextViewer = new TTextViewerForm(this);
  connect(grdData, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& AIndex) {
    if (QString text; grdData->WholeValue(AIndex, text)) TextViewer->ShowText(text);
  });
  // Rows are only looked at here.
  for (QAction* action : {dbnvgr1->actInsert, dbnvgr1->actDelete, dbnvgr1->actPost, dbnvgr1->actCancel})
    action->setVisible(false);
  btnClose = new QPushButton("Close", this);
  btnClose->setObjectName("btnClose");
  btnClose->setDefault(true);
  connect(btnClose, &QPushButton::clicked, this, &QDialog::close);

  auto* top = new QHBoxLayout;
  top->addWidget(dbnvgr1);
  top->addStretch(1);
  top->addWidget(txtCount);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch(1);
  bottom->addWidget(btnClose);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(grdData, 1);
  layout->addLayout(bottom);
}

TViewDataForm::~TViewDataForm() {
  grdData->SetDataSet(nullptr);
}

void TViewDataForm::SetDBObjectFactory(TDBObjectFactory* AFactory) {
  DBObjectFactory = AFactory;
  qrySql.SetConnection(AFactory ? AFactory->GetConnection() : nullptr);
  qrySql.ProviderOptions().SetValue("FetchAll", "False");
}

bool TViewDataForm::ShowData(const QString& ASql) {
  qrySql.Close();
  grdData->Model().DataSetChanged();
  qrySql.SetSQL(ASql);
  if (DBObjectFactory && DBObjectFactory->GetDBLogon()) DBObjectFactory->GetDBLogon()->ReopenIfLost();
  const TDBDictionary* dictionary = DBObjectFactory ? DBObjectFactory->GetDBDictionary() : nullptr;
  qrySql.SetQueryRecCount(dictionary ? dictionary->CanCountRecords(qrySql.SQL()) : true);
  qrySql.Open();
  grdData->Model().DataSetChanged();
  txtCount->clear();
  if (qrySql.QueryRecCount()) {
    try {
      txtCount->setText(IntToStr(qrySql.RecordCount()) + " Records");
    } catch (...) {
      qrySql.SetQueryRecCount(false);
    }
  }
  grdData->FitColumns();
  CenterOnWindow(this, TMainWindow::Current() ? TMainWindow::Current() : parentWidget());
  exec();
  qrySql.Close();
  grdData->Model().DataSetChanged();
  return true;
}

void InstallViewDataFormAsTableDataWindow() {
  SetShowTableDataWindow([](TDBObjectFactory* AFactory, const QString& ASql) {
    // Over the page that asked, so that it stays in front of it.
    TViewDataForm form(QApplication::activeWindow());
    form.SetDBObjectFactory(AFactory);
    form.ShowData(ASql);
  });
}
