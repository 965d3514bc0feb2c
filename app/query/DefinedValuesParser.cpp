#include "app/query/DefinedValuesParser.h"

#include <QInputDialog>
#include <QRegularExpression>

#include "app/query/ParameterUtil.h"
#include "platform/db/query/UniScript.h"
#include "platform/runtime/SysUtils.h"

namespace {

const QRegularExpression& DefinePattern() {
  static const QRegularExpression pattern(QStringLiteral("DEFINE.*"));
  return pattern;
}

QStringList LinesOf(const QString& AText) {
  return AText.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
}

}  // namespace

TDefinedValuesParser::TDefinedValuesParser(TUniScript& AScript) : FScript(AScript) {}

void TDefinedValuesParser::CollectDefines() {
  FDefinitions.Clear();
  for (const QString& line : LinesOf(FScript.SQL())) {
    for (auto match = DefinePattern().globalMatch(line); match.hasNext();) {
      QString items = match.next().captured(0);
      items.replace(QStringLiteral(" ="), QStringLiteral("="));
      items.replace(QStringLiteral("= "), QStringLiteral("="));
      const int count = ParamCountOf(items);
      for (int i = 1; i <= count; ++i) FDefinitions.Add(ParamStrOf(items, i));
    }
  }
}

void TDefinedValuesParser::ReplaceDefinedValues() {
  if (FDefinitions.IsEmpty()) return;
  static const QRegularExpression reference(QStringLiteral("&&([\\d|\\w]+)"));
  QString text = FScript.SQL();
  const QString original = text;
  for (auto match = reference.globalMatch(original); match.hasNext();) {
    const QString name = match.next().captured(1);
    if (FDefinitions.IndexOfName(name) < 0) continue;
    text.replace("&&" + name, FDefinitions.Values(name), Qt::CaseSensitive);
  }
  FScript.SetSQL(text);
}

void TDefinedValuesParser::RemoveDefines() {
  // Only lines that are definitions go; a line that merely holds the word
  // (in a literal, after a statement) is run as it is.
  QStringList kept;
  for (const QString& line : LinesOf(FScript.SQL()))
    if (!TrimLeft(line).startsWith(QLatin1String("DEFINE"))) kept.append(line);
  FScript.SetSQL(kept.join("\r\n"));
}

QString TDefinedValuesParser::PromptValue(const QString& AName) const {
  bool ok = false;
  const QString value = QInputDialog::getText(PromptParent, QStringLiteral("Set Value"),
                                              "Enter value for \"" + AName + "\"", QLineEdit::Normal, QString(), &ok);
  return ok ? value : QString("");
}
