#pragma once
// The "About" form: the program's icon, name, notice, comments, version and
// one link with its caption label, and OK.

#include <QDialog>

class QLabel;
class QPushButton;
class THyperLink;
class TVersionLabel;

class TAboutBox : public QDialog {
  Q_OBJECT

 public:
  explicit TAboutBox(QWidget* AOwner = nullptr);

  QLabel* ProgramIcon;
  QLabel* ProductName;
  QLabel* Notice;
  QLabel* Comments;
  TVersionLabel* VersionLabel1;
  QLabel* HyperType;
  THyperLink* HyperLink1;
  QPushButton* OKButton;

 protected:
  void showEvent(QShowEvent* AEvent) override;

 private:
  // Replaces the link's own click: a home page or a support address, by
  // the caption label's text.
  void HyperLinkClick();
};
