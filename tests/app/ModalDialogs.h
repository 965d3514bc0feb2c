#pragma once
// Driving windows that a flow opens modally: the test's action runs once the
// window shows, from the event loop that shows it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

// Runs AAct on the first modal window of class T; when none shows within
// ATimeoutMs, the test fails and any modal window is closed, so that a
// failing test never hangs.
template <typename T>
void WhenModal(std::function<void(T&)> AAct, int ATimeoutMs = 5000) {
  auto* poll = new QTimer;
  auto waited = std::make_shared<int>(0);
  QObject::connect(poll, &QTimer::timeout, [poll, waited, AAct, ATimeoutMs] {
    if (T* window = qobject_cast<T*>(QApplication::activeModalWidget())) {
      poll->stop();
      poll->deleteLater();
      AAct(*window);
      return;
    }
    *waited += poll->interval();
    if (*waited < ATimeoutMs) return;
    poll->stop();
    poll->deleteLater();
    ADD_FAILURE() << "no modal " << T::staticMetaObject.className() << " showed";
    if (QWidget* open = QApplication::activeModalWidget()) open->close();
  });
  poll->start(10);
}
