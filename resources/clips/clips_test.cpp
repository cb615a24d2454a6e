// The preview clips as a player reads them: RIFF structure, stream format,
// palette, index, and every frame decoded from its run-length code.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "resources/clips/avi_writer.h"
#include "resources/clips/clips.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using korvex::clips::Rgb;

std::uint32_t U32(const Bytes& b, std::size_t at)
{
    return b.at(at) | (b.at(at + 1) << 8) | (b.at(at + 2) << 16) | (static_cast<std::uint32_t>(b.at(at + 3)) << 24);
}
std::uint16_t U16(const Bytes& b, std::size_t at)
{
    return static_cast<std::uint16_t>(b.at(at) | (b.at(at + 1) << 8));
}
std::string Fourcc(const Bytes& b, std::size_t at)
{
    return std::string(b.begin() + at, b.begin() + at + 4);
}

// BI_RLE8 as a bitmap reader decodes it; nullopt on any code that runs past
// the bitmap, a missing end-of-bitmap or data after it.
std::optional<Bytes> DecodeRle8(const Bytes& code, int width, int height)
{
    Bytes img(static_cast<std::size_t>(width) * height, 0);
    std::vector<int> written(static_cast<std::size_t>(width) * height, 0);
    int x = 0;
    int y = 0;  // bottom row first
    std::size_t i = 0;
    auto put = [&](std::uint8_t v) {
        if (x >= width || y >= height) {
            return false;
        }
        const std::size_t at = static_cast<std::size_t>(height - 1 - y) * width + x;
        img[at] = v;
        ++written[at];
        ++x;
        return true;
    };
    while (i + 1 < code.size()) {
        const std::uint8_t n = code[i];
        const std::uint8_t v = code[i + 1];
        i += 2;
        if (n > 0) {
            for (int k = 0; k < n; ++k) {
                if (!put(v)) {
                    return std::nullopt;
                }
            }
        } else if (v == 0) {
            x = 0;
            ++y;
        } else if (v == 1) {
            if (i != code.size()) {
                return std::nullopt;
            }
            for (int w : written) {
                if (w != 1) {
                    return std::nullopt;  // a frame must cover every pixel once
                }
            }
            return img;
        } else if (v == 2) {
            return std::nullopt;  // delta moves are not used by full frames
        } else {
            if (i + v > code.size()) {
                return std::nullopt;
            }
            for (int k = 0; k < v; ++k) {
                if (!put(code[i + k])) {
                    return std::nullopt;
                }
            }
            i += v + (v % 2);
        }
    }
    return std::nullopt;
}

struct ParsedAvi {
    std::uint32_t microSecPerFrame = 0, totalFrames = 0, streams = 0, width = 0, height = 0;
    std::string fccType, fccHandler;
    std::uint32_t rate = 0, scale = 0, length = 0;
    std::uint32_t biWidth = 0, biCompression = 0, clrUsed = 0;
    std::int32_t biHeight = 0;
    std::uint16_t bitCount = 0, planes = 0;
    std::vector<Rgb> palette;
    std::vector<std::pair<std::string, Bytes>> frames;  // chunk id, data, in 'movi' order
    std::vector<std::size_t> frameOffsets;              // relative to the 'movi' type
    struct Entry {
        std::string id;
        std::uint32_t flags, offset, size;
    };
    std::vector<Entry> index;
};

// Walks the RIFF tree; an ill-formed file yields a failed assertion.
void ParseAvi(const Bytes& b, ParsedAvi& out)
{
    ASSERT_GE(b.size(), 12u);
    ASSERT_EQ(Fourcc(b, 0), "RIFF");
    ASSERT_EQ(U32(b, 4) + 8, b.size()) << "RIFF size";
    ASSERT_EQ(Fourcc(b, 8), "AVI ");
    std::size_t moviType = 0;
    bool sawHdrl = false, sawMovi = false, sawIdx = false;
    std::function<void(std::size_t, std::size_t, const std::string&)> walk = [&](std::size_t at, std::size_t end,
                                                                                 const std::string& list) {
        while (at + 8 <= end) {
            const std::string id = Fourcc(b, at);
            const std::uint32_t size = U32(b, at + 4);
            ASSERT_LE(at + 8 + size, end) << "chunk " << id << " overruns its list";
            if (id == "LIST") {
                const std::string type = Fourcc(b, at + 8);
                if (type == "hdrl") sawHdrl = true;
                if (type == "movi") {
                    sawMovi = true;
                    moviType = at + 8;
                }
                walk(at + 12, at + 8 + size, type);
            } else if (id == "avih") {
                ASSERT_EQ(list, "hdrl");
                ASSERT_EQ(size, 56u);
                out.microSecPerFrame = U32(b, at + 8);
                out.totalFrames = U32(b, at + 24);
                out.streams = U32(b, at + 32);
                out.width = U32(b, at + 40);
                out.height = U32(b, at + 44);
            } else if (id == "strh") {
                ASSERT_EQ(list, "strl");
                ASSERT_GE(size, 48u);
                out.fccType = Fourcc(b, at + 8);
                out.fccHandler = Fourcc(b, at + 12);
                out.scale = U32(b, at + 28);
                out.rate = U32(b, at + 32);
                out.length = U32(b, at + 40);
            } else if (id == "strf") {
                ASSERT_EQ(list, "strl");
                ASSERT_GE(size, 40u);
                ASSERT_EQ(U32(b, at + 8), 40u);
                out.biWidth = U32(b, at + 12);
                out.biHeight = static_cast<std::int32_t>(U32(b, at + 16));
                out.planes = U16(b, at + 20);
                out.bitCount = U16(b, at + 22);
                out.biCompression = U32(b, at + 24);
                out.clrUsed = U32(b, at + 40);
                const std::uint32_t colours = out.clrUsed ? out.clrUsed : 256;
                ASSERT_EQ(size, 40 + 4 * colours);
                for (std::uint32_t k = 0; k < colours; ++k) {
                    const std::size_t p = at + 48 + 4 * k;
                    out.palette.push_back({b[p + 2], b[p + 1], b[p]});
                }
            } else if (id == "idx1") {
                sawIdx = true;
                ASSERT_EQ(size % 16, 0u);
                for (std::size_t p = at + 8; p < at + 8 + size; p += 16) {
                    out.index.push_back({Fourcc(b, p), U32(b, p + 4), U32(b, p + 8), U32(b, p + 12)});
                }
            } else if (list == "movi" && (id == "00dc" || id == "00db")) {
                out.frames.emplace_back(id, Bytes(b.begin() + at + 8, b.begin() + at + 8 + size));
                out.frameOffsets.push_back(at - moviType);
            }
            at += 8 + size + (size % 2);
        }
    };
    walk(12, b.size(), "RIFF");
    ASSERT_TRUE(sawHdrl);
    ASSERT_TRUE(sawMovi);
    ASSERT_TRUE(sawIdx);
}

Bytes ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// ---- run-length code -------------------------------------------------------

struct RleCase {
    const char* name;
    int width;
    int height;
    std::function<std::uint8_t(int x, int y)> pixel;
};

void PrintTo(const RleCase& c, std::ostream* os)
{
    *os << c.name;
}

class Rle8RoundTrip : public ::testing::TestWithParam<RleCase> {};

TEST_P(Rle8RoundTrip, DecodesToTheSamePixels)
{
    const RleCase& c = GetParam();
    Bytes img(static_cast<std::size_t>(c.width) * c.height);
    for (int y = 0; y < c.height; ++y) {
        for (int x = 0; x < c.width; ++x) {
            img[static_cast<std::size_t>(y) * c.width + x] = c.pixel(x, y);
        }
    }
    const Bytes code = korvex::clips::EncodeRle8(img, c.width, c.height);
    EXPECT_EQ(code.size() % 2, 0u);
    const auto back = DecodeRle8(code, c.width, c.height);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, img);
}

std::uint8_t Noise(int x, int y)
{
    std::uint32_t h = static_cast<std::uint32_t>(x) * 2654435761u ^ static_cast<std::uint32_t>(y) * 40503u;
    h ^= h >> 13;
    return static_cast<std::uint8_t>(h * 0x5bd1e995u >> 24);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, Rle8RoundTrip,
    ::testing::Values(
        RleCase{"OnePixel", 1, 1, [](int, int) { return std::uint8_t{7}; }},
        RleCase{"TwoDifferent", 2, 1, [](int x, int) { return static_cast<std::uint8_t>(x); }},
        RleCase{"ThreeDifferentOddLiteral", 3, 2, [](int x, int y) { return static_cast<std::uint8_t>(x + 3 * y); }},
        RleCase{"RunLongerThan255", 600, 2, [](int, int y) { return static_cast<std::uint8_t>(y); }},
        RleCase{"LiteralLongerThan255", 700, 1, [](int x, int) { return static_cast<std::uint8_t>(x % 251); }},
        RleCase{"PairsBetweenRuns", 41, 3,
                [](int x, int y) { return static_cast<std::uint8_t>((x / 2) % 2 == 0 ? y : 200 + x % 3); }},
        RleCase{"RunThenTailOfTwo", 9, 1, [](int x, int) { return static_cast<std::uint8_t>(x < 7 ? 4 : x); }},
        RleCase{"Noise", 250, 291, Noise},
        RleCase{"ZeroValues", 17, 5, [](int x, int) { return static_cast<std::uint8_t>(x % 4 == 0 ? 0 : 1); }}),
    [](const ::testing::TestParamInfo<RleCase>& info) { return std::string(info.param.name); });

TEST(Rle8, RowsAreStoredBottomUp)
{
    // top row 1 1 1, bottom row 2 2 2: the first code describes the bottom row
    const Bytes img = {1, 1, 1, 2, 2, 2};
    const Bytes code = korvex::clips::EncodeRle8(img, 3, 2);
    ASSERT_GE(code.size(), 2u);
    EXPECT_EQ(code[0], 3);
    EXPECT_EQ(code[1], 2);
    EXPECT_EQ(code[code.size() - 2], 0);
    EXPECT_EQ(code.back(), 1);
}

// ---- the container -----------------------------------------------------------

TEST(AviWriter, SmallClipParsesWithIndexPointingAtItsFrames)
{
    korvex::clips::AviClip clip;
    clip.width = 5;
    clip.height = 3;
    clip.framesPerSecond = 10;
    for (int k = 0; k < 256; ++k) {
        clip.palette[k] = {static_cast<std::uint8_t>(k), static_cast<std::uint8_t>(255 - k), 9};
    }
    const Bytes a(15, 3);
    Bytes b(15);
    for (int i = 0; i < 15; ++i) {
        b[i] = static_cast<std::uint8_t>(i);
    }
    clip.frames = {korvex::clips::EncodeRle8(a, 5, 3), korvex::clips::EncodeRle8(b, 5, 3)};
    const Bytes file = korvex::clips::SerializeAvi(clip);
    ParsedAvi avi;
    ParseAvi(file, avi);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(avi.totalFrames, 2u);
    EXPECT_EQ(avi.microSecPerFrame, 100000u);
    EXPECT_EQ(avi.palette.size(), 256u);
    EXPECT_EQ(avi.palette[200], (Rgb{200, 55, 9}));
    ASSERT_EQ(avi.index.size(), 2u);
    for (std::size_t k = 0; k < 2; ++k) {
        EXPECT_EQ(avi.index[k].id, "00dc");
        EXPECT_EQ(avi.index[k].flags & 0x10u, 0x10u) << "every frame is a key frame";
        EXPECT_EQ(avi.index[k].offset, avi.frameOffsets[k]);
        EXPECT_EQ(avi.index[k].size, avi.frames[k].second.size());
    }
    EXPECT_EQ(DecodeRle8(avi.frames[1].second, 5, 3).value(), b);
}

TEST(AviWriter, FailedWriteLeavesNoFile)
{
    korvex::clips::AviClip clip;
    clip.width = 1;
    clip.height = 1;
    clip.frames = {korvex::clips::EncodeRle8({0}, 1, 1)};
    const std::string path = std::string(KORVEX_CLIPS_DIR) + "/no-such-folder/x.avi";
    EXPECT_FALSE(korvex::clips::WriteAviFile(path, clip));
    EXPECT_FALSE(std::ifstream(path).good());
}

// ---- the clips the choosers play ---------------------------------------------

struct ClipCase {
    std::string file;
    int width;
    int height;
};

void PrintTo(const ClipCase& c, std::ostream* os)
{
    *os << c.file;
}

class BuiltClip : public ::testing::TestWithParam<ClipCase> {};

TEST_P(BuiltClip, PlaysAsAnRle8ClipOfTheControlsSize)
{
    const ClipCase& c = GetParam();
    const Bytes file = ReadFile(std::string(KORVEX_CLIPS_DIR) + "/" + c.file);
    ASSERT_FALSE(file.empty()) << c.file << " missing after the build";
    ParsedAvi avi;
    ParseAvi(file, avi);
    ASSERT_FALSE(HasFatalFailure());

    EXPECT_EQ(avi.streams, 1u);
    EXPECT_EQ(avi.fccType, "vids");
    EXPECT_EQ(avi.width, static_cast<std::uint32_t>(c.width));
    EXPECT_EQ(avi.height, static_cast<std::uint32_t>(c.height));
    EXPECT_EQ(avi.biWidth, static_cast<std::uint32_t>(c.width));
    EXPECT_EQ(avi.biHeight, c.height) << "positive height: bottom-up rows";
    EXPECT_EQ(avi.planes, 1);
    EXPECT_EQ(avi.bitCount, 8);
    EXPECT_EQ(avi.biCompression, 1u) << "BI_RLE8";
    EXPECT_EQ(avi.palette.size(), 256u);
    EXPECT_EQ(avi.totalFrames, static_cast<std::uint32_t>(korvex::clips::kClipFrames));
    EXPECT_EQ(avi.length, avi.totalFrames);
    EXPECT_EQ(avi.frames.size(), avi.totalFrames);
    EXPECT_EQ(avi.index.size(), avi.totalFrames);
    ASSERT_GT(avi.scale, 0u);
    const double seconds = static_cast<double>(avi.totalFrames) * avi.scale / avi.rate;
    EXPECT_GE(seconds, 2.0) << "a slow turn";
    EXPECT_LE(seconds, 8.0);

    std::vector<Bytes> decoded;
    for (std::size_t k = 0; k < avi.frames.size(); ++k) {
        EXPECT_EQ(avi.frames[k].first, "00dc");
        if (k < avi.index.size()) {
            EXPECT_EQ(avi.index[k].offset, avi.frameOffsets[k]);
            EXPECT_EQ(avi.index[k].size, avi.frames[k].second.size());
        }
        auto img = DecodeRle8(avi.frames[k].second, c.width, c.height);
        ASSERT_TRUE(img.has_value()) << c.file << " frame " << k << " does not decode";
        decoded.push_back(std::move(*img));
    }
    // Something is drawn in every frame, and the picture turns.
    const Rgb background = avi.palette[decoded[0][0]];
    for (const Bytes& img : decoded) {
        std::size_t drawn = 0;
        for (std::uint8_t v : img) {
            drawn += avi.palette[v] == background ? 0 : 1;
        }
        EXPECT_GT(drawn, img.size() / 10) << c.file;
        EXPECT_LT(drawn, img.size() * 9 / 10) << c.file << ": the drawing must fit the frame";
    }
    EXPECT_TRUE(decoded[0] != decoded[1]) << c.file << " does not turn";
    // The border rows and columns stay background: nothing is cut off by the frame.
    for (const Bytes& img : decoded) {
        for (int x = 0; x < c.width; ++x) {
            EXPECT_EQ(avi.palette[img[x]], background);
            EXPECT_EQ(avi.palette[img[static_cast<std::size_t>(c.height - 1) * c.width + x]], background);
        }
        for (int y = 0; y < c.height; ++y) {
            EXPECT_EQ(avi.palette[img[static_cast<std::size_t>(y) * c.width]], background);
            EXPECT_EQ(avi.palette[img[static_cast<std::size_t>(y) * c.width + c.width - 1]], background);
        }
    }
    // The magnetization arrows are on screen.
    std::size_t arrow = 0;
    for (std::uint8_t v : decoded[0]) {
        const Rgb p = avi.palette[v];
        arrow += (p.b > 120 && p.r < 90 && p.g < 110) ? 1 : 0;
    }
    EXPECT_GT(arrow, 20u) << c.file;
}

std::vector<ClipCase> ClipCases()
{
    std::vector<ClipCase> v;
    for (const char* f : {"FS1.avi", "FS2.avi", "FS3.avi", "FS4.avi", "FS5.avi", "FS6.avi"}) {
        v.push_back({f, 288, 232});
    }
    for (const char* f : {"S1.avi", "S2.avi", "S3.avi", "S4.avi", "S5.avi", "S6.avi", "S7.avi", "S8.avi", "S9.avi",
                          "s10.avi", "s11.avi"}) {
        v.push_back({f, 250, 291});
    }
    return v;
}

INSTANTIATE_TEST_SUITE_P(Pictures, BuiltClip, ::testing::ValuesIn(ClipCases()),
                         [](const ::testing::TestParamInfo<ClipCase>& info) {
                             std::string n = info.param.file.substr(0, info.param.file.find('.'));
                             return n;
                         });

}  // namespace
