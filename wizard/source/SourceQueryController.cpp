#include "wizard/source/SourceQueryController.h"

#include "foundation/RttiUtil.h"
#include "wizard/source/SourceQueryOptions.h"
#include "wizard/source/SourceQueryUIPackage.h"
#include "wizard/source/SourceQueryView.h"

void TSourceQueryController::SaveOptions() {
  // The editor holds LF line ends; the statement keeps the CR LF it is
  // stored and shown with.
  QueryOptions->Sql = QueryView->GetSql().replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                          .replace('\n', QStringLiteral("\r\n"));
}

void TSourceQueryController::LoadOptions() {
  QString sql = QueryOptions->Sql;
  QueryView->SetSql(sql.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void TSourceQueryController::BindUIPackage(TPartUIPackage* APackage) {
  auto* package = TRttiUtil::CastObject<TPartUIPackage, TSourceQueryUIPackage>(APackage);
  auto view = std::make_unique<TSourceQueryView>(*package);
  QueryView = view.get();
  View = std::move(view);
}

void TSourceQueryController::SetModel(TDataConvertModel* AModel) {
  TDataConvertController::SetModel(AModel);
  QueryOptions = &AsClass<TSourceQueryOptions>(*AModel);
}
