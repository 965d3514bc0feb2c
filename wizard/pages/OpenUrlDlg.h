#pragma once
// The URL page ("Open Url") of a conversion whose source file comes from
// the web: the address, the local file it is saved to (proposed in the
// application data folder after the address's file name, with the source
// type's extension), and the download with its progress and Stop. The
// wizard moves on only when the file is there, downloaded in full on this
// page from the address the page shows now. One download at a time: Next
// is off while one runs, and closing the page (Cancel) stops it.

#include <QString>
#include <memory>

#include "wizard/pages/WizardDlg.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class TFileDownloader;
class TFileNameEdit;
class TGUIProgressMonitor;

class TOpenUrlDlg : public TWizardDlg {
  Q_OBJECT

 public:
  explicit TOpenUrlDlg(QWidget* AOwner = nullptr);
  ~TOpenUrlDlg() override;

  QString GetUrl() const;
  void SetUrl(const QString& AUrl);
  QString GetFileName() const;
  void SetFileName(const QString& AName);

  // The file proposed for the address: "<application data>/Tandrel/" + the
  // address's file name (before any "?", "a" when empty) without folder
  // and extension, made harmless, + "." + the extension of SourceType ("xls"
  // for "Excel", else the type in lower case).
  QString ProposedFileName(const QString& AUrl) const;
  // "Please enter URL." or "Please enter "Save To" filename." with the focus
  // on the empty edit.
  bool ValidateInput();
  // The download with "Save File" and "Next" disabled, "Stop" enabled and
  // the wait cursor; all restored afterwards, also when it raised.
  void Download();
  // False while a download runs. Then the input, the file there ("File
  // <file> not exists."), and a complete download on this page of the
  // address and file shown (one more try first: "Download not complete,
  // please try again."); each failure moves the focus to the file edit. A
  // page closed during that try answers false without a message.
  bool CanGoNext();

  void edtUrlChange();
  void btnSaveFileClick();
  void btnStopSaveClick();

  // The conversion's source type, set by the wizard.
  QString SourceType;
  const std::unique_ptr<TFileDownloader> Downloader;
  const std::unique_ptr<TGUIProgressMonitor> ProgressMonitor;

  QLabel* Label3;
  QLineEdit* edtUrl;
  QLabel* Label1;
  TFileNameEdit* edtSaveToFileName;
  QPushButton* btnSaveFile;
  QPushButton* btnStopSave;
  QProgressBar* pgSaveFile;
  QLabel* lblPercent;
  QLabel* lblMessage;
  QLabel* lblNotify;

 protected:
  void closeEvent(QCloseEvent* AEvent) override;

 private:
  bool Reject(QWidget* AControl, const QString& AText);
  bool DownloadedInFull() const;

  // The address and file of the last download that completed here.
  QString FDownloadedUrl;
  QString FDownloadedFile;
};
