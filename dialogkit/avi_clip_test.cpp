/*
 * Checks the AVI reader against clips that MakeAvi builds in memory from a TestClip description,
 * then checks the animation control that loads such clips from files. The reader tests decode
 * every frame into one reused QImage, so the RLE8 cases depend on decode order: each frame draws
 * over what the previous call left. Image rows run top to bottom while the clip stores them
 * bottom-up, so a frame's first stored row shows at y = Height() - 1. The control tests run in a
 * temporary working directory and also check that MessageCapture recorded no messages.
 */
#include "dialogkit/animate_control.h"
#include "dialogkit/avi_clip.h"
#include "dialogkit/avi_test_writer.h"
#include "dialogkit/gui_test_util.h"
#include "dialogkit/message_box.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace dlgkit {
namespace {

using test::MakeAvi;
using test::TestClip;

const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kRed = qRgb(255, 0, 0);
const QRgb kGreen = qRgb(0, 255, 0);
const QRgb kBlue = qRgb(0, 0, 255);

// Uncompressed 8-bit 4x2 frame: bottom row (stored first) then top row.
QByteArray Frame8(char bottom, char top)
{
    // Each row holds one byte per pixel with no padding, since 4 bytes is already a multiple of
    // four; Frame8(1, 2) is red at the bottom and green at the top.
    return QByteArray(4, bottom) + QByteArray(4, top);
}

TestClip ThreeColourClip()
{
    TestClip s;
    s.palette = {kBlack, kRed, kGreen, kBlue};
    // Each frame is one solid colour (red, then green, then blue), so a single pixel tells which
    // frame is shown.
    s.frames = {Frame8(1, 1), Frame8(2, 2), Frame8(3, 3)};
    return s;
}

// Takes ints so that codes and indices can be written as numbers; each value is cut to its low
// byte, so 255 becomes 0xFF.
QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray b;
    for (int v : values) {
        b.append(char(v));
    }
    return b;
}

// --- The reader ----------------------------------------------------------

TEST(AviClip, ReadsUncompressedPalettizedFramesBottomUp)
{
    TestClip s;
    s.palette = {kBlack, kRed, kGreen, kBlue};
    s.frames = {Frame8(1, 2), Frame8(3, 3)};
    AviClip clip;
    ASSERT_TRUE(clip.Parse(MakeAvi(s)));
    EXPECT_EQ(clip.Width(), 4);
    EXPECT_EQ(clip.Height(), 2);
    EXPECT_EQ(clip.FrameCount(), 2);
    EXPECT_EQ(clip.FrameIntervalMs(), 10);
    QImage frame;
    ASSERT_TRUE(clip.DecodeFrame(0, frame));
    EXPECT_EQ(frame.pixel(0, 0), kGreen) << "the row stored last is the top row";
    EXPECT_EQ(frame.pixel(3, 1), kRed);
    ASSERT_TRUE(clip.DecodeFrame(1, frame));
    EXPECT_EQ(frame.pixel(2, 0), kBlue);
    // Index 2 is past the two frames, so decoding fails instead of reading.
    EXPECT_FALSE(clip.DecodeFrame(2, frame));
}

TEST(AviClip, Rle8FramesDrawOverThePreviousFrame)
{
    TestClip s;
    s.compression = avi::kBiRle8;
    s.frameId = "00dc";
    s.palette = {kBlack, kRed, kGreen, kBlue};
    // RLE8 codes: a nonzero first byte is a run (count, index); 0,0 ends a row, 0,1 ends the
    // bitmap, 0,2,dx,dy moves, and 0,n with n >= 3 starts n literal indices.
    s.frames = {
        // Row 0 (bottom): four reds; row 1: a literal string green, blue, green, red.
        Bytes({4, 1, 0, 0, 0, 4, 2, 3, 2, 1, 0, 1}),
        // Skip to x 1 of row 1 and paint one red; the rest stays.
        Bytes({0, 2, 1, 1, 1, 1, 0, 1}),
        // A run past the row's end is clipped.
        Bytes({9, 2, 0, 1}),
    };
    AviClip clip;
    ASSERT_TRUE(clip.Parse(MakeAvi(s)));
    EXPECT_EQ(clip.GetCompression(), AviClip::Compression::Rle8);
    QImage frame;
    ASSERT_TRUE(clip.DecodeFrame(0, frame));
    EXPECT_EQ(frame.pixel(0, 1), kRed);
    EXPECT_EQ(frame.pixel(0, 0), kGreen);
    EXPECT_EQ(frame.pixel(1, 0), kBlue);
    EXPECT_EQ(frame.pixel(3, 0), kRed);
    // The delta 0,2,1,1 moves from (0,0) to x 1 of stored row 1, which is the top image row, so
    // only pixel (1,0) changes.
    ASSERT_TRUE(clip.DecodeFrame(1, frame));
    EXPECT_EQ(frame.pixel(0, 0), kGreen) << "untouched pixels keep the previous frame";
    EXPECT_EQ(frame.pixel(1, 0), kRed);
    EXPECT_EQ(frame.pixel(2, 0), kGreen);
    // The 9-pixel green run covers all four pixels of the bottom row, and its five extra pixels
    // are dropped without error.
    ASSERT_TRUE(clip.DecodeFrame(2, frame));
    EXPECT_EQ(frame.pixel(3, 1), kGreen);
}

TEST(AviClip, Reads24BitFramesWithPaddedRows)
{
    TestClip s;
    s.width = 2;
    s.height = 2;
    s.bitCount = 24;
    // Rows of 6 bytes padded to 8; BGR.
    s.frames = {Bytes({255, 0, 0, 0, 255, 0, 0, 0, 0, 0, 255, 255, 255, 255, 0, 0})};
    AviClip clip;
    ASSERT_TRUE(clip.Parse(MakeAvi(s)));
    QImage frame;
    ASSERT_TRUE(clip.DecodeFrame(0, frame));
    // Bottom-row bytes 255,0,0 and 0,255,0 are blue and green; in the top row, 0,0,255 is red.
    EXPECT_EQ(frame.pixel(0, 1), kBlue);
    EXPECT_EQ(frame.pixel(1, 1), kGreen);
    EXPECT_EQ(frame.pixel(0, 0), kRed);
    EXPECT_EQ(frame.pixel(1, 0), qRgb(255, 255, 255));
}

TEST(AviClip, RefusesWhatItCannotPlay)
{
    const QByteArray good = MakeAvi(ThreeColourClip());
    AviClip clip;
    EXPECT_FALSE(clip.Parse(QByteArray()));
    // A RIFF header of size 4 whose form type is WAVE, not AVI.
    EXPECT_FALSE(clip.Parse(QByteArray("RIFF\x04\0\0\0WAVE", 12)));
    EXPECT_FALSE(clip.Parse(good.left(good.size() / 2))) << "truncated";
    EXPECT_FALSE(clip.IsValid());

    TestClip sixteen = ThreeColourClip();
    sixteen.bitCount = 16;
    // 16-bit frames are neither palettized nor 24-bit, so the clip is refused.
    EXPECT_FALSE(clip.Parse(MakeAvi(sixteen)));

    TestClip noFrames = ThreeColourClip();
    noFrames.frames.clear();
    EXPECT_FALSE(clip.Parse(MakeAvi(noFrames)));

    TestClip otherStream = ThreeColourClip();
    otherStream.frameId = "01wb";
    EXPECT_FALSE(clip.Parse(MakeAvi(otherStream))) << "chunks of another stream are no frames";

    TestClip shortFrame = ThreeColourClip();
    // Three bytes where a 4x2 frame needs eight. Parse accepts it, and the damage shows only when
    // frame 1 is decoded.
    shortFrame.frames[1] = QByteArray(3, '\1');
    ASSERT_TRUE(clip.Parse(MakeAvi(shortFrame)));
    QImage frame;
    EXPECT_TRUE(clip.DecodeFrame(0, frame));
    EXPECT_FALSE(clip.DecodeFrame(1, frame));
}

// Damaged headers: each case is one clip, refused or read with the interval
// it declares.
struct HeaderCase {
    const char* name;
    std::uint32_t usPerFrame;
    std::uint32_t scale;
    std::uint32_t rate;
    int height;
    std::uint32_t compression;
    int intervalMs;  // 0: the clip is refused
};

// Lets gtest print a failing case by its name instead of its raw bytes.
void PrintTo(const HeaderCase& c, std::ostream* os)
{
    *os << c.name;
}

class AviClipHeader : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(AviClipHeader, IsReadOrRefusedWhole)
{
    const HeaderCase& c = GetParam();
    TestClip s = ThreeColourClip();
    s.usPerFrame = c.usPerFrame;
    s.scale = c.scale;
    s.rate = c.rate;
    s.height = c.height;
    s.compression = c.compression;
    // The run-length cases need RLE8 data: a run of four reds, end of row, a run of four greens,
    // end of bitmap.
    if (c.compression == avi::kBiRle8) {
        s.frames = {Bytes({4, 1, 0, 0, 4, 2, 0, 1})};
    }
    AviClip clip;
    const bool read = clip.Parse(MakeAvi(s));
    if (c.intervalMs == 0) {
        EXPECT_FALSE(read);
        EXPECT_FALSE(clip.IsValid());
        return;
    }
    ASSERT_TRUE(read);
    EXPECT_EQ(clip.FrameIntervalMs(), c.intervalMs);
    EXPECT_EQ(clip.Height(), 2);
    QImage frame;
    EXPECT_TRUE(clip.DecodeFrame(0, frame));
}

// 40000 µs gives 40 ms. Without microseconds, scale / rate = 1/25 s gives 40 ms. With neither, the
// default is 100 ms. 3600 s per frame is clamped to 60000 ms, and 0xFFFFFFFF s is refused. A
// height of -2 is read as top-down rows of height 2. Top-down RLE8, INT_MIN heights and a height
// one past 8192 are all refused.
INSTANTIATE_TEST_SUITE_P(
    Damaged, AviClipHeader,
    ::testing::Values(HeaderCase{"MicrosecondsPerFrame", 40000, 1, 100, 2, avi::kBiRgb, 40},
                      HeaderCase{"RateWithoutMicroseconds", 0, 1, 25, 2, avi::kBiRgb, 40},
                      HeaderCase{"NoIntervalAtAll", 0, 0, 0, 2, avi::kBiRgb, 100},
                      HeaderCase{"AnHourClampedToAMinute", 0, 3600, 1, 2, avi::kBiRgb, 60000},
                      HeaderCase{"IntervalBeyondAnyTimer", 0, 0xFFFFFFFFu, 1, 2, avi::kBiRgb, 0},
                      HeaderCase{"TopDownRows", 10000, 1, 100, -2, avi::kBiRgb, 10},
                      HeaderCase{"TopDownRunLengthFrames", 10000, 1, 100, -2, avi::kBiRle8, 0},
                      HeaderCase{"MostNegativeHeight", 10000, 1, 100, INT_MIN, avi::kBiRgb, 0},
                      HeaderCase{"MostNegativeHeightRunLength", 10000, 1, 100, INT_MIN, avi::kBiRle8, 0},
                      HeaderCase{"TallerThanTheLargestFrame", 10000, 1, 100, 8193, avi::kBiRgb, 0}),
    [](const ::testing::TestParamInfo<HeaderCase>& info) { return std::string(info.param.name); });

// Run-length frames whose codes leave the frame: what lies outside is
// dropped, a position beyond the largest frame the reader takes is damage.
QByteArray Repeated(const QByteArray& code, int times)
{
    QByteArray b;
    // Reserving up front avoids regrowth when a test repeats a code millions of times.
    b.reserve(code.size() * times);
    for (int i = 0; i < times; ++i) {
        b += code;
    }
    return b;
}

TEST(AviClip, Rle8CodesThatMoveBeyondTheLargestFrameAreDamage)
{
    TestClip s;
    s.compression = avi::kBiRle8;
    s.palette = {kBlack, kRed, kGreen};
    const QByteArray endOfBitmap = Bytes({0, 1});
    // Each 255,1 code moves 255 columns: 32 of them reach 8160, still within 8192, so that frame
    // decodes with the pixels past its 4-pixel row dropped, while 33 reach 8415 and are damage.
    // The delta 0,2,255,0 moves as far without painting. 8193 end-of-row codes reach row 8193. The
    // literal 0,3 carries three indices plus a pad byte to keep codes on even bytes; 2731 × 3 =
    // 8193 columns.
    s.frames = {
        Repeated(Bytes({255, 1}), 32) + endOfBitmap,                  // 8160 columns: dropped, not damage
        Repeated(Bytes({255, 1}), 33) + endOfBitmap,                  // 8415 columns
        Repeated(Bytes({0, 2, 255, 0}), 33) + endOfBitmap,            // skipped to 8415 columns
        Repeated(Bytes({0, 0}), 8193) + Bytes({1, 2}) + endOfBitmap,  // row 8193
        Repeated(Bytes({0, 3, 2, 2, 2, 0}), 2731) + endOfBitmap,      // literal strings to column 8193
    };
    AviClip clip;
    ASSERT_TRUE(clip.Parse(MakeAvi(s)));
    QImage frame;
    ASSERT_TRUE(clip.DecodeFrame(0, frame));
    // Frame 0's first run paints the bottom row red before the rest of it falls outside the frame.
    EXPECT_EQ(frame.pixel(3, 1), kRed);
    EXPECT_FALSE(clip.DecodeFrame(1, frame));
    EXPECT_FALSE(clip.DecodeFrame(2, frame));
    EXPECT_FALSE(clip.DecodeFrame(3, frame));
    EXPECT_FALSE(clip.DecodeFrame(4, frame));
}

// --- The control ---------------------------------------------------------

class AnimateControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Clips are written under Pictures in a temporary working directory and opened by relative
        // path. TearDown restores the previous directory for later tests.
        ASSERT_TRUE(dir.isValid());
        previous = QDir::currentPath();
        QDir::setCurrent(dir.path());
        QDir().mkpath("Pictures");
    }
    void TearDown() override { QDir::setCurrent(previous); }

    static void Write(const QString& path, const QByteArray& data)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
    }

    QTemporaryDir dir;
    QString previous;
    MessageCapture messages;
};

TEST_F(AnimateControlTest, AutoPlayLoopsTheClipFromTheCurrentDirectory)
{
    Write("Pictures/T1.avi", MakeAvi(ThreeColourClip()));
    AnimateControl control(true, false, true);
    control.resize(40, 30);
    control.show();
    // With these flags, a successful Open starts playback at frame 0.
    ASSERT_TRUE(control.Open("Pictures/T1.avi"));
    EXPECT_TRUE(control.IsPlaying());
    EXPECT_EQ(control.CurrentFrame(), 0);
    EXPECT_EQ(control.FrameCount(), 3);
    EXPECT_EQ(control.CurrentImage().pixel(0, 0), kRed);
    // Waits for the last frame, the wrap to 0 and frame 1 again, so the control must loop rather
    // than stop after one pass.
    ASSERT_TRUE(test::WaitUntil([&] { return control.CurrentFrame() == 2; }));
    ASSERT_TRUE(test::WaitUntil([&] { return control.CurrentFrame() == 0; })) << "loops";
    ASSERT_TRUE(test::WaitUntil([&] { return control.CurrentFrame() == 1; }));
    EXPECT_EQ(control.size(), QSize(40, 30)) << "a centred control keeps its size";

    // The frame is drawn in the middle of the control.
    control.Stop();
    EXPECT_FALSE(control.IsPlaying());
    const int shown = control.CurrentFrame();
    const QImage grabbed = control.grab().toImage();
    // A 4x2 frame centred in 40x30 covers x 18–21 and y 14–15, so (19, 14) lies inside it. The
    // grab is opaque, so the expected colour carries full alpha, and which colour depends on the
    // frame shown when Stop ran.
    EXPECT_EQ(grabbed.pixel(19, 14), (shown == 1 ? kGreen : shown == 2 ? kBlue : kRed) | 0xFF000000u);
    // Events keep flowing for a while; a stopped control must not advance.
    test::Pump(40);
    EXPECT_EQ(control.CurrentFrame(), shown) << "stopped";
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(AnimateControlTest, MissingOrDamagedClipLeavesTheControlEmptyWithoutAMessage)
{
    Write("Pictures/T1.avi", MakeAvi(ThreeColourClip()));
    AnimateControl control(true, false, true);
    ASSERT_TRUE(control.Open("Pictures/T1.avi"));

    // A failed Open also drops the clip that was open before.
    EXPECT_FALSE(control.Open("Pictures/missing.avi"));
    EXPECT_FALSE(control.IsOpen());
    EXPECT_FALSE(control.IsPlaying());
    EXPECT_TRUE(control.CurrentImage().isNull());

    TestClip damaged = ThreeColourClip();
    // Only the last frame is short, yet Open refuses the clip although frames 0 and 1 are intact.
    damaged.frames[2] = QByteArray(2, '\1');
    Write("Pictures/T2.avi", MakeAvi(damaged));
    EXPECT_FALSE(control.Open("Pictures/T2.avi")) << "a clip damaged half-way is refused whole";
    Write("Pictures/T3.avi", QByteArray("not a clip"));
    EXPECT_FALSE(control.Open("Pictures/T3.avi"));
    EXPECT_TRUE(control.CurrentImage().isNull());
    EXPECT_TRUE(messages.messages().empty());
}

// 8 421 510 runs of 255 pixels are more columns than a 32-bit counter holds.
TEST_F(AnimateControlTest, ClipWhoseRunsOverflowAColumnCounterLeavesTheControlEmpty)
{
    // 8 421 510 × 255 = 2 147 485 050 columns, just over 2 147 483 647. The frame data alone is
    // about 16.8 MB.
    TestClip s;
    s.compression = avi::kBiRle8;
    s.palette = {kBlack, kRed};
    s.frames = {Repeated(Bytes({255, 1}), 8421510) + Bytes({0, 1})};
    Write("Pictures/T5.avi", MakeAvi(s));
    AnimateControl control(true, false, true);
    EXPECT_FALSE(control.Open("Pictures/T5.avi"));
    EXPECT_FALSE(control.IsOpen());
    EXPECT_TRUE(control.CurrentImage().isNull());
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(AnimateControlTest, TransparentClipShowsTheBackgroundForTheFirstPixelsColour)
{
    TestClip s;
    // The first frame uses index 1 (red) at the bottom and 2 (green) at the top; the second uses 4
    // and 5, so a key held as a colour can be told from one held as an index.
    s.palette = {kBlack, kRed, kGreen, kBlue, kRed, kGreen};
    // Top row green, bottom row red; entries 2 and 5 are both green.
    s.frames = {QByteArray(4, '\1') + QByteArray(4, '\2'), QByteArray(4, '\4') + QByteArray(4, '\5')};
    Write("Pictures/T4.avi", MakeAvi(s));
    AnimateControl control(true, true, false);
    ASSERT_TRUE(control.Open("Pictures/T4.avi"));
    EXPECT_FALSE(control.IsPlaying()) << "no auto-play";
    QImage image = control.CurrentImage();
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << "the key colour, green, shows through";
    EXPECT_EQ(image.pixel(0, 1), kRed | 0xFF000000u);

    // Now frame 1 is shown, whose green comes from entry 5 instead of entry 2.
    ASSERT_TRUE(control.Play(1, 1, 1));
    image = control.CurrentImage();
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << "the key is a colour, not a palette index";
    EXPECT_EQ(image.pixel(0, 1), kRed | 0xFF000000u);

    control.Close();
    EXPECT_FALSE(control.IsOpen());
    EXPECT_TRUE(control.CurrentImage().isNull());
}

TEST_F(AnimateControlTest, UncentredControlTakesTheFramesSize)
{
    Write("Pictures/T1.avi", MakeAvi(ThreeColourClip()));
    AnimateControl control(false, false, false);
    control.resize(100, 100);
    ASSERT_TRUE(control.Open("Pictures/T1.avi"));
    // Without centring, the control takes the 4x2 frame size, overriding the earlier resize.
    EXPECT_EQ(control.size(), QSize(4, 2));
}

}  // namespace
}  // namespace dlgkit
