#include "wizard/dest/DestBatchDBView.h"

#include <QLabel>
#include <QRadioButton>

#include "platform/widgets/RadioGroup.h"
#include "transfer/write/ReplaceNotes.h"
#include "wizard/dest/DestBatchDBUIPackage.h"
#include "wizard/dest/DestTableOptions.h"

namespace {

void ShowNote(const TRadioGroup& AGroup, QLabel& ANote) {
  const bool replace = AGroup.Items().value(AGroup.ItemIndex()) == LoadTypes::Replace;
  ANote.setVisible(replace);
  if (replace) ANote.setText(ReplaceNotes::TablesNote());
}

}  // namespace

TDestBatchDBView::TDestBatchDBView(TDestBatchDBUIPackage& APackage)
    : RadioGroup(APackage.rgConvertType), LoadTypeNote(APackage.lblConvertTypeNote) {
  if (!LoadTypeNote) return;
  // The page's widgets, not this view, are the note's: it follows the group
  // for as long as both are there.
  TRadioGroup* group = RadioGroup;
  QLabel* note = LoadTypeNote;
  for (int i = 0; i < group->Items().size(); ++i)
    QObject::connect(group->Button(i), &QRadioButton::toggled, note, [group, note] { ShowNote(*group, *note); });
  ShowNote(*group, *note);
}

QString TDestBatchDBView::GetLoadType() const {
  return RadioGroup->Items().value(RadioGroup->ItemIndex());
}

void TDestBatchDBView::SelectLoadType(const QString& AName) {
  RadioGroup->SetItemIndex(int(RadioGroup->Items().indexOf(AName)));
}
