#include "app/dialogs/AboutBoxDialog.h"

#include <QApplication>
#include <QLabel>
#include <QStyle>

#include "app/dialogs/AboutBox.h"
#include "app/dialogs/HyperLink.h"
#include "app/dialogs/VersionLabel.h"
#include "platform/runtime/FileVersion.h"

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
