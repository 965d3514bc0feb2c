#include "wizard/itemmap/TableItemMapSourceColumnController.h"

#include "foundation/RttiUtil.h"
#include "wizard/itemmap/ItemMapUIPackage.h"
#include "wizard/itemmap/TableItemMapSourceColumnView.h"

void TTableItemMapSourceColumnController::BindUIPackage(TPartUIPackage* APackage) {
  auto* package = TRttiUtil::CastObject<TPartUIPackage, TItemMapUIPackage>(APackage);
  auto view = std::make_unique<TTableItemMapSourceColumnView>(*package);
  view->InitColumns();
  SourceView = view.get();
  View = std::move(view);
}
