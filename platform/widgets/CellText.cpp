#include "platform/widgets/CellText.h"

#include <QByteArray>

namespace {

// More characters than the widest cell shows; the view cuts the rest to
// the column's width.
constexpr qsizetype MaxShownChars = 400;
constexpr qsizetype MaxShownHexBytes = 32;
const QChar Ellipsis(0x2026);

qsizetype LineEnd(QByteArrayView ABytes, qsizetype ALimit) {
  const qsizetype limit = qMin(ABytes.size(), ALimit);
  for (qsizetype i = 0; i < limit; ++i)
    if (ABytes[i] == '\n' || ABytes[i] == '\r') return i;
  return limit;
}

}  // namespace

namespace CellText {

QString NullText() {
  return QStringLiteral("NULL");
}

QString FirstLine(const QString& AText) {
  qsizetype end = 0;
  const qsizetype limit = qMin(AText.size(), MaxShownChars);
  while (end < limit && AText[end] != '\n' && AText[end] != '\r') ++end;
  if (end == AText.size()) return AText;
  return AText.left(end) + Ellipsis;
}

QString FirstLineOfUtf8(QByteArrayView ABytes) {
  // Four bytes at most per character: enough bytes for every shown one.
  qsizetype end = LineEnd(ABytes, MaxShownChars * 4);
  if (end == ABytes.size()) return FirstLine(QString::fromUtf8(ABytes));
  // Not in the middle of a character's bytes.
  if (end < ABytes.size() && ABytes[end] != '\n' && ABytes[end] != '\r')
    while (end > 0 && (quint8(ABytes[end]) & 0xC0) == 0x80) --end;
  const QString line = QString::fromUtf8(ABytes.first(end));
  return FirstLine(line).left(MaxShownChars) + Ellipsis;
}

QString BlobText(qsizetype ASize) {
  return "(BLOB, " + QString::number(ASize) + (ASize == 1 ? " byte)" : " bytes)");
}

QString LeadingHex(QByteArrayView ABytes) {
  const QByteArray shown = ABytes.first(qMin(ABytes.size(), MaxShownHexBytes)).toByteArray();
  QString hex = QString::fromLatin1(shown.toHex().toUpper());
  if (ABytes.size() > MaxShownHexBytes) hex += Ellipsis;
  return hex;
}

}  // namespace CellText
