#pragma once
// Named events of controls: each control publishes events such as "OnChange"
// or "OnClick", each holding at most one handler that can be read, replaced
// or cleared by its name. The Qt signal behind an event stays connected for
// the control's life; clearing the handler is what silences the event, so a
// handler read out and set back later fires again exactly as before.
//
// Built-in events (the most derived class that publishes a name wins):
//   QComboBox       OnChange  the current text changes (typed or selected,
//                             also when set by the program)
//                   OnSelect  the user picks an item
//   QLineEdit       OnChange  the text changes (also when set by the program)
//   TFileNameEdit   OnChange  the file name changes (typed, browsed or set)
//   QPlainTextEdit,
//   QTextEdit       OnChange  the text changes
//   QSpinBox,
//   QDoubleSpinBox  OnChange  the value changes
//   QAbstractButton OnClick   the user clicks (or click() is called)
//   QCheckBox       OnClick   the checked state changes, by the user or the
//                             program
// Further control classes publish theirs with RegisterControlEvent.

#include <QObject>
#include <QString>
#include <functional>

using TNotifyEvent = std::function<void(QObject* ASender)>;

// Ties a control's signal to AFire; the connection must live no longer than
// AContext.
using TControlEventConnector = std::function<void(QObject* AControl, QObject* AContext, std::function<void()> AFire)>;

// Event names are compared without regard to letter case. A name that the
// control's class does not publish raises "Control '<name>' has no event
// <event>".
bool HasControlEvent(const QObject* AControl, const QString& AEventName);
// The handler the event holds now; empty when none was set or it was cleared.
TNotifyEvent GetControlEvent(QObject* AControl, const QString& AEventName);
// The handler receives the control as its sender. An empty handler clears the
// event.
void SetControlEvent(QObject* AControl, const QString& AEventName, TNotifyEvent AHandler);

void RegisterControlEventConnector(const QMetaObject& AClass, const QString& AEventName,
                                   TControlEventConnector AConnector);

// Publishes AEventName for TControl and its subclasses, raised by ASignal
// (its arguments are not passed on). Registering a name again replaces it.
template <typename TControl, typename TSignal>
void RegisterControlEvent(const QString& AEventName, TSignal ASignal) {
  RegisterControlEventConnector(TControl::staticMetaObject, AEventName,
                                [ASignal](QObject* AControl, QObject* AContext, std::function<void()> AFire) {
                                  QObject::connect(static_cast<TControl*>(AControl), ASignal, AContext,
                                                   [AFire = std::move(AFire)] { AFire(); });
                                });
}
