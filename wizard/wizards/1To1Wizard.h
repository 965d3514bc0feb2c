#pragma once
// The wizard of the one-to-one conversions (TableToTable, QueryToTable):
// the source page, the destination page with the field map, the summary
// page with the rows, run options and preview, and the convert page. A
// source downloaded from the web (SourceStoreType "Url") gets the URL page
// before the source page.

#include <memory>

#include "wizard/wizards/ConvertWizard.h"

class TOpenUrlDlg;

class T1To1Wizard : public TConvertWizard {
 public:
  using TConvertWizard::TConvertWizard;

  // Next on the URL page: once downloaded, the source page with the file as
  // its item and the URL kept in the source options.
  void UrlNext();
  // Next on the source page: the destination page once the source
  // validates.
  void SourceNext();

  // Present only for a source downloaded from the web.
  TOpenUrlDlg* UrlPage = nullptr;
  TWizardDlg* SourcePage = nullptr;

 protected:
  void CreateSourcePages() override;
  void CreateMiddlePages() override {}
  void FillStepCaptions() override;
  void BindUIPackageToPages() override;
  // Next on the destination page: the destination and the field map
  // validate, the summary shows the session.
  void DestNext() override;
  // With a URL page the loaded session opens there, with its address and
  // file; otherwise at the summary.
  void ShowLoadedSession() override;
};
