// Bitmaps and icons of a program, by resource id. A program links a Qt
// resource library whose SVG drawings carry the aliases ":/bitmap/<id>" and
// ":/icon/<id>"; the SVG's width and height are the picture's nominal size in
// pixels. A missing or unreadable resource gives a null pixmap / icon.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace dlgkit {

QString BitmapPath(int id);
QString IconPath(int id);

// The drawing at its own default size.
QPixmap LoadBitmap(int id);
// The icon as the platform's 32x32 standard icon (and whatever other sizes
// Qt asks the QIcon for, drawn from the same SVG).
QIcon LoadIcon(int id);
// The icon drawn at one size.
QPixmap LoadIconPixmap(int id, int size = 32);

}  // namespace dlgkit
