#include "dialogkit/resources.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

namespace dlgkit {
namespace {

QPixmap Render(const QString& path, QSize size)
{
    if (!QFile::exists(path)) {
        return {};
    }
    QSvgRenderer renderer(path);
    if (!renderer.isValid()) {
        return {};
    }
    if (!size.isValid() || size.isEmpty()) {
        size = renderer.defaultSize();
    }
    if (size.isEmpty()) {
        return {};
    }
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return pixmap;
}

}  // namespace

QString BitmapPath(int id)
{
    return QStringLiteral(":/bitmap/%1").arg(id);
}

QString IconPath(int id)
{
    return QStringLiteral(":/icon/%1").arg(id);
}

QPixmap LoadBitmap(int id)
{
    return Render(BitmapPath(id), QSize());
}

QPixmap LoadIconPixmap(int id, int size)
{
    return Render(IconPath(id), QSize(size, size));
}

QIcon LoadIcon(int id)
{
    QIcon icon;
    for (int size : {16, 32, 48}) {
        const QPixmap pixmap = LoadIconPixmap(id, size);
        if (pixmap.isNull()) {
            return {};
        }
        icon.addPixmap(pixmap);
    }
    return icon;
}

}  // namespace dlgkit
