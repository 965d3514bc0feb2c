#include "app/dialogs/HyperLink.h"

#include <QDesktopServices>
#include <QDir>
#include <QFocusEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QUrl>

#include "dbaccess/logon/LogonPrompts.h"
#include "platform/widgets/ControlEvents.h"

const QColor THyperLink::LinkColor = Qt::blue;
const QColor THyperLink::VisitedColor = QColor(0x80, 0x00, 0x80);

namespace {

// The shell's codes: success is any value above 32.
constexpr int OpenSucceeded = 42;
constexpr int FileNotFound = 2;
constexpr int PathNotFound = 3;
constexpr int NoAssociation = 31;

void RegisterHyperLinkEvents() {
  static const bool registered = [] {
    RegisterControlEvent<THyperLink>(QStringLiteral("OnClick"), &THyperLink::clicked);
    return true;
  }();
  (void)registered;
}

// A text with a scheme of more than one letter is an address; anything else
// (also "C:\...") names a file.
QUrl UrlOf(const QString& AText) {
  const QUrl url(AText);
  if (url.isValid() && url.scheme().size() > 1) return url;
  return QUrl::fromLocalFile(QFileInfo(AText).absoluteFilePath());
}

int ShellOpen(const QString& AText) {
  const QUrl url = UrlOf(AText);
  if (url.isLocalFile()) {
    const QFileInfo file(url.toLocalFile());
    if (!file.exists()) return file.absoluteDir().exists() ? FileNotFound : PathNotFound;
  }
  return QDesktopServices::openUrl(url) ? OpenSucceeded : NoAssociation;
}

}  // namespace

THyperLink::THyperLink(QWidget* AOwner) : QLabel(AOwner) {
  RegisterHyperLinkEvents();
  ShowMessage = ShowInMessageBox;
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::TabFocus);
  // Room for the focus frame around the text.
  setMargin(2);
  QFont linkFont = font();
  linkFont.setUnderline(true);
  linkFont.setPointSize(8);
  setFont(linkFont);
  SetTextColor(LinkColor);
  SetControlEvent(this, QStringLiteral("OnClick"), [this](QObject*) { HyperLinkClick(); });
}

int THyperLink::Open(const QString& AUrl) {
  const int code = ShellOpen(AUrl);
  if (code <= 32 && ShowMessage) ShowMessage(OpenErrorText(code));
  return code;
}

QString THyperLink::OpenErrorText(int ACode) {
  switch (ACode) {
    case 0: return QStringLiteral("The operating system is out of memory or resources.");
    case 2: return QStringLiteral("The specified file was not found.");
    case 3: return QStringLiteral("The specified path was not found.");
    case 5: return QStringLiteral("The operating system denied access to the specified file.");
    case 8: return QStringLiteral("There was not enough memory to complete the operation.");
    case 11: return QStringLiteral("The .EXE file is invalid (non-Win32 .EXE or error in .EXE image");
    case 26: return QStringLiteral("A sharing violation occurred.");
    case 27: return QStringLiteral("The filename association is incomplete or invalid.");
    case 28: return QStringLiteral("The DDE transaction could not be completed because the request timed out.");
    case 29: return QStringLiteral("The DDE transaction failed.");
    case 30:
      return QStringLiteral(
          "The DDE transaction could not be completed because other DDE transactions were being processed.");
    case 31: return QStringLiteral("There is no application associated with the given filename extension.");
    case 32: return QStringLiteral("The specified dynamic-link library was not found.");
    default: return ACode > 32 ? QString() : QStringLiteral("Unknownrror in ShellExecte.");
  }
}

void THyperLink::mouseReleaseEvent(QMouseEvent* AEvent) {
  QLabel::mouseReleaseEvent(AEvent);
  if (AEvent->button() == Qt::LeftButton && rect().contains(AEvent->position().toPoint())) emit clicked();
}

void THyperLink::keyPressEvent(QKeyEvent* AEvent) {
  const bool opens = AEvent->key() == Qt::Key_Space || AEvent->key() == Qt::Key_Return || AEvent->key() == Qt::Key_Enter;
  if (opens && FFocusedByUser) {
    emit clicked();
    return;
  }
  QLabel::keyPressEvent(AEvent);
}

namespace {

// The window losing and regaining the activation (or a popup) moves the
// focus away and back without the user choosing anything.
bool WindowFocusChange(Qt::FocusReason AReason) {
  return AReason == Qt::ActiveWindowFocusReason || AReason == Qt::PopupFocusReason;
}

}  // namespace

void THyperLink::focusInEvent(QFocusEvent* AEvent) {
  const Qt::FocusReason reason = AEvent->reason();
  if (!WindowFocusChange(reason))
    FFocusedByUser = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                     reason == Qt::MouseFocusReason || reason == Qt::ShortcutFocusReason;
  QLabel::focusInEvent(AEvent);
}

void THyperLink::focusOutEvent(QFocusEvent* AEvent) {
  if (!WindowFocusChange(AEvent->reason())) FFocusedByUser = false;
  QLabel::focusOutEvent(AEvent);
}

void THyperLink::paintEvent(QPaintEvent* AEvent) {
  QLabel::paintEvent(AEvent);
  if (!hasFocus()) return;
  QStyleOptionFocusRect frame;
  frame.initFrom(this);
  frame.rect = rect();
  frame.backgroundColor = palette().color(backgroundRole());
  QPainter painter(this);
  style()->drawPrimitive(QStyle::PE_FrameFocusRect, &frame, &painter, this);
}

void THyperLink::HyperLinkClick() {
  if (URL.isEmpty()) return;
  Open(URL);
  SetTextColor(VisitedColor);
}

void THyperLink::SetTextColor(const QColor& AColor) {
  QPalette colors = palette();
  colors.setColor(QPalette::WindowText, AColor);
  setPalette(colors);
}
