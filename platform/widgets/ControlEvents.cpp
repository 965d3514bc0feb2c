#include "platform/widgets/ControlEvents.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHash>
#include <QLineEdit>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTextEdit>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

#include "platform/runtime/Exception.h"
#include "platform/widgets/FileNameEdit.h"

namespace {

using TEventKey = std::pair<const QMetaObject*, QString>;

struct TEventRegistry {
  std::mutex Lock;
  std::map<TEventKey, TControlEventConnector> Connectors;
};

void AddConnector(TEventRegistry& registry, const QMetaObject& cls, const QString& eventName,
                  TControlEventConnector connector) {
  registry.Connectors[{&cls, eventName.toLower()}] = std::move(connector);
}

template <typename TControl, typename TSignal>
void AddBuiltIn(TEventRegistry& registry, const QString& eventName, TSignal signal) {
  AddConnector(registry, TControl::staticMetaObject, eventName,
               [signal](QObject* control, QObject* context, std::function<void()> fire) {
                 QObject::connect(static_cast<TControl*>(control), signal, context,
                                  [fire = std::move(fire)] { fire(); });
               });
}

TEventRegistry& Registry() {
  static TEventRegistry* registry = [] {
    auto* built = new TEventRegistry;
    AddBuiltIn<QComboBox>(*built, "OnChange", &QComboBox::currentTextChanged);
    AddBuiltIn<QComboBox>(*built, "OnSelect", &QComboBox::activated);
    AddBuiltIn<QLineEdit>(*built, "OnChange", &QLineEdit::textChanged);
    AddBuiltIn<TFileNameEdit>(*built, "OnChange", &TFileNameEdit::FileNameChanged);
    AddBuiltIn<QPlainTextEdit>(*built, "OnChange", &QPlainTextEdit::textChanged);
    AddBuiltIn<QTextEdit>(*built, "OnChange", &QTextEdit::textChanged);
    AddBuiltIn<QSpinBox>(*built, "OnChange", &QSpinBox::valueChanged);
    AddBuiltIn<QDoubleSpinBox>(*built, "OnChange", &QDoubleSpinBox::valueChanged);
    AddBuiltIn<QAbstractButton>(*built, "OnClick", &QAbstractButton::clicked);
    AddBuiltIn<QCheckBox>(*built, "OnClick", &QCheckBox::toggled);
    return built;
  }();
  return *registry;
}

// The connector of the most derived class of the control that publishes the
// event; empty when none does.
TControlEventConnector FindConnector(const QObject* control, const QString& eventName) {
  TEventRegistry& registry = Registry();
  const QString key = eventName.toLower();
  std::lock_guard<std::mutex> guard(registry.Lock);
  for (const QMetaObject* cls = control->metaObject(); cls; cls = cls->superClass()) {
    const auto found = registry.Connectors.find({cls, key});
    if (found != registry.Connectors.end()) return found->second;
  }
  return {};
}

[[noreturn]] void RaiseNoEvent(const QObject* control, const QString& eventName) {
  throw Exception("Control '" + (control ? control->objectName() : QString()) + "' has no event " + eventName);
}

}  // namespace

// The handlers of one control, kept as a child of it so that they and their
// signal connections go when the control goes.
class TControlEventTable : public QObject {
  Q_OBJECT

 public:
  explicit TControlEventTable(QObject* control) : QObject(control) {}

  static TControlEventTable* Of(QObject* control) {
    return control->findChild<TControlEventTable*>(QString(), Qt::FindDirectChildrenOnly);
  }
  static TControlEventTable* Ensure(QObject* control) {
    if (TControlEventTable* table = Of(control)) return table;
    return new TControlEventTable(control);
  }

  TNotifyEvent Get(const QString& eventName) const {
    const auto found = FHandlers.constFind(eventName.toLower());
    return found == FHandlers.constEnd() ? TNotifyEvent() : (*found)->Handler;
  }

  void Set(const QString& eventName, TNotifyEvent handler, const TControlEventConnector& connector) {
    const QString key = eventName.toLower();
    auto found = FHandlers.find(key);
    if (found == FHandlers.end()) {
      found = FHandlers.insert(key, std::make_shared<TSlot>());
      std::weak_ptr<TSlot> slot = *found;
      QObject* control = parent();
      connector(control, this, [slot, control] {
        const std::shared_ptr<TSlot> alive = slot.lock();
        if (!alive) return;
        // A copy: the handler may replace or clear itself while it runs.
        const TNotifyEvent handler = alive->Handler;
        if (handler) handler(control);
      });
    }
    (*found)->Handler = std::move(handler);
  }

 private:
  struct TSlot {
    TNotifyEvent Handler;
  };
  QHash<QString, std::shared_ptr<TSlot>> FHandlers;
};

bool HasControlEvent(const QObject* AControl, const QString& AEventName) {
  return AControl && static_cast<bool>(FindConnector(AControl, AEventName));
}

TNotifyEvent GetControlEvent(QObject* AControl, const QString& AEventName) {
  if (!HasControlEvent(AControl, AEventName)) RaiseNoEvent(AControl, AEventName);
  const TControlEventTable* table = TControlEventTable::Of(AControl);
  return table ? table->Get(AEventName) : TNotifyEvent();
}

void SetControlEvent(QObject* AControl, const QString& AEventName, TNotifyEvent AHandler) {
  const TControlEventConnector connector = AControl ? FindConnector(AControl, AEventName) : TControlEventConnector();
  if (!connector) RaiseNoEvent(AControl, AEventName);
  TControlEventTable::Ensure(AControl)->Set(AEventName, std::move(AHandler), connector);
}

void RegisterControlEventConnector(const QMetaObject& AClass, const QString& AEventName,
                                   TControlEventConnector AConnector) {
  TEventRegistry& registry = Registry();
  std::lock_guard<std::mutex> guard(registry.Lock);
  AddConnector(registry, AClass, AEventName, std::move(AConnector));
}

#include "ControlEvents.moc"
