#pragma once
// What a screen reader hears of a form: every control a person can operate
// (edits, lists, grids, boxes, buttons) must carry a name made of words,
// from its own accessible name or its label's buddy link, as the
// accessibility bus reports it. A sign such as "+" or "..." names nothing.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QHeaderView>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStringList>
#include <QTabBar>
#include <QTextEdit>
#include <QWidget>

namespace AccessibleNames {

// The name the accessibility bus gives AWidget: its own accessible name,
// else the label it is the buddy of (the "labelled by" relation), else a
// button's caption. A combo box's is the name its interface reports, which
// must not be its value (Qt's own interface on Linux reports the value), and
// so is that of the text inside an editable one.
inline QString NameOf(QWidget* AWidget) {
  if (auto* combo = qobject_cast<QComboBox*>(AWidget)) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(combo);
    if (!face) return QString();
    const QString name = face->text(QAccessible::Name);
    if (name == face->text(QAccessible::Value)) return QString();
    if (combo->isEditable()) {
      QAccessibleInterface* edit = face->child(face->childCount() - 1);
      if (!edit || edit->object() != combo->lineEdit() || edit->text(QAccessible::Name) != name) return QString();
    }
    return name;
  }
  if (!AWidget->accessibleName().isEmpty()) return AWidget->accessibleName();
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(AWidget);
  if (!face) return QString();
  for (const auto& relation : face->relations(QAccessible::Label))
    if (relation.first) return relation.first->text(QAccessible::Name);
  if (qobject_cast<QAbstractButton*>(AWidget)) return face->text(QAccessible::Name);
  return QString();
}

// Whether ALayout or a layout inside it holds AWidget.
inline bool LayoutHolds(const QLayout* ALayout, QWidget* AWidget) {
  if (!ALayout) return false;
  if (ALayout->indexOf(AWidget) >= 0) return true;
  for (int i = 0; i < ALayout->count(); ++i)
    if (LayoutHolds(ALayout->itemAt(i)->layout(), AWidget)) return true;
  return false;
}

// A control of its own, not a part of another one (a combo box's edit, a
// spin box's edit, a view's headers, scroll bars and corner button, a tab
// bar's scroll arrows, Qt's overflow buttons of menu and tool bars), which
// the bus reports through its owner; nor a hidden scratch control that no
// layout places, which nobody ever sees.
inline bool IsOwnControl(QWidget* AWidget) {
  if (qobject_cast<QScrollBar*>(AWidget) || qobject_cast<QHeaderView*>(AWidget)) return false;
  if (AWidget->objectName().startsWith(QLatin1String("qt_"))) return false;
  if (AWidget->isHidden() && AWidget->parentWidget() && !LayoutHolds(AWidget->parentWidget()->layout(), AWidget))
    return false;
  if (AWidget->inherits("QTableCornerButton")) return false;
  for (QWidget* up = AWidget->parentWidget(); up; up = up->parentWidget()) {
    if (qobject_cast<QComboBox*>(up) || qobject_cast<QAbstractSpinBox*>(up) || qobject_cast<QTabBar*>(up))
      return false;
    if (up->isWindow()) break;
  }
  return true;
}

inline bool IsInput(QWidget* AWidget) {
  return qobject_cast<QLineEdit*>(AWidget) || qobject_cast<QComboBox*>(AWidget) ||
         qobject_cast<QAbstractSpinBox*>(AWidget) || qobject_cast<QPlainTextEdit*>(AWidget) ||
         qobject_cast<QTextEdit*>(AWidget) || qobject_cast<QAbstractItemView*>(AWidget) ||
         qobject_cast<QAbstractButton*>(AWidget);
}

// "<object name> (<class>)" of every control of AForm's own window
// (shown or hidden) that has no name of words; other windows it owns
// (dialogs, menus) are forms of their own.
inline QStringList UnnamedInputs(QWidget* AForm) {
  static const QRegularExpression word(QStringLiteral("\\w"));
  QStringList unnamed;
  for (QWidget* widget : AForm->findChildren<QWidget*>()) {
    if (widget->window() != AForm || !IsInput(widget) || !IsOwnControl(widget)) continue;
    if (!NameOf(widget).contains(word))
      unnamed.append(widget->objectName() + " (" + QString::fromLatin1(widget->metaObject()->className()) + ")");
  }
  return unnamed;
}

}  // namespace AccessibleNames
