// Helpers of the GUI tests: waiting for the event loop, acting on a modal
// window from inside its modal run, reading an edit box as it shows, moving a
// window between screens of different pixel density.
#pragma once

#include "dialogkit/modal.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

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

// Where an edit box, painted as on the screen, draws its cursor line: the
// middle of the rectangle it reports around the cursor.
inline int CursorX(QLineEdit& edit)
{
    (void)edit.grab();
    const QRect around = edit.inputMethodQuery(Qt::ImCursorRectangle).toRect();
    return around.x() + around.width() / 2;
}

// Whether an edit box, painted as on the screen, shows its text from the
// first character on. QLineEdit scrolls its text while it paints, to keep the
// cursor in view; so the box is painted first, then the cursor's place is
// read: at the start of the text, it lies inside the box only when the text
// is not scrolled off to the left.
inline ::testing::AssertionResult ShowsItsTextFromTheStart(QLineEdit& edit)
{
    if (edit.cursorPosition() != 0) {
        return ::testing::AssertionFailure()
               << "the cursor stands at " << edit.cursorPosition() << " of \"" << edit.text().toStdString() << "\"";
    }
    const int x = CursorX(edit);
    const int first = QFontMetrics(edit.font()).horizontalAdvance(edit.text().left(1));
    if (x < 0 || x + first > edit.width()) {
        return ::testing::AssertionFailure() << "\"" << edit.text().toStdString() << "\" begins at x " << x
                                             << " in a box " << edit.width() << " pixels wide";
    }
    return ::testing::AssertionSuccess();
}

// Whether the platform was started with two screens of different pixel
// density, two device pixels to a pixel and one (dialogkit's
// testdata/two_densities.json), as the picture tests run a second time.
inline bool TwoDensities()
{
    return qEnvironmentVariable("QT_QPA_PLATFORM").contains(QLatin1String("two_densities"));
}

// A screen of another pixel density than `window`'s, else null.
inline QScreen* ScreenOfOtherDensity(const QWidget& window)
{
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen->devicePixelRatio() != window.devicePixelRatioF()) {
            return screen;
        }
    }
    return nullptr;
}

// Moves a shown top-level window onto `screen`; whether it got there.
inline bool MoveOnto(QWidget& window, QScreen* screen)
{
    window.move(screen->geometry().topLeft() + QPoint(40, 40));
    return WaitUntil([&] { return window.screen() == screen; });
}

}  // namespace dlgkit::test
