#include "dialogkit/resources.h"

#include <QApplication>
#include <QFile>
#include <QIconEngine>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>

#include <utility>

namespace dlgkit {
namespace {

// The drawing at `size` (its own when invalid) in pixels of the screen's unit,
// `ratio` device pixels to each.
QPixmap Render(const QString& path, QSize size, qreal ratio)
{
    if (!QFile::exists(path) || !(ratio > 0)) {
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
    QPixmap pixmap(size * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return pixmap;
}

QSize DefaultSize(const QString& path)
{
    if (!QFile::exists(path)) {
        return {};
    }
    const QSvgRenderer renderer(path);
    return renderer.isValid() ? renderer.defaultSize() : QSize();
}

// An icon that draws its SVG afresh for every size it is asked for: a QIcon
// asks for the size it is shown at times the device pixel ratio.
class SvgIconEngine : public QIconEngine {
public:
    SvgIconEngine(QString path, QList<QSize> sizes) : m_path(std::move(path)), m_sizes(std::move(sizes)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal ratio = painter->device() != nullptr ? painter->device()->devicePixelRatioF() : 1.0;
        QPixmap drawn = pixmap(rect.size() * ratio, mode, state);
        drawn.setDevicePixelRatio(ratio);
        painter->drawPixmap(rect, drawn);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State /*state*/) override
    {
        QPixmap drawn = Render(m_path, size, 1.0);
        if (mode == QIcon::Normal || drawn.isNull() || qApp == nullptr) {
            return drawn;
        }
        // Greyed or highlighted the way the style shows such an icon.
        QStyleOption option;
        option.palette = QApplication::palette();
        return QApplication::style()->generatedIconPixmap(mode, drawn, &option);
    }

    QSize actualSize(const QSize& size, QIcon::Mode /*mode*/, QIcon::State /*state*/) override { return size; }
    QList<QSize> availableSizes(QIcon::Mode /*mode*/, QIcon::State /*state*/) override { return m_sizes; }
    [[nodiscard]] QIconEngine* clone() const override { return new SvgIconEngine(m_path, m_sizes); }
    [[nodiscard]] QString key() const override { return QStringLiteral("dlgkit-svg"); }

private:
    QString m_path;
    QList<QSize> m_sizes;
};

}  // namespace

QString BitmapPath(int id)
{
    return QStringLiteral(":/bitmap/%1").arg(id);
}

QString IconPath(int id)
{
    return QStringLiteral(":/icon/%1").arg(id);
}

QPixmap LoadBitmap(int id, qreal devicePixelRatio)
{
    return Render(BitmapPath(id), QSize(), devicePixelRatio);
}

QIcon LoadBitmapIcon(int id)
{
    const QString path = BitmapPath(id);
    const QSize size = DefaultSize(path);
    if (size.isEmpty()) {
        return {};
    }
    return QIcon(new SvgIconEngine(path, {size}));
}

QPixmap LoadIconPixmap(int id, int size, qreal devicePixelRatio)
{
    return Render(IconPath(id), QSize(size, size), devicePixelRatio);
}

QIcon LoadIcon(int id)
{
    const QString path = IconPath(id);
    if (DefaultSize(path).isEmpty()) {
        return {};
    }
    return QIcon(new SvgIconEngine(path, {QSize(16, 16), QSize(32, 32), QSize(48, 48)}));
}

}  // namespace dlgkit
