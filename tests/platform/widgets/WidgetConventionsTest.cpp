// What every window follows beyond Qt's defaults (installed by the tests'
// main as by the program): a combo box is heard by its label, with its
// value as the value and the text of an editable one named alike; Return on
// a focused tool button presses it, not the dialog's default button.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

TEST(WidgetConventions, AComboBoxIsHeardByItsLabelAndItsValueAsTheValue) {
  QDialog form;
  auto* layout = new QVBoxLayout(&form);
  auto* label = new QLabel("&Load Type", &form);
  auto* byLabel = new QComboBox(&form);
  byLabel->addItems({"Append", "Update"});
  label->setBuddy(byLabel);
  auto* byName = new QComboBox(&form);
  byName->addItem("All");
  byName->setAccessibleName("Convert Rows");
  auto* editable = new QComboBox(&form);
  editable->setEditable(true);
  editable->setEditText("shopdw");
  auto* schema = new QLabel("Schema", &form);
  schema->setBuddy(editable);
  auto* unnamed = new QComboBox(&form);
  unnamed->addItem("customers");
  for (QWidget* widget : {static_cast<QWidget*>(label), static_cast<QWidget*>(byLabel), static_cast<QWidget*>(byName),
                          static_cast<QWidget*>(schema), static_cast<QWidget*>(editable), static_cast<QWidget*>(unnamed)})
    layout->addWidget(widget);
  form.show();

  const struct {
    QComboBox* Combo;
    QString Name;
    QString Value;
  } cases[] = {{byLabel, "Load Type", "Append"},
               {byName, "Convert Rows", "All"},
               {editable, "Schema", "shopdw"},
               {unnamed, "customers", "customers"}};  // nothing names it: its value, as before
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name.toStdString());
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(c.Combo);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->role(), QAccessible::ComboBox);
    EXPECT_EQ(face->text(QAccessible::Name), c.Name);
    EXPECT_EQ(face->text(QAccessible::Value), c.Value);
    EXPECT_EQ(face->state().editable, c.Combo->isEditable());
    EXPECT_EQ(face->childCount(), c.Combo->isEditable() ? 2 : 1);
    EXPECT_EQ(face->indexOfChild(face->child(0)), 0);
  }
  QAccessibleInterface* inside = QAccessible::queryAccessibleInterface(editable)->child(1);
  ASSERT_NE(inside, nullptr);
  EXPECT_EQ(inside->object(), editable->lineEdit());
  EXPECT_EQ(inside->text(QAccessible::Name), "Schema");

  // The list opens and closes by the interface's action, as a reader does it.
  QAccessibleActionInterface* actions = QAccessible::queryAccessibleInterface(byLabel)->actionInterface();
  ASSERT_NE(actions, nullptr);
  actions->doAction(QAccessibleActionInterface::showMenuAction());
  EXPECT_TRUE(byLabel->view()->isVisible());
  EXPECT_TRUE(QAccessible::queryAccessibleInterface(byLabel)->state().expanded);
  actions->doAction(QAccessibleActionInterface::showMenuAction());
  EXPECT_FALSE(byLabel->view()->isVisible());
}

TEST(WidgetConventions, ReturnOnAFocusedToolButtonPressesIt) {
  QDialog form;
  auto* layout = new QVBoxLayout(&form);
  auto* field = new QLineEdit(&form);
  auto* tool = new QToolButton(&form);
  tool->setText("...");
  auto* box = new QCheckBox("Save Password", &form);
  auto* ok = new QPushButton("Ok", &form);
  ok->setDefault(true);
  for (QWidget* widget : {static_cast<QWidget*>(field), static_cast<QWidget*>(tool), static_cast<QWidget*>(box),
                          static_cast<QWidget*>(ok)})
    layout->addWidget(widget);
  QStringList pressed;
  QObject::connect(tool, &QToolButton::clicked, [&] { pressed.append("tool"); });
  QObject::connect(ok, &QPushButton::clicked, [&] { pressed.append("ok"); });
  form.show();
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  field->setFocus();
  QTest::keyClick(field, Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), tool);
  QTest::keyClick(tool, Qt::Key_Return);
  QTest::keyClick(tool, Qt::Key_Enter, Qt::KeypadModifier);
  QTest::keyClick(tool, Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), box);
  // A check box is no button to press: Return is the default button's.
  QTest::keyClick(box, Qt::Key_Return);
  EXPECT_FALSE(box->isChecked());
  EXPECT_EQ(pressed, QStringList({"tool", "tool", "ok"}));
}

}  // namespace
