#include "platform/widgets/WidgetConventions.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

namespace {

class TAccessibleComboBox : public QAccessibleWidget {
 public:
  explicit TAccessibleComboBox(QComboBox* ACombo) : QAccessibleWidget(ACombo, QAccessible::ComboBox) {
    addControllingSignal(QStringLiteral("activated(int)"));
  }

  QComboBox* Combo() const { return static_cast<QComboBox*>(widget()); }

  QString text(QAccessible::Text AText) const override {
    switch (AText) {
      case QAccessible::Name: {
        // The label's words; the value only for a box nothing names.
        const QString name = QAccessibleWidget::text(QAccessible::Name);
        return name.isEmpty() ? Value() : name;
      }
      case QAccessible::Value:
        return Value();
      default:
        return QAccessibleWidget::text(AText);
    }
  }

  int childCount() const override { return Combo()->lineEdit() ? 2 : 1; }

  QAccessibleInterface* child(int AIndex) const override {
    if (AIndex == 0) return QAccessible::queryAccessibleInterface(Combo()->view());
    if (AIndex == 1 && Combo()->lineEdit()) {
      NameLineEdit();
      return QAccessible::queryAccessibleInterface(Combo()->lineEdit());
    }
    return nullptr;
  }

  int indexOfChild(const QAccessibleInterface* AChild) const override {
    if (!AChild) return -1;
    if (AChild->object() == Combo()->view()) return 0;
    if (Combo()->lineEdit() && AChild->object() == Combo()->lineEdit()) return 1;
    return -1;
  }

  QAccessibleInterface* childAt(int, int) const override { return nullptr; }

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.expandable = true;
    state.expanded = Combo()->view()->isVisible();
    state.collapsed = !state.expanded;
    state.editable = Combo()->isEditable();
    return state;
  }

  QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }

  QString localizedActionDescription(const QString& AName) const override {
    if (AName == showMenuAction() || AName == pressAction()) return QStringLiteral("Open the list");
    return QString();
  }

  void doAction(const QString& AName) override {
    if (AName != showMenuAction() && AName != pressAction()) return;
    if (Combo()->view()->isVisible()) Combo()->hidePopup();
    else Combo()->showPopup();
  }

  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  QString Value() const {
    return Combo()->isEditable() && Combo()->lineEdit() ? Combo()->lineEdit()->text() : Combo()->currentText();
  }

  // The text inside says what the box is for, as the box itself does.
  void NameLineEdit() const {
    QLineEdit* edit = Combo()->lineEdit();
    const QString name = QAccessibleWidget::text(QAccessible::Name);
    if (edit && !name.isEmpty() && edit->accessibleName() != name) edit->setAccessibleName(name);
  }
};

QAccessibleInterface* ComboBoxFactory(const QString&, QObject* AObject) {
  auto* combo = qobject_cast<QComboBox*>(AObject);
  return combo ? new TAccessibleComboBox(combo) : nullptr;
}

class TReturnPressesToolButton : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override {
    if (AEvent->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(AEvent);
    const bool plain = key->modifiers() == Qt::NoModifier ||
                       (key->modifiers() == Qt::KeypadModifier && key->key() == Qt::Key_Enter);
    if (!plain || (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)) return false;
    auto* button = qobject_cast<QToolButton*>(AWatched);
    if (!button || !button->hasFocus() || !button->isEnabled()) return false;
    button->click();
    return true;
  }
};

}  // namespace

void InstallWidgetConventions() {
  static bool installed = false;
  if (installed || !qApp) return;
  installed = true;
  QAccessible::installFactory(&ComboBoxFactory);
  qApp->installEventFilter(new TReturnPressesToolButton(qApp));
}
