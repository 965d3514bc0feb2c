#pragma once
// The base of every view: it wraps a part's controls on a page form, reports
// their changes to its controller through OnViewChange, and can silence the
// events it registered while its controller fills the controls, so that a
// fill never echoes back as a change.
//
// A registered event is kept under the key "<control name>.<event name>".
// DetachEvents reads each registered event's handler into EventMap and
// clears the event; RestoreEvents sets each event back to the first handler
// EventMap holds under its key. Detaching twice before restoring therefore
// stores the handler and then the empty one under the same key, and
// restoring still puts back the real handler. Events a view does not
// register stay live during fills.

#include <QList>
#include <QPointer>
#include <QString>
#include <memory>

#include "platform/runtime/Object.h"
#include "platform/widgets/ControlEvents.h"
#include "wizard/framework/NotifyEventMap.h"

class QWidget;

class TDataConvertView : public TObject {
 public:
  struct TRegisteredEvent {
    QString Key;
    QPointer<QObject> Control;
  };

  TDataConvertView();
  // The view's control handlers turn into no-ops: the controls live on.
  ~TDataConvertView() override;
  TDataConvertView(const TDataConvertView&) = delete;
  TDataConvertView& operator=(const TDataConvertView&) = delete;

  virtual bool Validate() { return true; }

  void RegisterEvent(QObject* AControl, const QString& AEventName);
  void DetachEvents();
  void RestoreEvents();
  void DetachEvent(QObject* AControl, const QString& AEventName);
  void RestoreEvent(QObject* AControl, const QString& AEventName);
  // The event name of a registered entry: its key without the first
  // occurrence of the control's name and a point.
  static QString EventNameOf(const TRegisteredEvent& AEntry);

  void DoChange(QObject* ASender);

  QList<TRegisteredEvent> Events;
  TNotifyEvent OnViewChange;
  bool EventsDetached = false;
  TNotifyEventMap EventMap;

 protected:
  // Sets the control's event to AHandler, which runs only while this view
  // exists.
  void HandleControlEvent(QObject* AControl, const QString& AEventName, TNotifyEvent AHandler);
  // The control's event reports a change of the view (DoChange with the
  // control as sender) and is registered, so fills silence it.
  void RegisterChangeEvent(QObject* AControl, const QString& AEventName);
  // For Validate overrides: shows AText through the page form, moves the
  // focus to AControl and gives false.
  bool RejectInput(QWidget* AControl, const QString& AText);
  // For Validate overrides: reports a change of AControl the view has not
  // reported yet (DoChange), so that the pages after this one know it; a
  // failure of what the change reads is refused as RejectInput does.
  bool ReportPendingChange(QWidget* AControl);

 private:
  static QString KeyOf(const QObject* AControl, const QString& AEventName);
  // Expires with the view; the handlers it set check it before they run.
  std::shared_ptr<int> FAlive = std::make_shared<int>(0);
};
