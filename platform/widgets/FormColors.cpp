#include "platform/widgets/FormColors.h"

#include <QPalette>
#include <QWidget>
#include <cmath>

void SetFormColor(QWidget* AForm, const QColor& AColor) {
  QPalette palette = AForm->palette();
  palette.setColor(QPalette::Window, AColor);
  AForm->setPalette(palette);
  AForm->setAutoFillBackground(true);
}

namespace {

// The sRGB channel as light (WCAG's relative luminance).
double LinearChannel(double AValue) {
  return AValue <= 0.03928 ? AValue / 12.92 : std::pow((AValue + 0.055) / 1.055, 2.4);
}

}  // namespace

QColor ReadableTextColor(const QColor& ABackground) {
  const QColor rgb = ABackground.toRgb();
  const double luminance = 0.2126 * LinearChannel(rgb.redF()) + 0.7152 * LinearChannel(rgb.greenF()) +
                           0.0722 * LinearChannel(rgb.blueF());
  // Contrast ratios (L1 + 0.05) / (L2 + 0.05) against white (1) and black (0).
  const double withWhite = 1.05 / (luminance + 0.05);
  const double withBlack = (luminance + 0.05) / 0.05;
  return withWhite >= withBlack ? QColor(Qt::white) : QColor(Qt::black);
}
