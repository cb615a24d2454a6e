// The layout of the AVI clips the animation control plays, written once for
// the reader (avi_clip.h), the clip renderer's writer and the tests' writer:
// a RIFF file of type 'AVI ' made of chunks (a four-character code, a 32-bit
// little-endian size, the contents, a pad byte when the size is odd) and
// lists (chunks 'LIST' whose contents begin with the list's type):
//
//   RIFF 'AVI '
//     LIST 'hdrl'
//       avih              MainHeader
//       LIST 'strl'       one per stream
//         strh            StreamHeader
//         strf            BitmapInfoHeader and palette (video streams)
//     LIST 'movi'
//       ##db / ##dc       one frame of stream ## (uncompressed / compressed),
//                         possibly grouped in LIST 'rec '
//     idx1                IndexEntry per frame
//
// Everything here is plain data and bytes; no Qt.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace dlgkit::avi {

// A four-character code as the file stores it, read as a little-endian
// 32-bit number.
constexpr std::uint32_t Code(const char (&text)[5])
{
    return std::uint32_t(std::uint8_t(text[0])) | std::uint32_t(std::uint8_t(text[1])) << 8 |
           std::uint32_t(std::uint8_t(text[2])) << 16 | std::uint32_t(std::uint8_t(text[3])) << 24;
}

inline constexpr std::uint32_t kRiff = Code("RIFF");
inline constexpr std::uint32_t kList = Code("LIST");
inline constexpr std::uint32_t kAviForm = Code("AVI ");
inline constexpr std::uint32_t kHeaderList = Code("hdrl");
inline constexpr std::uint32_t kMainHeader = Code("avih");
inline constexpr std::uint32_t kStreamList = Code("strl");
inline constexpr std::uint32_t kStreamHeader = Code("strh");
inline constexpr std::uint32_t kStreamFormat = Code("strf");
inline constexpr std::uint32_t kMovieList = Code("movi");
inline constexpr std::uint32_t kRecordList = Code("rec ");
inline constexpr std::uint32_t kIndex = Code("idx1");
inline constexpr std::uint32_t kJunk = Code("JUNK");
inline constexpr std::uint32_t kVideoStream = Code("vids");

// The chunk of one frame of stream `stream` (0 to 99): its number in two
// digits, then "db" (uncompressed) or "dc" (compressed).
std::uint32_t FrameChunkId(int stream, bool compressed);
bool IsFrameChunkOf(std::uint32_t id, int stream);

// 'avih', 56 bytes.
struct MainHeader {
    static constexpr std::size_t kSize = 56;
    std::uint32_t microSecPerFrame = 0;
    std::uint32_t maxBytesPerSec = 0;
    std::uint32_t paddingGranularity = 0;
    std::uint32_t flags = 0;
    std::uint32_t totalFrames = 0;
    std::uint32_t initialFrames = 0;
    std::uint32_t streams = 0;
    std::uint32_t suggestedBufferSize = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};
inline constexpr std::uint32_t kHasIndex = 0x10;  // MainHeader::flags

// 'strh', 56 bytes.
struct StreamHeader {
    static constexpr std::size_t kSize = 56;
    std::uint32_t type = 0;  // kVideoStream for a video stream
    std::uint32_t handler = 0;
    std::uint32_t flags = 0;
    std::uint16_t priority = 0;
    std::uint16_t language = 0;
    std::uint32_t initialFrames = 0;
    std::uint32_t scale = 0;  // rate / scale frames per second
    std::uint32_t rate = 0;
    std::uint32_t start = 0;
    std::uint32_t length = 0;  // frames
    std::uint32_t suggestedBufferSize = 0;
    std::uint32_t quality = 0;
    std::uint32_t sampleSize = 0;
    std::int16_t frameLeft = 0;
    std::int16_t frameTop = 0;
    std::int16_t frameRight = 0;
    std::int16_t frameBottom = 0;
};

// 'strf' of a video stream: a bitmap information header of 40 bytes (or
// `size` bytes), then the palette of 8-bit frames.
struct BitmapInfoHeader {
    static constexpr std::size_t kSize = 40;
    std::uint32_t size = kSize;
    std::int32_t width = 0;
    std::int32_t height = 0;  // positive: rows stored bottom-up; negative: top-down
    std::uint16_t planes = 1;
    std::uint16_t bitCount = 0;
    std::uint32_t compression = 0;
    std::uint32_t sizeImage = 0;
    std::int32_t xPelsPerMeter = 0;
    std::int32_t yPelsPerMeter = 0;
    std::uint32_t clrUsed = 0;  // palette entries; 0: all 256 of 8-bit frames
    std::uint32_t clrImportant = 0;
};
inline constexpr std::uint32_t kBiRgb = 0;
inline constexpr std::uint32_t kBiRle8 = 1;

// One palette entry, stored blue, green, red, 0.
struct PaletteEntry {
    static constexpr std::size_t kSize = 4;
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
};

// One entry of 'idx1', 16 bytes; the offset counts from the type of 'movi'.
struct IndexEntry {
    static constexpr std::size_t kSize = 16;
    std::uint32_t id = 0;
    std::uint32_t flags = 0;
    std::uint32_t offset = 0;
    std::uint32_t size = 0;
};
inline constexpr std::uint32_t kKeyFrame = 0x10;  // IndexEntry::flags

// The codes of an 8-bit run-length frame (BI_RLE8): pairs (count, value), a
// run of `count` pixels of palette index `value`; count 0 is an escape whose
// value says what follows.
namespace rle8 {
inline constexpr std::uint8_t kEscape = 0;
inline constexpr std::uint8_t kEndOfLine = 0;
inline constexpr std::uint8_t kEndOfBitmap = 1;
inline constexpr std::uint8_t kDelta = 2;  // then two bytes: columns right, rows up
// Escape values from 3 on: that many literal pixels, padded to an even count.
inline constexpr std::uint8_t kFirstLiteral = 3;
}  // namespace rle8

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

// ---- reading ----------------------------------------------------------------

std::uint16_t ReadU16(ByteView bytes, std::size_t at);
std::uint32_t ReadU32(ByteView bytes, std::size_t at);

// A header from the contents of its chunk. A chunk shorter than the header
// gives the fields it holds; the others read 0.
MainHeader ReadMainHeader(ByteView contents);
StreamHeader ReadStreamHeader(ByteView contents);
BitmapInfoHeader ReadBitmapInfoHeader(ByteView contents);
IndexEntry ReadIndexEntry(ByteView contents);

struct Chunk {
    std::uint32_t id = 0;
    std::size_t header = 0;  // offset of the code
    std::size_t data = 0;    // offset of the contents
    std::size_t size = 0;    // size of the contents
};

// The contents of `chunk` within `file`.
ByteView Contents(ByteView file, const Chunk& chunk);
// The type of a list chunk; 0 for another chunk or a list too short for one.
std::uint32_t ListType(ByteView file, const Chunk& chunk);
// The chunks that follow the type of a list.
ByteView ListBody(ByteView file, const Chunk& chunk);

// Calls `visit(chunk)` for each chunk of `file` between `begin` and `end`, in
// order, offsets counted in `file`. The walk stops when `visit` returns
// false or a chunk runs past `end`; the result is false then, true when every
// chunk was visited. Fewer than 8 bytes left at the end are ignored.
template <class Visit>
bool WalkChunks(ByteView file, std::size_t begin, std::size_t end, Visit&& visit)
{
    std::size_t at = begin;
    while (end >= 8 && at <= end - 8) {
        Chunk chunk{ReadU32(file, at), at, at + 8, ReadU32(file, at + 4)};
        if (chunk.size > end - chunk.data) {
            return false;
        }
        if (!visit(static_cast<const Chunk&>(chunk))) {
            return false;
        }
        at = chunk.data + chunk.size + (chunk.size & 1);  // chunks are padded to even sizes
    }
    return true;
}

// ---- writing ----------------------------------------------------------------

// Builds a RIFF file front to back: Open a chunk or list, write its contents,
// Close it, which fills in its size and pads it to an even size.
class RiffWriter {
public:
    void U16(std::uint16_t value);
    void U32(std::uint32_t value);
    void Append(ByteView bytes);
    // Begins a chunk, or a list when `listType` is not 0; returns the place
    // of its size for Close.
    std::size_t Open(std::uint32_t id, std::uint32_t listType = 0);
    void Close(std::size_t sizeAt);
    void Chunk(std::uint32_t id, ByteView contents);

    void Put(const MainHeader& h);
    void Put(const StreamHeader& h);
    void Put(const BitmapInfoHeader& h);
    void Put(const PaletteEntry& e);
    void Put(const IndexEntry& e);

    [[nodiscard]] std::size_t Size() const { return m_bytes.size(); }
    Bytes Take() { return std::move(m_bytes); }

private:
    Bytes m_bytes;
};

// A clip with one video stream, as a writer lays it out.
struct VideoClipFile {
    MainHeader main;
    StreamHeader stream;
    BitmapInfoHeader format;
    std::vector<PaletteEntry> palette;  // written after `format`
    std::uint32_t frameId = FrameChunkId(0, true);
    std::vector<Bytes> frames;
    // Empty padding bytes in a 'JUNK' chunk between the headers and the
    // frames; none when 0.
    std::size_t junk = 0;
    // An 'idx1' chunk with a key-frame entry per frame.
    bool index = true;
};

// The file's bytes: RIFF 'AVI ' holding hdrl (avih, strl with strh and
// strf), the junk, movi with the frames in order, then idx1. The headers are
// written as given.
Bytes SerializeVideoClip(const VideoClipFile& clip);

}  // namespace dlgkit::avi
