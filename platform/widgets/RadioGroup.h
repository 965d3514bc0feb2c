#pragma once
// A group of radio buttons laid out in columns, one per item, read and set
// by the chosen item's position (-1: none chosen).

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

class TRadioGroup : public QGroupBox {
  Q_OBJECT

 public:
  TRadioGroup(const QStringList& AItems, int AColumns, QWidget* AParent = nullptr);

  QStringList Items() const { return FItems; }
  int ItemIndex() const;
  // A position outside the items chooses none.
  void SetItemIndex(int AIndex);
  QRadioButton* Button(int AIndex) const;

 private:
  QStringList FItems;
  QButtonGroup* FButtons;
};
