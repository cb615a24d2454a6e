// The launcher's drawings: both flags and the icon, and nothing of the main
// program's pictures.
#include <QFile>
#include <gtest/gtest.h>

#include "resources/pictures/picture_check.h"

namespace {

// GoogleTest takes ownership of the environment and sets it up before any test runs, so the
// QGuiApplication that text rendering needs exists throughout. The pointer is kept only so that
// the registration runs at start-up.
const auto* const kGui = ::testing::AddGlobalTestEnvironment(new korvex::pictures::GuiEnvironment);

TEST(LauncherPictures, FlagsAndIconLoadAtTheirNominalSize)
{
    korvex::pictures::ExpectDrawing(QStringLiteral(":/bitmap/131"), QSize(100, 50));
    korvex::pictures::ExpectDrawing(QStringLiteral(":/bitmap/130"), QSize(100, 50));
    korvex::pictures::ExpectDrawing(QStringLiteral(":/icon/128"), QSize(32, 32));
}

TEST(LauncherPictures, RussianFlagHasItsThreeBands)
{
    QSvgRenderer renderer(QStringLiteral(":/bitmap/131"));
    QImage image(100, 50, QImage::Format_ARGB32);
    image.fill(Qt::black);
    {
        QPainter painter(&image);
        renderer.render(&painter);
    }
    // Rows 8, 25 and 42 fall in the top, middle and bottom thirds of the 50-pixel height. The
    // black fill makes any band left undrawn fail the white check.
    const QColor top = image.pixelColor(50, 8);
    const QColor middle = image.pixelColor(50, 25);
    const QColor bottom = image.pixelColor(50, 42);
    EXPECT_GT(top.lightness(), 240) << "white";
    EXPECT_GT(middle.blue(), 120);
    EXPECT_LT(middle.red(), 60) << "blue";
    EXPECT_GT(bottom.red(), 180);
    EXPECT_LT(bottom.blue(), 60) << "red";
}

// Both ids name pictures of the main program's windows.
TEST(LauncherPictures, CarryNoneOfTheMainProgramsPictures)
{
    EXPECT_FALSE(QFile::exists(QStringLiteral(":/bitmap/140")));
    EXPECT_FALSE(QFile::exists(QStringLiteral(":/icon/138")));
}

}  // namespace
