#include "wizard/itemmap/ItemMapDestColumnController.h"

#include "foundation/RttiUtil.h"
#include "wizard/itemmap/ItemMapColumnConfig.h"
#include "wizard/itemmap/ItemMapDestColumnView.h"
#include "wizard/itemmap/NToNItemMapOptions.h"

void TItemMapDestColumnController::SetModel(TDataConvertModel* AModel) {
  TDataConvertController::SetModel(AModel);
  ItemMapOptions = TRttiUtil::CastObject<TDataConvertModel, TNToNItemMapOptions>(AModel);
}

void TItemMapDestColumnController::GiveColumnPositions(TItemMapColumnConfig& AConfig) const {
  AConfig.NameColumn = TItemMapDestColumnView::SourceColumn;
  AConfig.ResultColumn = TItemMapDestColumnView::ResultColumn;
  AConfig.RowsColumn = TItemMapDestColumnView::RowsColumn;
  AConfig.TargetColumn = TItemMapDestColumnView::DestColumn;
}
