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
      if (AcceptsSql()) DoChange(ASender);
    });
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
}

bool TSourceQueryView::Validate() {
  if (Trim(GetSql()).isEmpty()) return RejectInput(SqlEditor, QStringLiteral("Please input query."));
  return AcceptsSql();
}

bool TSourceQueryView::AcceptsSql() {
  const QString refusal = QueryParametersRefusal(GetSql());
  return refusal.isEmpty() || RejectInput(SqlEditor, refusal);
}
