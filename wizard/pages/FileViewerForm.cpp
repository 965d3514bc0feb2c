#include "wizard/pages/FileViewerForm.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QStringDecoder>
#include <QSyntaxHighlighter>
#include <QVBoxLayout>

#include "platform/runtime/Exception.h"
#include "platform/runtime/SysUtils.h"
#include "platform/widgets/FormPosition.h"
#include "platform/widgets/SyntaxHighlighters.h"

namespace {

QSyntaxHighlighter* Named(QSyntaxHighlighter* AHighlighter, const QString& AName) {
  AHighlighter->setObjectName(AName);
  return AHighlighter;
}

}  // namespace

TFileViewerForm::TFileViewerForm(QWidget* AParent)
    : QDialog(AParent),
      edtFileContent(new QPlainTextEdit(this)),
      synJS(Named(NewJavaScriptHighlighter(this), QStringLiteral("synJS"))),
      synXML(Named(NewXmlHighlighter(this), QStringLiteral("synXML"))),
      synBat(Named(NewBatchHighlighter(this), QStringLiteral("synBat"))),
      synSQL(Named(NewSqlHighlighter(this), QStringLiteral("synSQL"))),
      synINI(Named(NewIniHighlighter(this), QStringLiteral("synINI"))) {
  setObjectName(QStringLiteral("FileViewerForm"));
  setWindowTitle(QStringLiteral("File"));
  resize(720, 480);
  PlaceOverOpener(this);
  edtFileContent->setObjectName(QStringLiteral("edtFileContent"));
  edtFileContent->setAccessibleName(QStringLiteral("File"));
  edtFileContent->setReadOnly(true);
  edtFileContent->setLineWrapMode(QPlainTextEdit::NoWrap);
  edtFileContent->setFont(FixedPitchFont());
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(edtFileContent);
}

void TFileViewerForm::ViewFile(const QString& AFileName) {
  LoadFile(AFileName);
  exec();
}

void TFileViewerForm::LoadFile(const QString& AFileName) {
  QFile file(AFileName);
  if (!file.open(QIODevice::ReadOnly)) throw Exception("Can not open file " + AFileName + ": " + file.errorString());
  const QByteArray bytes = file.readAll();
  setWindowTitle(AFileName);
  const QString ext = LowerCase(ExtractFileExt(AFileName));
  QSyntaxHighlighter* chosen = ext == ".xml"    ? synXML
                               : ext == ".json" ? synJS
                               : ext == ".sql"  ? synSQL
                               : ext == ".ini"  ? synINI
                               : ext == ".bat" || ext == ".sh" ? synBat
                                                : nullptr;
  for (QSyntaxHighlighter* highlighter : {synJS, synXML, synBat, synSQL, synINI})
    if (highlighter != chosen) highlighter->setDocument(nullptr);
  if (chosen) chosen->setDocument(edtFileContent->document());
  const auto encoding = QStringConverter::encodingForData(bytes).value_or(QStringConverter::Utf8);
  QStringDecoder decode(encoding);  // skips the byte-order mark
  edtFileContent->setPlainText(decode(bytes));
}

QSyntaxHighlighter* TFileViewerForm::ActiveHighlighter() const {
  for (QSyntaxHighlighter* highlighter : {synJS, synXML, synBat, synSQL, synINI})
    if (highlighter->document() == edtFileContent->document()) return highlighter;
  return nullptr;
}
