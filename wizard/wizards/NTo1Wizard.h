#pragma once
// The wizard of the conversion of similar tables into one table
// (TableSetToTable): the source set page (the chosen tables; for the file
// kinds that need it a second page for the first item's settings), the
// destination page with the field map, the summary page and the convert
// page. Every chosen table is written into the one destination, which is
// emptied only once under Replace.

#include "wizard/wizards/ConvertWizard.h"

class TNTo1Wizard : public TConvertWizard {
 public:
  using TConvertWizard::TConvertWizard;

  // Next on the source set page: the choice saved and announced; once the
  // set validates, its first item read and announced, then the next page.
  void SourceSetNext();
  // Next on the source-first page.
  void SourceFirstNext();

  bool HasSourceFirstPage = false;
  TWizardDlg* SourceSetPage = nullptr;
  TWizardDlg* SourceFirstPage = nullptr;

 protected:
  void CreateSourcePages() override;
  void CreateMiddlePages() override {}
  void FillStepCaptions() override;
  void BindUIPackageToPages() override;
  // Every item writes into the one destination.
  void AfterSessionCreated() override;
  // Next on the destination page: the destination and the field map
  // validate, the summary shows the session.
  void DestNext() override;

  // The source area on the source pages.
  void BindSourcePages();
};
