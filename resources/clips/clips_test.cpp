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

#include "dialogkit/avi_format.h"
#include "resources/clips/avi_writer.h"
#include "resources/clips/clips.h"

namespace {

namespace avi = dlgkit::avi;
using Bytes = std::vector<std::uint8_t>;
using korvex::clips::Rgb;

// BI_RLE8 as a bitmap reader decodes it; nullopt on any code that runs past
// the bitmap, a missing end-of-bitmap or data after it.
std::optional<Bytes> DecodeRle8(const Bytes& code, int width, int height)
{
    // The decoded image is kept top row first, while the code walks rows bottom up. written counts
    // the writes to each pixel, so gaps and overlaps can be found at the end.
    Bytes img(static_cast<std::size_t>(width) * height, 0);
    std::vector<int> written(static_cast<std::size_t>(width) * height, 0);
    int x = 0;
    int y = 0;  // bottom row first
    std::size_t i = 0;
    // put writes at the cursor, turning row y into image row height-1-y, and refuses any pixel
    // past the right edge or above the top row, so an overrunning run becomes nullopt rather than
    // a write out of range.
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
    // Codes come in byte pairs; an odd trailing byte, or code that runs out before end-of-bitmap,
    // ends the loop in nullopt.
    while (i + 1 < code.size()) {
        const std::uint8_t n = code[i];
        const std::uint8_t v = code[i + 1];
        i += 2;
        // A nonzero first byte is an encoded run: n copies of v.
        if (n != avi::rle8::kEscape) {
            for (int k = 0; k < n; ++k) {
                if (!put(v)) {
                    return std::nullopt;
                }
            }
        } else if (v == avi::rle8::kEndOfLine) {
            x = 0;
            ++y;
        } else if (v == avi::rle8::kEndOfBitmap) {
            if (i != code.size()) {
                return std::nullopt;
            }
            // For example, a 2 x 1 frame whose only row ends after one pixel leaves a count of 0
            // and is rejected.
            for (int w : written) {
                if (w != 1) {
                    return std::nullopt;  // a frame must cover every pixel once
                }
            }
            return img;
        } else if (v == avi::rle8::kDelta) {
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
            // A literal is padded to an even length, e.g. v of 3 takes 4 bytes, so the next code
            // starts on a pair again.
            i += v + (v % 2);
        }
    }
    return std::nullopt;
}

// Filled by AviChecker; frames and frameOffsets are parallel, one entry per frame chunk.
struct ParsedAvi {
    avi::MainHeader main;
    avi::StreamHeader stream;
    avi::BitmapInfoHeader format;
    std::vector<Rgb> palette;
    std::vector<std::pair<std::uint32_t, Bytes>> frames;  // chunk id, data, in 'movi' order
    std::vector<std::size_t> frameOffsets;                // relative to the 'movi' type
    std::vector<avi::IndexEntry> index;
};

// Walks the RIFF tree with the player's chunk walker; an ill-formed file
// yields a failed assertion.
class AviChecker {
public:
    // Keeps references, so the file and the output must outlive the checker.
    AviChecker(const Bytes& file, ParsedAvi& out) : m_file(file), m_out(out) {}

    // An ASSERT in a helper only returns from that helper, so Check tests HasFatalFailure after
    // the walk before checking that the header list, movie list and index were all seen.
    void Check()
    {
        ASSERT_GE(m_file.size(), 12u);
        ASSERT_EQ(avi::ReadU32(m_file, 0), avi::kRiff);
        // The RIFF size counts everything after its 8-byte id and size, so it plus 8 must equal
        // the file length.
        ASSERT_EQ(avi::ReadU32(m_file, 4) + 8, m_file.size()) << "RIFF size";
        ASSERT_EQ(avi::ReadU32(m_file, 8), avi::kAviForm);
        // Children start after the 12 bytes of id, size and form type.
        Walk(12, m_file.size(), avi::kRiff);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        ASSERT_TRUE(m_sawHeaders);
        ASSERT_TRUE(m_sawMovie);
        ASSERT_TRUE(m_sawIndex);
    }

private:
    void Walk(std::size_t begin, std::size_t end, std::uint32_t list)
    {
        // The callback stops the walk once a fatal assertion has fired. The overrun assertion is
        // only made when the walk stopped on its own, so one fault is not reported twice.
        const bool walked = avi::WalkChunks(m_file, begin, end, [&](const avi::Chunk& c) {
            OnChunk(c, list);
            return !::testing::Test::HasFatalFailure();
        });
        if (!::testing::Test::HasFatalFailure()) {
            ASSERT_TRUE(walked) << "a chunk overruns its list";
        }
    }

    void OnChunk(const avi::Chunk& c, std::uint32_t list)
    {
        const avi::ByteView contents = avi::Contents(m_file, c);
        if (c.id == avi::kList) {
            // A LIST's contents begin with a four-byte type and its children follow. That type is
            // passed down as the parent, so each header chunk can be required to sit in the right
            // list.
            const std::uint32_t type = avi::ListType(m_file, c);
            m_sawHeaders = m_sawHeaders || type == avi::kHeaderList;
            if (type == avi::kMovieList) {
                m_sawMovie = true;
                // Index offsets are measured from the movi type field, so its position is kept as
                // the base.
                m_moviType = c.data;
            }
            Walk(c.data + 4, c.data + c.size, type);
        } else if (c.id == avi::kMainHeader) {
            ASSERT_EQ(list, avi::kHeaderList);
            ASSERT_EQ(c.size, avi::MainHeader::kSize);
            m_out.main = avi::ReadMainHeader(contents);
        } else if (c.id == avi::kStreamHeader) {
            ASSERT_EQ(list, avi::kStreamList);
            // A stream header shorter than 48 bytes is rejected before it is read.
            ASSERT_GE(c.size, 48u);
            m_out.stream = avi::ReadStreamHeader(contents);
        } else if (c.id == avi::kStreamFormat) {
            OnFormat(c, list);
        } else if (c.id == avi::kIndex) {
            m_sawIndex = true;
            // The index is an array of fixed-size entries; a partial entry fails.
            ASSERT_EQ(c.size % avi::IndexEntry::kSize, 0u);
            for (std::size_t p = 0; p < c.size; p += avi::IndexEntry::kSize) {
                m_out.index.push_back(avi::ReadIndexEntry(contents.subspan(p)));
            }
        } else if (list == avi::kMovieList && avi::IsFrameChunkOf(c.id, 0)) {
            m_out.frames.emplace_back(c.id, Bytes(contents.begin(), contents.end()));
            // The offset of the chunk header from the movi type, e.g. 4 for a frame right after
            // the type.
            m_out.frameOffsets.push_back(c.header - m_moviType);
        }
    }

    void OnFormat(const avi::Chunk& c, std::uint32_t list)
    {
        ASSERT_EQ(list, avi::kStreamList);
        ASSERT_GE(c.size, avi::BitmapInfoHeader::kSize);
        m_out.format = avi::ReadBitmapInfoHeader(avi::Contents(m_file, c));
        ASSERT_EQ(m_out.format.size, avi::BitmapInfoHeader::kSize);
        // A clrUsed of 0 stands for the full 256-colour palette.
        const std::uint32_t colours = m_out.format.clrUsed ? m_out.format.clrUsed : 256;
        // The format chunk must hold exactly the header plus one entry per colour.
        ASSERT_EQ(c.size, avi::BitmapInfoHeader::kSize + avi::PaletteEntry::kSize * colours);
        for (std::uint32_t k = 0; k < colours; ++k) {
            const std::size_t p = c.data + avi::BitmapInfoHeader::kSize + avi::PaletteEntry::kSize * k;
            // Palette entries are stored blue, green, red, so the bytes are reordered into Rgb.
            m_out.palette.push_back({m_file[p + 2], m_file[p + 1], m_file[p]});
        }
    }

    const Bytes& m_file;
    ParsedAvi& m_out;
    std::size_t m_moviType = 0;
    bool m_sawHeaders = false;
    bool m_sawMovie = false;
    bool m_sawIndex = false;
};

// Callers must check HasFatalFailure afterwards, since a failed assertion only leaves the checker.
void ParseAvi(const Bytes& b, ParsedAvi& out)
{
    AviChecker(b, out).Check();
}

// An unreadable or missing file gives an empty vector, which the clip test reports as missing.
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
    // Gives the value at column x of row y, with row 0 on top.
    std::function<std::uint8_t(int x, int y)> pixel;
};

void PrintTo(const RleCase& c, std::ostream* os)
{
    *os << c.name;
}

class Rle8RoundTrip : public ::testing::TestWithParam<RleCase> {};

// The image is built top row first, encoded and then decoded strictly. Codes are whole pairs, so
// their size is even.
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

// A fixed hash, so neighbouring pixels seldom repeat; at 250 x 291, an assembly clip's frame size,
// it exercises long stretches of literals.
std::uint8_t Noise(int x, int y)
{
    std::uint32_t h = static_cast<std::uint32_t>(x) * 2654435761u ^ static_cast<std::uint32_t>(y) * 40503u;
    h ^= h >> 13;
    return static_cast<std::uint8_t>(h * 0x5bd1e995u >> 24);
}

// Edge cases of the encoder: runs and literals longer than the 255 a count byte holds, odd
// literals needing a pad byte, two-pixel stretches between runs, a run followed by a tail of two,
// and zero pixel values.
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
    // The first pair is a run of 3 pixels of value 2, the bottom row.
    EXPECT_EQ(code[0], 3);
    EXPECT_EQ(code[1], 2);
    // The code ends with the escape pair 0, 1, the end of the bitmap.
    EXPECT_EQ(code[code.size() - 2], 0);
    EXPECT_EQ(code.back(), 1);
}

// ---- the container -----------------------------------------------------------

TEST(AviWriter, SmallClipParsesWithIndexPointingAtItsFrames)
{
    korvex::clips::AviClip clip;
    clip.width = 5;
    clip.height = 3;
    // 10 frames a second should give 1,000,000 / 10 = 100000 microseconds a frame.
    clip.framesPerSecond = 10;
    for (int k = 0; k < 256; ++k) {
        // Entry k is (k, 255-k, 9), so entry 200 must read back as (200, 55, 9), which shows the
        // channel order survives storage.
        clip.palette[k] = {static_cast<std::uint8_t>(k), static_cast<std::uint8_t>(255 - k), 9};
    }
    // Frame a is one run of 3; frame b holds 15 distinct values, all literal.
    const Bytes a(15, 3);
    Bytes b(15);
    for (int i = 0; i < 15; ++i) {
        b[i] = static_cast<std::uint8_t>(i);
    }
    clip.frames = {korvex::clips::EncodeRle8(a, 5, 3), korvex::clips::EncodeRle8(b, 5, 3)};
    const Bytes file = korvex::clips::SerializeAvi(clip);
    ParsedAvi parsed;
    ParseAvi(file, parsed);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(parsed.main.totalFrames, 2u);
    EXPECT_EQ(parsed.main.microSecPerFrame, 100000u);
    EXPECT_EQ(parsed.palette.size(), 256u);
    EXPECT_EQ(parsed.palette[200], (Rgb{200, 55, 9}));
    ASSERT_EQ(parsed.index.size(), 2u);
    for (std::size_t k = 0; k < 2; ++k) {
        EXPECT_EQ(parsed.index[k].id, avi::FrameChunkId(0, true));
        EXPECT_EQ(parsed.index[k].flags & avi::kKeyFrame, avi::kKeyFrame) << "every frame is a key frame";
        // Each index entry must point at its frame chunk's offset from movi and give its size.
        EXPECT_EQ(parsed.index[k].offset, parsed.frameOffsets[k]);
        EXPECT_EQ(parsed.index[k].size, parsed.frames[k].second.size());
    }
    EXPECT_EQ(DecodeRle8(parsed.frames[1].second, 5, 3).value(), b);
}

TEST(AviWriter, FailedWriteLeavesNoFile)
{
    korvex::clips::AviClip clip;
    clip.width = 1;
    clip.height = 1;
    clip.frames = {korvex::clips::EncodeRle8({0}, 1, 1)};
    // The folder does not exist, so the write must fail and leave no file at that path.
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
    // An empty read means the file was not there to read.
    ASSERT_FALSE(file.empty()) << c.file << " missing after the build";
    ParsedAvi parsed;
    ParseAvi(file, parsed);
    ASSERT_FALSE(HasFatalFailure());

    EXPECT_EQ(parsed.main.streams, 1u);
    EXPECT_EQ(parsed.stream.type, avi::kVideoStream);
    EXPECT_EQ(parsed.main.width, static_cast<std::uint32_t>(c.width));
    EXPECT_EQ(parsed.main.height, static_cast<std::uint32_t>(c.height));
    EXPECT_EQ(parsed.format.width, c.width);
    EXPECT_EQ(parsed.format.height, c.height) << "positive height: bottom-up rows";
    EXPECT_EQ(parsed.format.planes, 1);
    EXPECT_EQ(parsed.format.bitCount, 8);
    EXPECT_EQ(parsed.format.compression, avi::kBiRle8);
    EXPECT_EQ(parsed.palette.size(), 256u);
    EXPECT_EQ(parsed.main.totalFrames, static_cast<std::uint32_t>(korvex::clips::kClipFrames));
    EXPECT_EQ(parsed.stream.length, parsed.main.totalFrames);
    EXPECT_EQ(parsed.frames.size(), parsed.main.totalFrames);
    EXPECT_EQ(parsed.index.size(), parsed.main.totalFrames);
    ASSERT_GT(parsed.stream.scale, 0u);
    // Seconds are frames * scale / rate; for example, 36 frames with scale 1 and rate 10 give 3.6
    // s.
    const double seconds = static_cast<double>(parsed.main.totalFrames) * parsed.stream.scale / parsed.stream.rate;
    EXPECT_GE(seconds, 2.0) << "a slow turn";
    EXPECT_LE(seconds, 8.0);

    std::vector<Bytes> decoded;
    for (std::size_t k = 0; k < parsed.frames.size(); ++k) {
        EXPECT_EQ(parsed.frames[k].first, avi::FrameChunkId(0, true));
        // This guard keeps a short index from being read past its end; the size mismatch is
        // already reported above.
        if (k < parsed.index.size()) {
            EXPECT_EQ(parsed.index[k].offset, parsed.frameOffsets[k]);
            EXPECT_EQ(parsed.index[k].size, parsed.frames[k].second.size());
        }
        auto img = DecodeRle8(parsed.frames[k].second, c.width, c.height);
        ASSERT_TRUE(img.has_value()) << c.file << " frame " << k << " does not decode";
        decoded.push_back(std::move(*img));
    }
    // Something is drawn in every frame, and the picture turns.
    const Rgb background = parsed.palette[decoded[0][0]];
    for (const Bytes& img : decoded) {
        std::size_t drawn = 0;
        for (std::uint8_t v : img) {
            drawn += parsed.palette[v] == background ? 0 : 1;
        }
        // Between a tenth and nine tenths of each frame must differ from the background.
        EXPECT_GT(drawn, img.size() / 10) << c.file;
        EXPECT_LT(drawn, img.size() * 9 / 10) << c.file << ": the drawing must fit the frame";
    }
    // The first two frames must differ, or the picture does not turn.
    EXPECT_TRUE(decoded[0] != decoded[1]) << c.file << " does not turn";
    // The border rows and columns stay background: nothing is cut off by the frame.
    for (const Bytes& img : decoded) {
        for (int x = 0; x < c.width; ++x) {
            // img[x] is the top row, since decoded images are stored top row first.
            EXPECT_EQ(parsed.palette[img[x]], background);
            EXPECT_EQ(parsed.palette[img[static_cast<std::size_t>(c.height - 1) * c.width + x]], background);
        }
        for (int y = 0; y < c.height; ++y) {
            EXPECT_EQ(parsed.palette[img[static_cast<std::size_t>(y) * c.width]], background);
            EXPECT_EQ(parsed.palette[img[static_cast<std::size_t>(y) * c.width + c.width - 1]], background);
        }
    }
    // The magnetization arrows are on screen.
    std::size_t arrow = 0;
    for (std::uint8_t v : decoded[0]) {
        const Rgb p = parsed.palette[v];
        // A pixel counts towards the arrows when its blue exceeds 120 while its red is under 90
        // and its green under 110; frame 0 needs more than 20 of them.
        arrow += (p.b > 120 && p.r < 90 && p.g < 110) ? 1 : 0;
    }
    EXPECT_GT(arrow, 20u) << c.file;
}

std::vector<ClipCase> ClipCases()
{
    std::vector<ClipCase> v;
    for (const char* f : {"FS1.avi", "FS2.avi", "FS3.avi", "FS4.avi", "FS5.avi", "FS6.avi"}) {
        // These sizes are kElementClipWidth x kElementClipHeight, and below kAssemblyClipWidth x
        // kAssemblyClipHeight.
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
                             // Test names use the file stem, e.g. "s10.avi" gives "s10".
                             std::string n = info.param.file.substr(0, info.param.file.find('.'));
                             return n;
                         });

}  // namespace
