// Named control events: handlers read, replaced and cleared by name over the
// real widgets' signals.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include "platform/runtime/Exception.h"
#include "platform/widgets/ControlEvents.h"
#include "tests/support/QtPrinters.h"

namespace {

struct Counter {
  int Calls = 0;
  QObject* LastSender = nullptr;
  TNotifyEvent Handler() {
    return [this](QObject* sender) {
      ++Calls;
      LastSender = sender;
    };
  }
};

TEST(ControlEvents, AHandlerSetByNameFiresWithTheControlAsSender) {
  QComboBox combo;
  combo.addItems({"a", "b"});
  Counter counter;
  SetControlEvent(&combo, "onchange", counter.Handler());
  combo.setCurrentIndex(1);
  EXPECT_EQ(counter.Calls, 1);
  EXPECT_EQ(counter.LastSender, &combo);
  EXPECT_TRUE(static_cast<bool>(GetControlEvent(&combo, "OnChange")));
}

TEST(ControlEvents, AClearedEventStaysSilentUntilItsHandlerIsSetBack) {
  QLineEdit edit;
  Counter counter;
  SetControlEvent(&edit, "OnChange", counter.Handler());
  const TNotifyEvent saved = GetControlEvent(&edit, "OnChange");
  SetControlEvent(&edit, "OnChange", TNotifyEvent());
  edit.setText("typed while cleared");
  EXPECT_EQ(counter.Calls, 0);
  EXPECT_FALSE(static_cast<bool>(GetControlEvent(&edit, "OnChange")));

  SetControlEvent(&edit, "OnChange", saved);
  QTest::keyClick(&edit, Qt::Key_X);
  EXPECT_EQ(counter.Calls, 1);
}

TEST(ControlEvents, TheMostDerivedClassDecidesWhatAnEventMeans) {
  // A check box's click is any change of its state; a push button's only a
  // click.
  QCheckBox box;
  QPushButton button;
  Counter boxClicks, buttonClicks;
  SetControlEvent(&box, "OnClick", boxClicks.Handler());
  SetControlEvent(&button, "OnClick", buttonClicks.Handler());
  box.setChecked(true);
  button.setDown(true);
  button.setDown(false);
  EXPECT_EQ(boxClicks.Calls, 1);
  EXPECT_EQ(buttonClicks.Calls, 0);
  QTest::mouseClick(&button, Qt::LeftButton);
  EXPECT_EQ(buttonClicks.Calls, 1);
}

TEST(ControlEvents, AnEventTheClassDoesNotPublishRaises) {
  QPushButton button;
  button.setObjectName("btnGo");
  EXPECT_FALSE(HasControlEvent(&button, "OnChange"));
  try {
    SetControlEvent(&button, "OnChange", [](QObject*) {});
    FAIL() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Control 'btnGo' has no event OnChange");
  }
  EXPECT_THROW(GetControlEvent(&button, "OnChange"), Exception);
}

TEST(ControlEvents, OtherControlClassesPublishEventsByRegistration) {
  QSlider slider;
  EXPECT_FALSE(HasControlEvent(&slider, "OnChange"));
  RegisterControlEvent<QSlider>("OnChange", &QSlider::valueChanged);
  Counter counter;
  SetControlEvent(&slider, "OnChange", counter.Handler());
  slider.setValue(5);
  EXPECT_EQ(counter.Calls, 1);
}

}  // namespace
