#pragma once
// A label that behaves like a web link: blue and underlined, with a hand
// cursor; a click opens its URL with the system's default program and turns
// it purple. Forms may replace the click through its "OnClick" event. With
// the focus it shows the style's focus frame, as a button does.

#include <QLabel>
#include <functional>

class THyperLink : public QLabel {
  Q_OBJECT
  Q_PROPERTY(QString URL MEMBER URL)

 public:
  // AOwner is the form the label sits on; failures are shown over it.
  explicit THyperLink(QWidget* AOwner);

  // Opens AUrl (a web address, "mailto:", or a file) and returns the result
  // in the shell's codes: above 32 on success, else a failure, which is
  // shown through ShowMessage.
  int Open(const QString& AUrl);
  // The text shown for one of the shell's failure codes.
  static QString OpenErrorText(int ACode);

  QString URL;
  std::function<void(const QString& AText)> ShowMessage;

  static const QColor LinkColor;
  static const QColor VisitedColor;

 signals:
  void clicked();

 protected:
  void mouseReleaseEvent(QMouseEvent* AEvent) override;
  // Space and Return open the link only once the user has moved the focus
  // to it (Tab, a click); a focus the window gave it on opening leaves them
  // to the dialog's default button.
  void keyPressEvent(QKeyEvent* AEvent) override;
  void focusInEvent(QFocusEvent* AEvent) override;
  void focusOutEvent(QFocusEvent* AEvent) override;
  void paintEvent(QPaintEvent* AEvent) override;

 private:
  void HyperLinkClick();
  void SetTextColor(const QColor& AColor);

  bool FFocusedByUser = false;
};
