// Shared checks of the drawing tests: a drawing loads through Qt Svg without a
// warning, at its nominal size, and draws something.
#pragma once

#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QSvgRenderer>
#include <gtest/gtest.h>

#include <memory>

namespace korvex::pictures {

// Text in the drawings needs fonts, fonts need a GUI application.
class GuiEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        static int argc = 1;
        static char name[] = "pictures_test";
        static char* argv[] = {name, nullptr};
        app_ = std::make_unique<QGuiApplication>(argc, argv);
    }
    void TearDown() override { app_.reset(); }

private:
    std::unique_ptr<QGuiApplication> app_;
};

inline QStringList& SvgWarnings()
{
    static QStringList warnings;
    return warnings;
}

inline void CollectSvgWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    const QByteArray category = context.category != nullptr ? QByteArray(context.category) : QByteArray();
    if (type != QtDebugMsg && type != QtInfoMsg && category.startsWith("qt.svg")) {
        SvgWarnings() << message;
    }
}

// Loads and renders the drawing at `path`; reports through GoogleTest.
inline void ExpectDrawing(const QString& path, QSize nominal)
{
    SvgWarnings().clear();
    const QtMessageHandler previous = qInstallMessageHandler(CollectSvgWarnings);
    QSvgRenderer renderer(path);
    QImage image(nominal, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        renderer.render(&painter);
    }
    qInstallMessageHandler(previous);
    EXPECT_TRUE(renderer.isValid()) << path.toStdString();
    EXPECT_EQ(renderer.defaultSize(), nominal) << path.toStdString();
    EXPECT_TRUE(SvgWarnings().isEmpty()) << path.toStdString() << ": " << SvgWarnings().join("; ").toStdString();
    int drawn = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            drawn += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
        }
    }
    EXPECT_GT(drawn, nominal.width() * nominal.height() / 10) << path.toStdString() << " draws almost nothing";
}

}  // namespace korvex::pictures
