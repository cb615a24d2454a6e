// Keeping a window on its screen. A window opens where its template puts it,
// relative to the main window, and a template laid out for a small desktop
// font can reach past the screen's edge on a larger one (or at a scale of
// 2): its frame, title bar included, is moved into the screen's free area,
// so that every window can be read and moved with the mouse.
#pragma once

#include <QMargins>
#include <QRect>

class QScreen;
class QWidget;

namespace dlgkit {

// `outer` moved into `area`, and no larger than `area` where `resizable`.
// A fixed window larger than the area keeps its size and its top left
// corner in the area: the title bar stays within reach.
QRect KeepWithin(QRect outer, const QRect& area, bool resizable);

// The frame the window manager puts round `window`: its own once it is
// known (after the window has been shown), else the main window's, which
// the same window manager drew.
QMargins FrameMarginsOf(const QWidget& window);

// The screen a new window opens on: the main window's, else the primary one.
QScreen* OpeningScreen();

// Moves `window`, frame and all, into the free area of the screen it is on,
// and makes it smaller where it can be resized and does not fit.
void KeepOnScreen(QWidget& window);

}  // namespace dlgkit
