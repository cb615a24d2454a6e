// Bitmaps and icons of a program, by resource id. A program links a Qt
// resource library whose SVG drawings carry the aliases ":/bitmap/<id>" and
// ":/icon/<id>"; the SVG's width and height are the picture's nominal size in
// pixels. A missing or unreadable resource gives a null pixmap / icon.
//
// A picture is drawn from its SVG for the pixel density of the screen it is
// shown on: at a device pixel ratio of 2 (a dense screen, or QT_SCALE_FACTOR
// 2) it has twice the pixels each way and the same size on the screen, so its
// lines and words are as sharp as the window's own.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace dlgkit {

QString BitmapPath(int id);
QString IconPath(int id);

// The drawing at its own default size, for `devicePixelRatio` device pixels
// to a pixel.
QPixmap LoadBitmap(int id, qreal devicePixelRatio = 1);
// The same as an icon, drawn from the SVG at whatever size and density it is
// shown; its one available size is the drawing's own.
QIcon LoadBitmapIcon(int id);
// The icon drawn from its SVG at whatever size and density it is shown; it
// names 16, 32 and 48 pixels as its sizes (availableSizes), for a window
// manager or a button that picks one of those an icon offers.
QIcon LoadIcon(int id);
// The icon drawn at one size.
QPixmap LoadIconPixmap(int id, int size = 32, qreal devicePixelRatio = 1);

}  // namespace dlgkit
