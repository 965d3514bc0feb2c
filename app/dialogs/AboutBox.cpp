#include "app/dialogs/AboutBox.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/dialogs/HyperLink.h"
#include "app/dialogs/VersionLabel.h"
#include "foundation/UIUtil.h"
#include "platform/widgets/ControlEvents.h"
#include "platform/widgets/FormPosition.h"

TAboutBox::TAboutBox(QWidget* AOwner) : QDialog(AOwner) {
  setObjectName(QStringLiteral("AboutBox"));
  setWindowTitle(QStringLiteral("About"));
  auto* panel = Named(new QFrame(this), "Panel1");
  panel->setFrameShape(QFrame::StyledPanel);
  ProgramIcon = Named(new QLabel(panel), "ProgramIcon");
  ProductName = Named(new QLabel(panel), "ProductName");
  QFont bold = ProductName->font();
  bold.setBold(true);
  ProductName->setFont(bold);
  Notice = Named(new QLabel(panel), "Notice");
  Comments = Named(new QLabel(panel), "Comments");
  Comments->setWordWrap(true);
  VersionLabel1 = Named(new TVersionLabel(panel), "VersionLabel1");
  HyperType = Named(new QLabel(panel), "HyperType");
  HyperLink1 = Named(new THyperLink(panel), "HyperLink1");
  HyperType->setBuddy(HyperLink1);
  OKButton = Named(new QPushButton(QStringLiteral("OK"), this), "OKButton");
  OKButton->setDefault(true);
  connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
  SetControlEvent(HyperLink1, QStringLiteral("OnClick"), [this](QObject*) { HyperLinkClick(); });

  auto* grid = new QGridLayout(panel);
  grid->addWidget(ProgramIcon, 0, 0, 3, 1, Qt::AlignTop);
  grid->addWidget(ProductName, 0, 1, 1, 2);
  grid->addWidget(VersionLabel1, 1, 1, 1, 2);
  grid->addWidget(Notice, 2, 1, 1, 2);
  grid->addWidget(Comments, 3, 1, 1, 2);
  grid->addWidget(HyperType, 4, 1);
  grid->addWidget(HyperLink1, 4, 2);
  grid->setColumnStretch(2, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(panel);
  layout->addWidget(OKButton, 0, Qt::AlignHCenter);
  setMinimumWidth(360);
}

void TAboutBox::showEvent(QShowEvent* AEvent) {
  QDialog::showEvent(AEvent);
  // Opened over the active window, but in the middle of the screen.
  CenterOnScreen(this);
}

void TAboutBox::HyperLinkClick() {
  if (HyperType->text() == QLatin1String("Homepage:")) HyperLink1->Open(HyperLink1->text());
  else if (HyperType->text() == QLatin1String("Support:")) HyperLink1->Open("mailto:" + HyperLink1->text());
}
