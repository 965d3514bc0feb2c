#include "wizard/framework/DataConvertView.h"

#include <QWidget>

#include "platform/runtime/Exception.h"
#include "wizard/framework/PageMessageHost.h"

TDataConvertView::TDataConvertView() = default;
TDataConvertView::~TDataConvertView() = default;

QString TDataConvertView::KeyOf(const QObject* AControl, const QString& AEventName) {
  return AControl->objectName() + "." + AEventName;
}

QString TDataConvertView::EventNameOf(const TRegisteredEvent& AEntry) {
  QString name = AEntry.Key;
  const QString prefix = (AEntry.Control ? AEntry.Control->objectName() : QString()) + ".";
  const qsizetype at = name.indexOf(prefix);
  if (at >= 0) name.remove(at, prefix.size());
  return name;
}

void TDataConvertView::RegisterEvent(QObject* AControl, const QString& AEventName) {
  // An event the control lacks fails here, not at the first fill.
  if (!HasControlEvent(AControl, AEventName)) GetControlEvent(AControl, AEventName);
  Events.append({KeyOf(AControl, AEventName), AControl});
}

void TDataConvertView::DetachEvents() {
  for (const TRegisteredEvent& entry : Events)
    if (entry.Control) DetachEvent(entry.Control, EventNameOf(entry));
  EventsDetached = true;
}

void TDataConvertView::RestoreEvents() {
  for (const TRegisteredEvent& entry : Events)
    if (entry.Control) RestoreEvent(entry.Control, EventNameOf(entry));
  EventsDetached = false;
}

void TDataConvertView::DetachEvent(QObject* AControl, const QString& AEventName) {
  EventMap.Add(KeyOf(AControl, AEventName), GetControlEvent(AControl, AEventName));
  SetControlEvent(AControl, AEventName, TNotifyEvent());
}

void TDataConvertView::RestoreEvent(QObject* AControl, const QString& AEventName) {
  SetControlEvent(AControl, AEventName, EventMap.Get(KeyOf(AControl, AEventName)));
}

void TDataConvertView::DoChange(QObject* ASender) {
  const TNotifyEvent handler = OnViewChange;
  if (handler) handler(ASender);
}

void TDataConvertView::HandleControlEvent(QObject* AControl, const QString& AEventName,
                                          TNotifyEvent AHandler) {
  std::weak_ptr<int> alive = FAlive;
  SetControlEvent(AControl, AEventName, [alive, handler = std::move(AHandler)](QObject* ASender) {
    if (!alive.expired() && handler) handler(ASender);
  });
}

void TDataConvertView::RegisterChangeEvent(QObject* AControl, const QString& AEventName) {
  HandleControlEvent(AControl, AEventName, [this](QObject* ASender) { DoChange(ASender); });
  RegisterEvent(AControl, AEventName);
}

bool TDataConvertView::ReportPendingChange(QWidget* AControl) {
  try {
    DoChange(AControl);
  } catch (const Exception& AError) {
    return RejectInput(AControl, AError.Message());
  }
  return true;
}

bool TDataConvertView::RejectInput(QWidget* AControl, const QString& AText) {
  ShowPageMessage(AControl, AText);
  if (AControl) AControl->setFocus();
  return false;
}
