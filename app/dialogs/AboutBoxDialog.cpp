#include "app/AboutBoxDialog.h"

#include <QApplication>
#include <QLabel>
#include <QStyle>

#include "app/AboutBox.h"
#include "app/HyperLink.h"
#include "app/VersionLabel.h"
#include "platform/FileVersion.h"

bool TAboutBoxDialog::Execute() {
  TAboutBox box(QApplication::activeWindow());
  box.ProductName->setText(ProductName + " (x64)");
  box.Notice->setText(Notice);
  box.Comments->setText(Comments);
  box.HyperType->setText(HyperType);
  box.HyperLink1->setText(URL);
  box.HyperLink1->URL = URL;
  box.VersionLabel1->SetFileName(FileVersion::ProgramPath());
  QIcon icon = QApplication::windowIcon();
  if (icon.isNull()) icon = box.style()->standardIcon(QStyle::SP_ComputerIcon);
  box.ProgramIcon->setPixmap(icon.pixmap(48, 48));
  box.exec();
  return true;
}
