#pragma once
// Drives the modal windows that a call opens, the way a user would: each
// step acts on the next window of its class that becomes the active modal
// one (a new dialog, a message box, or a dialog again once the box over it
// closed), in the order given; a window of another class that is active
// only between two of them (the dialog under a closing wizard) is passed
// over, but a message box never is. An unexpected message box, or a window
// that stays open for seconds without a step acting on it, fails the test
// and is closed, so a test never hangs.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <functional>

namespace ModalTest {

class TModalDriver {
 public:
  using TStep = std::function<void(QWidget*)>;

  TModalDriver() {
    // Two drivers would both take the same windows.
    EXPECT_EQ(Alive()++, 0) << "one modal driver at a time";
    FTimer.setInterval(20);
    QObject::connect(&FTimer, &QTimer::timeout, [this] { Poll(); });
    FTimer.start();
  }
  ~TModalDriver() {
    --Alive();
    EXPECT_TRUE(FSteps.isEmpty()) << FSteps.size() << " modal window(s) never opened";
  }
  TModalDriver(const TModalDriver&) = delete;
  TModalDriver& operator=(const TModalDriver&) = delete;

  // A step for the next modal window that is a T.
  template <typename T>
  TModalDriver& On(std::function<void(T&)> AStep) {
    FSteps.append({&T::staticMetaObject, [AStep](QWidget* AWindow) { AStep(*static_cast<T*>(AWindow)); }});
    return *this;
  }
  // The next window is a message box: its text is kept in Boxes and the
  // button pressed.
  TModalDriver& Box(QMessageBox::StandardButton AButton = QMessageBox::Ok) {
    return On<QMessageBox>([this, AButton](QMessageBox& ABox) {
      Boxes.append(ABox.text());
      QAbstractButton* button = ABox.button(AButton);
      if (!button) {
        ADD_FAILURE() << "the box \"" << ABox.text().toStdString() << "\" has no such button";
        ABox.close();
        return;
      }
      QTest::mouseClick(button, Qt::LeftButton);
    });
  }

  // The texts of the message boxes answered, in order.
  QStringList Boxes;

 private:
  void Poll() {
    QWidget* window = QApplication::activeModalWidget();
    if (!window || !window->isVisible()) {
      FCurrent = nullptr;
      return;
    }
    if (window == FCurrent) {
      if (FOpenFor.elapsed() > 10000) {
        ADD_FAILURE() << "modal window \"" << window->windowTitle().toStdString() << "\" left open";
        window->close();
      }
      return;
    }
    FCurrent = window;
    FOpenFor.start();
    const auto* box = qobject_cast<QMessageBox*>(window);
    const bool expected = !FSteps.isEmpty() && FSteps.first().Type->cast(window);
    if (!expected && !box) return;  // passed over; the time limit still holds
    if (!expected) {
      ADD_FAILURE() << "unexpected modal window " << window->metaObject()->className() << " \""
                    << window->windowTitle().toStdString() << "\" "
                    << (box ? box->text().toStdString() : std::string());
      window->close();
      return;
    }
    // Run outside the poll: a step that opens the next window blocks in
    // its event loop, and Qt does not fire a timer again while its own
    // handler runs.
    QTimer::singleShot(0, [step = FSteps.takeFirst().Run, target = QPointer<QWidget>(window)] {
      if (target) step(target);
    });
  }

  static int& Alive() {
    static int count = 0;
    return count;
  }

  struct TTypedStep {
    const QMetaObject* Type;
    TStep Run;
  };

  QTimer FTimer;
  QList<TTypedStep> FSteps;
  QPointer<QWidget> FCurrent;
  QElapsedTimer FOpenFor;
};

// Replaces the text of a line edit as typed keys.
inline void TypeInto(QWidget* AEdit, const QString& AText) {
  AEdit->setFocus();
  QTest::keyClick(AEdit, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(AEdit, Qt::Key_Delete);
  QTest::keyClicks(AEdit, AText);
}

// A step for a file dialog: AName typed in AFolder and taken with Enter, as
// a user picks a file.
inline std::function<void(QFileDialog&)> ChooseFile(const QString& AFolder, const QString& AName) {
  return [AFolder, AName](QFileDialog& ADialog) {
    ADialog.setDirectory(AFolder);
    auto* edit = ADialog.findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(edit, nullptr);
    TypeInto(edit, AName);
    QTest::keyClick(edit, Qt::Key_Return);
  };
}

}  // namespace ModalTest
