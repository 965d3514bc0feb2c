#pragma once
// How a grid cell shows a value that a cell cannot hold whole: a text by its
// first line, bytes by their count or their leading bytes in hexadecimal,
// NULL by a word of its own (the grid greys it, so it differs from a text
// that reads "NULL" and from an empty text). The whole value stays the
// model's; these are only what the cell paints.

#include <QByteArrayView>
#include <QString>

namespace CellText {

// What a cell shows for NULL.
QString NullText();

// The first line of a text; an ellipsis marks that more lines follow. A
// line longer than a cell could ever show is cut, also with an ellipsis.
QString FirstLine(const QString& AText);
// The same for a text stored as UTF-8, of which only the shown part is
// read, so that a long value costs no more than a short one.
QString FirstLineOfUtf8(QByteArrayView ABytes);

// "(BLOB, n bytes)".
QString BlobText(qsizetype ASize);
// The leading bytes as upper-case hexadecimal pairs, an ellipsis after
// them when more follow.
QString LeadingHex(QByteArrayView ABytes);

}  // namespace CellText
