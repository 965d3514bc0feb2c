#include "wizard/dest/SourceReadDlg.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

#include "dbaccess/schema/ReadProgressScope.h"
#include "platform/db/engine/ServerWait.h"
#include "platform/widgets/FormPosition.h"

TSourceReadDlg::TSourceReadDlg(QWidget* AParent)
    : QDialog(AParent),
      lblProgress(new QLabel(this)),
      pbProgress(new QProgressBar(this)),
      btnStop(new QPushButton(QStringLiteral("Stop"), this)) {
  setObjectName(QStringLiteral("SourceReadDlg"));
  setWindowTitle(QStringLiteral("Reading the Source"));
  setWindowModality(Qt::ApplicationModal);
  resize(480, 120);
  PlaceOverOpener(this);
  lblProgress->setObjectName(QStringLiteral("lblProgress"));
  pbProgress->setObjectName(QStringLiteral("pbProgress"));
  pbProgress->setAccessibleName(QStringLiteral("Rows read"));
  btnStop->setObjectName(QStringLiteral("btnStop"));
  connect(btnStop, &QPushButton::clicked, this, [this] { FStopped = true; });
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnStop);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblProgress);
  layout->addWidget(pbProgress);
  layout->addLayout(buttons);

  FWaits = std::make_unique<TServerWaitScope>([] { QCoreApplication::processEvents(); },
                                              [this] { return FStopped; });
  FProgress = std::make_unique<TReadProgressScope>(
      [this](const QString& AText, qint64 ARead, qint64 ATotal) { Report(AText, ARead, ATotal); });
}

TSourceReadDlg::~TSourceReadDlg() = default;

void TSourceReadDlg::reject() {
  // Escape and the window's close button stop the read like Stop.
  FStopped = true;
}

void TSourceReadDlg::Report(const QString& AText, qint64 ARead, qint64 ATotal) {
  const bool reading = ATotal < 0 || ARead < ATotal;
  // The first report comes as the read begins; a read that goes on past
  // the next shows the window, one that ended by then opens none.
  if (++FReports > 1 && reading && !isVisible()) show();
  lblProgress->setText(AText);
  constexpr qint64 most = std::numeric_limits<int>::max();
  // Without a total the bar only shows that the read goes on.
  pbProgress->setRange(0, ATotal < 0 ? 0 : int(std::clamp<qint64>(ATotal, 1, most)));
  pbProgress->setValue(int(std::clamp<qint64>(ARead, 0, most)));
  if (!reading && isVisible()) hide();
}
