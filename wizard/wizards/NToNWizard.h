#pragma once
// The wizard of the conversion of many tables into many tables
// (TableSetToTableSet): the source set pages of the many-to-one wizard, the
// destination set page (schema and write mode), the item-map page (each
// table's destination and field map), the summary page and the convert
// page, whose View button shows the last table written ("View Last").

#include "wizard/wizards/NTo1Wizard.h"

class TItemMapDlg;

class TNToNWizard : public TNTo1Wizard {
 public:
  using TNTo1Wizard::TNTo1Wizard;

  // Next on the item-map page: once the map validates, the summary.
  void ItemMapNext();

  TItemMapDlg* ItemMapPage = nullptr;

 protected:
  void CreateMiddlePages() override;
  void FillStepCaptions() override;
  // As the many-to-one wizard, with the item map on its page and no
  // preview.
  void BindUIPackageToPages() override;
  // Each item has a destination of its own.
  void AfterSessionCreated() override {}
  void AfterUIPackageCreated() override;
  // Next on the destination page: the item-map page once the destination
  // validates.
  void DestNext() override;
};
