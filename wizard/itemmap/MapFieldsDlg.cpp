#include "wizard/itemmap/MapFieldsDlg.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "platform/widgets/FormColors.h"
#include "platform/widgets/FormPosition.h"
#include "platform/widgets/Grid.h"
#include "wizard/framework/PageControls.h"

using namespace PageControls;

TMapFieldsDlg::TMapFieldsDlg(QWidget* AOwner) : QDialog(AOwner) {
  setObjectName(QStringLiteral("MapFieldsDlg"));
  setWindowTitle(QStringLiteral("Map Fields"));
  SetFormColor(this, CreamColor);
  grdFields = NewItemGrid(this, QStringLiteral("grdFields"), QStringLiteral("Fields"),
                          {"Include", "Source Field", "Destination Field", "Date Format", "NULLIF"});
  Grid::SetColumnKind(grdFields, clmInclude, Grid::TColumnKind::CheckBox);
  Grid::SetColumnKind(grdFields, clmDestField, Grid::TColumnKind::List);
  const int widths[] = {52, 140, 140, 150, 60};
  for (int col = 0; col < 5; ++col) grdFields->setColumnWidth(col, widths[col]);
  grdFields->setColumnHidden(clmNullIf, true);
  btnSelectAll = NewPageButton(this, QStringLiteral("btnSelectAll"), QStringLiteral("Select All"));
  btnSelectNone = NewPageButton(this, QStringLiteral("btnSelectNone"), QStringLiteral("Select None"));
  OKBtn = new QPushButton(QStringLiteral("OK"), this);
  OKBtn->setObjectName(QStringLiteral("OKBtn"));
  OKBtn->setDefault(true);
  CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
  CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
  connect(OKBtn, &QPushButton::clicked, this, [this] {
    Accepted = true;
    accept();
  });
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(this, &QDialog::rejected, this, [this] { Accepted = false; });

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(btnSelectAll);
  buttons->addWidget(btnSelectNone);
  buttons->addStretch();
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(grdFields, 1);
  layout->addLayout(buttons);
  resize(600, 420);
  PlaceOverOpener(this);
}

bool TMapFieldsDlg::Execute() {
  Accepted = false;
  exec();
  return Accepted;
}
