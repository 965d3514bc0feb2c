#include "transfer/run/GUIProgressMonitor.h"

#include <QLabel>
#include <QProgressBar>
#include <algorithm>
#include <cmath>

#include "foundation/TimeUtil.h"
#include "platform/runtime/SystemInfo.h"

namespace {

const QString RecordsWord = QStringLiteral("records");

// Not painted at once: painting on every step cost a 1,000,000-row run
// half its speed.
void ShowLabel(QLabel* ALabel, const QString& AText, bool AAsHint) {
  if (!ALabel) return;
  ALabel->setText(AText);
  if (AAsHint) ALabel->setToolTip(AText);
}

}  // namespace

void TGUIProgressMonitor::SetControls(QProgressBar* ABar, QLabel* AMessageLabel, QLabel* ANotifyLabel,
                                      QLabel* APercentLabel) {
  FProgressBar = ABar;
  FMessageLabel = AMessageLabel;
  FNotifyLabel = ANotifyLabel;
  FPercentLabel = APercentLabel;
  if (FNotifyLabel) {
    QPalette palette = FNotifyLabel->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 255));
    FNotifyLabel->setPalette(palette);
  }
  UnitWord = RecordsWord;
  Reset();
}

void TGUIProgressMonitor::BeginProgress(int ATotal) {
  FTotal = ATotal;
  FTotalUnknown = ATotal == -1;
  SetBarMaximum(FTotalUnknown ? 0 : ATotal);
}

void TGUIProgressMonitor::Progress(int APosition) {
  if (Step() <= 0) SetStep(1);
  if (APosition % Step() != 0) return;
  SetPosition(APosition);
  QString totalText;
  if (FTotal > 0) {
    ShowPercent(APosition);
    totalText = QString::number(FTotal);
  } else {
    totalText = "> " + QString::number(APosition);
  }
  const double elapsed = ElapsedMs();
  const qint64 remaining = EstimateRemainingTime(qint64(elapsed), APosition, FTotal);
  SetMessage(QString::number(APosition) + " " + UnitWord + " / " + totalText + " " + UnitWord +
             "    Elapsed: " + MillisecondsToText(qint64(elapsed)) +
             "    Remaining: " + MillisecondsToText(remaining));
}

void TGUIProgressMonitor::EndProgress(int APosition) {
  SetPosition(APosition);
  if (FTotalUnknown) SetBarMaximum(APosition);
  if (FTotal > 0) ShowPercent(APosition);
}

void TGUIProgressMonitor::Reset() {
  FBarPosition = 0;
  ShowBar();
  SetMessage("");
  ShowLabel(FPercentLabel, "", false);
  SetNotify("");
}

void TGUIProgressMonitor::SetNotify(const QString& AText) {
  ShowLabel(FNotifyLabel, AText, true);
}

void TGUIProgressMonitor::SetMessage(const QString& AText) {
  ShowLabel(FMessageLabel, AText, true);
}

void TGUIProgressMonitor::AppendMessage(const QString& AText) {
  SetMessage((FMessageLabel ? FMessageLabel->text() : QString()) + "    " + AText);
}

void TGUIProgressMonitor::SetPosition(int APosition) {
  if (FTotalUnknown) SetBarMaximum(APosition + 1);
  FBarPosition = std::clamp(APosition, 0, std::max(FBarMaximum, 0));
  ShowBar();
}

void TGUIProgressMonitor::SetBarMaximum(int AMaximum) {
  FBarMaximum = AMaximum;
  if (FBarPosition > std::max(FBarMaximum, 0)) FBarPosition = std::max(FBarMaximum, 0);
  ShowBar();
}

void TGUIProgressMonitor::ShowBar() {
  if (!FProgressBar) return;
  // A QProgressBar whose range is 0 .. 0 shows a busy indicator; a maximum of
  // 0 here means an empty bar, as for an item without rows.
  FProgressBar->setRange(0, std::max(FBarMaximum, 1));
  FProgressBar->setValue(FBarPosition);
}

void TGUIProgressMonitor::ShowPercent(int APosition) {
  // A whole number, halves away from zero, then " %".
  const double percent = double(APosition) * 100.0 / double(FTotal);
  ShowLabel(FPercentLabel, QString::number(std::round(percent), 'f', 0) + " %", false);
}

double TGUIProgressMonitor::ElapsedMs() const {
  // Unsigned 32-bit difference, so a wrapped tick counter still gives the span.
  return double(quint32(SystemInfo::TickCount() - quint32(StartTick)));
}
