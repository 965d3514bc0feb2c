#include "wizard/source/SourceQueryView.h"

#include <QPlainTextEdit>
#include <QToolButton>

#include "platform/runtime/SysUtils.h"
#include "wizard/framework/ResultWindow.h"
#include "wizard/source/QuerySourceOptions.h"
#include "wizard/source/SourceQueryUIPackage.h"

TSourceQueryView::TSourceQueryView(TSourceQueryUIPackage& APackage)
    : SqlEditor(APackage.edtSql), GetFieldsButton(APackage.btnGetFields), RunButton(APackage.btnRun) {
  if (GetFieldsButton)
    HandleControlEvent(GetFieldsButton, QStringLiteral("OnClick"), [this](QObject* ASender) {
      if (AcceptsSql()) ReportTyped(ASender);
    });
  QObject::connect(SqlEditor, &QPlainTextEdit::textChanged, FEditorEvents.get(), [this] { FTyped = true; });
  if (RunButton) QObject::connect(RunButton, &QToolButton::clicked, RunButton, [this] { RunQuery(); });
}

void TSourceQueryView::RunQuery() {
  if (!Trim(GetSql()).isEmpty()) ShowSourceData(GetSql());
}

QString TSourceQueryView::GetSql() const {
  return SqlEditor->toPlainText();
}

void TSourceQueryView::SetSql(const QString& ASql) {
  SqlEditor->setPlainText(ASql);
  FTyped = false;
}

void TSourceQueryView::ReportTyped(QObject* ASender) {
  FTyped = false;
  DoChange(ASender);
}

bool TSourceQueryView::Validate() {
  if (Trim(GetSql()).isEmpty()) return RejectInput(SqlEditor, QStringLiteral("Please input query."));
  if (!AcceptsSql()) return false;
  if (!FTyped) return true;
  FTyped = false;
  if (ReportPendingChange(SqlEditor)) return true;
  FTyped = true;
  return false;
}

bool TSourceQueryView::AcceptsSql() {
  const QString refusal = QueryParametersRefusal(GetSql());
  return refusal.isEmpty() || RejectInput(SqlEditor, refusal);
}
