/*
 * Fits a window's frame into the free area of its screen. KeepOnScreen picks the screen under the
 * window's centre and adds the frame margins from FrameMarginsOf to the client geometry.
 * KeepWithin then moves that outer rectangle, and shrinks it too for a resizable window, and
 * KeepOnScreen takes the margins off again. Before the window has a frame of its own,
 * FrameMarginsOf borrows the visible main window's; OpeningScreen gives the main window's screen
 * or else the primary one.
 */
#include "dialogkit/screen_fit.h"

#include "dialogkit/application.h"
#include "dialogkit/dialog.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace dlgkit {

QRect KeepWithin(QRect outer, const QRect& area, bool resizable)
{
    if (resizable) {
        outer.setSize(outer.size().boundedTo(area.size()));
    }
    // Right and bottom first, so that a window larger than the area keeps
    // its top left corner in it.
    outer.moveRight(std::min(outer.right(), area.right()));
    // Example: outer 1000,100 sized 400x300 in area 0,30 sized 1280x994 has right 1399, past the
    // area's 1279, so it moves left to 880.
    outer.moveBottom(std::min(outer.bottom(), area.bottom()));
    outer.moveLeft(std::max(outer.left(), area.left()));
    outer.moveTop(std::max(outer.top(), area.top()));
    return outer;
}

namespace {

QMargins OwnFrameMargins(const QWidget& w)
{
    const QRect frame = w.frameGeometry();
    const QRect client = w.geometry();
    return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
            frame.bottom() - client.bottom()};
}

}  // namespace

QMargins FrameMarginsOf(const QWidget& window)
{
    // Margins that are all zero are taken as not yet known.
    if (const QMargins own = OwnFrameMargins(window); !own.isNull()) {
        return own;
    }
    const Dialog* main = MainWindow();
    return main != nullptr && main != &window && main->isVisible() ? OwnFrameMargins(*main) : QMargins();
}

QScreen* OpeningScreen()
{
    const Dialog* main = MainWindow();
    return main != nullptr && main->screen() != nullptr ? main->screen() : QGuiApplication::primaryScreen();
}

void KeepOnScreen(QWidget& window)
{
    const QScreen* screen = QGuiApplication::screenAt(window.geometry().center());
    if (screen == nullptr) {
        screen = window.screen();
    }
    if (screen == nullptr) {
        return;
    }
    // Equal minimum and maximum sizes mark a fixed window, which is only moved and never resized.
    const bool resizable = window.minimumSize() != window.maximumSize();
    const QMargins frame = FrameMarginsOf(window);
    const QRect outer = KeepWithin(window.geometry().marginsAdded(frame), screen->availableGeometry(), resizable);
    if (resizable) {
        window.setGeometry(outer.marginsRemoved(frame));
    } else {
        window.move(outer.topLeft());
    }
}

}  // namespace dlgkit
