#include "platform/widgets/FileNameEdit.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QStringList>
#include <QToolButton>

TFileNameEdit::TFileNameEdit(QWidget* parent) : QWidget(parent), FEdit(new QLineEdit(this)), FBrowse(new QToolButton(this)) {
  FEdit->setObjectName(QStringLiteral("Edit"));
  FBrowse->setObjectName(QStringLiteral("BrowseButton"));
  FBrowse->setText(QStringLiteral("..."));
  FBrowse->setAccessibleName(QStringLiteral("Browse"));
  FBrowse->setToolTip(QStringLiteral("Browse"));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  layout->addWidget(FEdit, 1);
  layout->addWidget(FBrowse);
  setFocusProxy(FEdit);
  connect(FEdit, &QLineEdit::textChanged, this, &TFileNameEdit::FileNameChanged);
  connect(FBrowse, &QToolButton::clicked, this, &TFileNameEdit::Browse);
}

QString TFileNameEdit::FileName() const {
  return FEdit->text();
}

void TFileNameEdit::SetFileName(const QString& fileName) {
  FEdit->setText(fileName);
}

void TFileNameEdit::SetCaption(const QString& caption) {
  QString name = caption;
  name = name.remove('&').trimmed();
  if (name.endsWith(':')) name.chop(1);
  setAccessibleName(name);
  FEdit->setAccessibleName(name);
  FBrowse->setAccessibleName("Browse " + name);
}

void TFileNameEdit::Browse() {
  const QFileInfo current(FileName());
  if (FolderDialog) {
    const QString chosen = QFileDialog::getExistingDirectory(this, QString(), FileName());
    if (!chosen.isEmpty()) SetFileName(chosen);
    return;
  }
  const QString folder = FileName().isEmpty() ? QString() : current.absolutePath();
  const QFileDialog::Options options = ConfirmOverwrite ? QFileDialog::Options() : QFileDialog::DontConfirmOverwrite;
  QString chosen =
      SaveDialog ? QFileDialog::getSaveFileName(this, QString(), folder, FileDialogNameFilter(Filter), nullptr, options)
                 : QFileDialog::getOpenFileName(this, QString(), folder, FileDialogNameFilter(Filter));
  if (chosen.isEmpty()) return;
  if (!DefaultExt.isEmpty() && QFileInfo(chosen).suffix().isEmpty()) chosen += "." + DefaultExt;
  SetFileName(chosen);
}

QString FileDialogNameFilter(const QString& classicFilter) {
  const QStringList parts = classicFilter.split('|');
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QStringList patterns = parts.at(i + 1).split(';', Qt::SkipEmptyParts);
    for (QString& pattern : patterns) pattern = pattern.trimmed();
    // The dialog takes its patterns from the description's last
    // parentheses, blank-separated: the classic "(*.a,*.b)" gives way.
    QString description = parts.at(i).trimmed();
    if (description.endsWith(')') && description.lastIndexOf('(') > 0)
      description = description.left(description.lastIndexOf('(')).trimmed();
    filters.append(description + " (" + patterns.join(' ') + ")");
  }
  return filters.join(QStringLiteral(";;"));
}
