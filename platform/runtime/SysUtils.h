#pragma once
// Text and number conversions whose rules the rest of the program relies on
// (and which differ from QString's own).

#include <QString>
#include <QStringList>

// Removes characters up to U+0020 at both ends (QString::trimmed removes
// other characters).
QString Trim(const QString& text);
// Trim's rule without a copy.
QStringView TrimView(QStringView text);
QString TrimLeft(const QString& text);

// Case changes that keep every character in place and the length unchanged.
QString UpperCase(const QString& text);
QString LowerCase(const QString& text);
bool SameText(const QString& a, const QString& b);

// The full path of a file name: a relative name is taken from the current
// folder, "." and ".." parts are resolved; links are left as they are. An
// empty name stays empty.
QString ExpandFileName(const QString& fileName);
// The extension of a file name: from the last point of its file-name part,
// the point included; "" when that part has none.
QString ExtractFileExt(const QString& fileName);

// Integers: blanks before, a sign, decimal digits or "$"/"0x" hexadecimal.
// StrToInt raises "'<text>' is not a valid integer value".
int StrToInt(const QString& text);
int StrToIntDef(const QString& text, int defaultValue);
qint64 StrToInt64(const QString& text);
bool TryStrToInt64(const QString& text, qint64& value);
QString IntToStr(qint64 value);
// The general form of a float, with "." as decimal point: 15 significant
// digits, no trailing zeros, fixed notation unless the value needs more
// than 15 digits before the point or is below 0.0001, then "1.5E20" /
// "1E-5" (no "+", no leading zeros in the exponent).
QString FloatToStr(double value);

// Appends text to out in UTF-8; ASCII, the common case, is copied in place.
void AppendUtf8(QByteArray& out, QStringView text);

// Name/value string lists ("name=value" items): the value of the first item
// whose name matches without regard to case, "" when none does.
QString ValueOf(const QStringList& items, const QString& name);
// The index of the first item equal to text without regard to case, or -1.
int IndexOfText(const QStringList& items, const QString& text);

// Booleans: "True" and "False" in any case, or a number (anything but 0 is
// true), blanks around allowed.
bool TryStrToBool(const QString& text, bool& value);
// defaultValue for a text that is no boolean.
bool StrToBoolDef(const QString& text, bool defaultValue);
// Raises "'<text>' is not a valid boolean value".
bool StrToBool(const QString& text);
