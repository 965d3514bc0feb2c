#include "app/mainwindow/DBInfoDlg.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/application/DBConvertApp.h"
#include "dbaccess/side/DBObjectFactory.h"
#include "foundation/DBGlobalStore.h"
#include "platform/widgets/FormPosition.h"

namespace {

QToolButton* NewButton(QToolBar* ABar, const QString& AName, const QString& AText, QStyle::StandardPixmap AIcon) {
  auto* button = new QToolButton(ABar);
  button->setObjectName(AName);
  button->setText(AText);
  button->setToolTip(AText);
  button->setIcon(ABar->style()->standardIcon(AIcon));
  button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  ABar->addWidget(button);
  return button;
}

}  // namespace

TDBInfoDlg::TDBInfoDlg(QWidget* parent) : TDBInfoDlg(SourceDBObjectFactory, TargetDBObjectFactory, parent) {}

TDBInfoDlg::TDBInfoDlg(const TDBObjectFactory* ASource, const TDBObjectFactory* ATarget, QWidget* parent)
    : QDialog(parent), FSource(ASource), FTarget(ATarget) {
  setObjectName("DBInfoDlg");
  setWindowTitle("Database Information");
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  resize(460, 320);
  pgcInfo = new QTabWidget(this);
  pgcInfo->setObjectName("pgcInfo");
  auto* page = new QWidget(pgcInfo);
  memInfo = new QPlainTextEdit(page);
  memInfo->setObjectName("memInfo");
  memInfo->setAccessibleName("Info");
  memInfo->setReadOnly(true);
  memInfo->setLineWrapMode(QPlainTextEdit::NoWrap);
  memInfo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memInfo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memHide = new QPlainTextEdit(page);
  memHide->setObjectName("memHide");
  memHide->hide();
  auto* pageLayout = new QVBoxLayout(page);
  pageLayout->addWidget(memInfo);
  pgcInfo->addTab(page, " Info");

  tlbInfo = new QToolBar(this);
  tlbInfo->setObjectName("tlbInfo");
  auto* spacer = new QWidget(tlbInfo);
  spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  tlbInfo->addWidget(spacer);
  btnCopy = NewButton(tlbInfo, "btnCopy", "Copy", QStyle::SP_FileDialogDetailedView);
  btnClose = NewButton(tlbInfo, "btnClose", "Close", QStyle::SP_DialogCloseButton);
  connect(btnCopy, &QToolButton::clicked, this, &TDBInfoDlg::CopyInfo);
  connect(btnClose, &QToolButton::clicked, this, &QDialog::close);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pgcInfo, 1);
  layout->addWidget(tlbInfo);
}

void TDBInfoDlg::showEvent(QShowEvent* event) {
  CenterOnScreen(this);
  FillInfo();
  QDialog::showEvent(event);
}

void TDBInfoDlg::FillInfo() {
  QStringList lines;
  const struct {
    const char* Title;
    const TDBObjectFactory* Side;
  } sides[] = {{"[Source DB]", FSource}, {"[Target DB]", FTarget}};
  for (const auto& side : sides) {
    const QString info = side.Side ? TDBConvertApp::DBInfo(side.Side->GetDBType(), side.Side) : QString();
    if (info.isEmpty()) continue;
    lines << side.Title << info.split("\r\n") << QString();
  }
  memInfo->setPlainText(lines.join('\n'));
}

QString TDBInfoDlg::InfoText() const {
  const QString text = memInfo->toPlainText();
  if (text.isEmpty()) return QString("");
  return text.split('\n').join("\r\n") + "\r\n";
}

void TDBInfoDlg::CopyInfo() {
  // The memo's text as one added line: the shown text and one line break.
  const QString copied = InfoText() + "\r\n";
  memHide->setPlainText(copied);
  QGuiApplication::clipboard()->setText(copied);
}
