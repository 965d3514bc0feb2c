#include "wizard/run/NItemConvertSessionExecuteController.h"

#include "foundation/RttiUtil.h"
#include "transfer/options/ConvertTypeOptions.h"
#include "transfer/run/GridBatchOutputer.h"
#include "transfer/run/ProgressBatchOutputer.h"
#include "transfer/session/ConvertSession.h"
#include "wizard/framework/ConvertPartFactory.h"
#include "wizard/run/NItemConvertExecuteUIPackage.h"

void TNItemConvertSessionExecuteController::BindUIPackage(TPartUIPackage* APackage) {
  ExecutePackage = TRttiUtil::CastObject<TPartUIPackage, TNItemConvertExecuteUIPackage>(APackage);
  CreateBatchOutputer();
  Executor->SetBatchOutputer(BatchOutputer.get());
  TConvertSessionExecuteController::BindUIPackage(APackage);
}

void TNItemConvertSessionExecuteController::CreateBatchOutputer() {
  if (ExecutePackage->UsesGridOutput) {
    const TGridBatchOutputUIPackage& grid = *ExecutePackage->GridOutputPackage;
    auto outputer = std::make_unique<TGridBatchOutputer>();
    if (const TItemMapColumnConfig* columns = grid.ColumnConfig) {
      outputer->NameColumn = columns->NameColumn;
      outputer->ResultColumn = columns->ResultColumn;
      outputer->RowsColumn = columns->RowsColumn;
      outputer->TargetColumn = columns->TargetColumn;
    }
    outputer->SetGrid(grid.grdTables);
    BatchOutputer = std::move(outputer);
    return;
  }
  const TProgressBatchOutputUIPackage& progress = *ExecutePackage->ProgressOutputPackage;
  auto outputer = std::make_unique<TProgressBatchOutputer>();
  outputer->SetControls(progress.pbBatch, progress.lblBatchMessage, progress.lblBatchNotify, progress.lblBatchPercent,
                        ConvertPartFactory()->GetItemsWord(Session->ConvertTypeOptions()->SourceType));
  BatchOutputer = std::move(outputer);
}
