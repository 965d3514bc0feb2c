#include "wizard/session/ConvertUIPackage.h"

TConvertUIPackage::TConvertUIPackage(const TConvertTypeOptions* AConvertTypeOptions, TUIPackagePartFactory& AFactory)
    : ConvertTypeOptions(AConvertTypeOptions),
      SourceArea(AFactory.NewSourceAreaUIPackage(*AConvertTypeOptions)),
      DestArea(AFactory.NewDestAreaUIPackage(*AConvertTypeOptions)),
      ItemMap(AFactory.NewItemMapUIPackage(*AConvertTypeOptions)),
      FieldMap(AFactory.NewFieldMapUIPackage(*AConvertTypeOptions)),
      Preview(AFactory.NewPreviewUIPackage(*AConvertTypeOptions)),
      RowsSelect(std::make_unique<TConvertRowsSelectUIPackage>()),
      Execute(AFactory.NewExecuteUIPackage(*AConvertTypeOptions)),
      Misc(std::make_unique<TConvertMiscUIPackage>()) {}

void TConvertUIPackage::BindForm(QWidget* AForm) {
  for (TUIPackage* part : {static_cast<TUIPackage*>(SourceArea.get()), static_cast<TUIPackage*>(DestArea.get()),
                           static_cast<TUIPackage*>(ItemMap.get()), static_cast<TUIPackage*>(FieldMap.get()),
                           static_cast<TUIPackage*>(Preview.get()), static_cast<TUIPackage*>(RowsSelect.get()),
                           static_cast<TUIPackage*>(Execute.get()), static_cast<TUIPackage*>(Misc.get())})
    part->BindForm(AForm);
}
