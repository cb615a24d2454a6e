// Helpers of the GUI tests: waiting for the event loop, and acting on a
// modal window from inside its modal run.
#pragma once

#include "dialogkit/modal.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <utility>

namespace dlgkit::test {

// Processes events until `done` holds or `timeoutMs` pass; the last `done`.
inline bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 3000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs) {
            return done();
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

inline void Pump(int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

// Calls `action` with the next modal window that opens, from inside its
// modal run; `action` must end that run (close the window). Start it before
// the click that opens the modal window. Gives up after `timeoutMs`.
inline void OnNextModal(std::function<void(QWidget*)> action, int timeoutMs = 5000)
{
    QPointer<QWidget> before = TopModalWindow();
    auto* timer = new QTimer;
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, before, clock, action = std::move(action), timeoutMs] {
        QWidget* modal = TopModalWindow();
        if (modal != nullptr && modal != before.data()) {
            timer->stop();
            timer->deleteLater();
            action(modal);
            return;
        }
        if (clock->elapsed() > timeoutMs) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
}

// While it lives, hands every modal window that opens to `action`, which must
// close it; counts them.
class ModalWatcher {
public:
    explicit ModalWatcher(std::function<void(QWidget*)> action) : m_action(std::move(action))
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (QWidget* modal = TopModalWindow(); modal != nullptr && !m_busy) {
                m_busy = true;
                ++m_count;
                m_action(modal);
                m_busy = false;
            }
        });
        m_timer.start();
    }
    [[nodiscard]] int count() const { return m_count; }

private:
    std::function<void(QWidget*)> m_action;
    QTimer m_timer;
    int m_count = 0;
    bool m_busy = false;
};

}  // namespace dlgkit::test
