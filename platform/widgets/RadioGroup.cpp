#include "platform/widgets/RadioGroup.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

TRadioGroup::TRadioGroup(const QStringList& AItems, int AColumns, QWidget* AParent)
    : QGroupBox(AParent), FItems(AItems), FButtons(new QButtonGroup(this)) {
  auto* layout = new QGridLayout(this);
  const int columns = AColumns > 0 ? AColumns : 1;
  for (int i = 0; i < AItems.size(); ++i) {
    auto* button = new QRadioButton(AItems.at(i), this);
    FButtons->addButton(button, i);
    layout->addWidget(button, i / columns, i % columns);
  }
}

int TRadioGroup::ItemIndex() const {
  return FButtons->checkedId();
}

void TRadioGroup::SetItemIndex(int AIndex) {
  if (QAbstractButton* button = FButtons->button(AIndex)) {
    button->setChecked(true);
    return;
  }
  // A group refuses to uncheck its last checked button by itself.
  FButtons->setExclusive(false);
  for (QAbstractButton* button : FButtons->buttons()) button->setChecked(false);
  FButtons->setExclusive(true);
}

QRadioButton* TRadioGroup::Button(int AIndex) const {
  return qobject_cast<QRadioButton*>(FButtons->button(AIndex));
}
