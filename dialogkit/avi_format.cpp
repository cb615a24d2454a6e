/*
 * Reads and writes the little-endian RIFF structures of an AVI file. The Read* functions turn a
 * header chunk's bytes into fields after first copying them into a fixed-size zeroed array, so a
 * short chunk yields zeros rather than reads past its end. Contents, ListType and ListBody cut
 * chunk bodies out of the file. RiffWriter builds a file in one byte vector: Open writes an id and
 * a placeholder size and returns where that size sits, and Close patches it after the contents are
 * appended, so chunks must be closed innermost first. SerializeVideoClip uses it to lay out a
 * one-stream clip with an optional padding chunk and index.
 */
#include "dialogkit/avi_format.h"

#include <algorithm>
#include <array>

namespace dlgkit::avi {
namespace {

// A header's bytes: the chunk's contents, zero-filled up to the header's size.
template <std::size_t N>
std::array<std::uint8_t, N> HeaderBytes(ByteView contents)
{
    // A 30-byte chunk fills bytes 0–29 and leaves the rest zero; any bytes beyond N are ignored.
    std::array<std::uint8_t, N> bytes{};
    std::copy_n(contents.begin(), std::min(contents.size(), N), bytes.begin());
    return bytes;
}

std::int16_t I16(ByteView b, std::size_t at)
{
    // Same bits read as signed: 0xFFFE becomes -2.
    return static_cast<std::int16_t>(ReadU16(b, at));
}

std::int32_t I32(ByteView b, std::size_t at)
{
    return static_cast<std::int32_t>(ReadU32(b, at));
}

}  // namespace

std::uint32_t FrameChunkId(int stream, bool compressed)
{
    // Two decimal digits of the stream number, then 'db' or 'dc'. Stream 0 gives 00db or 00dc and
    // stream 12 gives 12db; for stream 123 only the last two digits are kept.
    const char text[5] = {char('0' + stream / 10 % 10), char('0' + stream % 10), 'd', compressed ? 'c' : 'b', '\0'};
    return Code(text);
}

bool IsFrameChunkOf(std::uint32_t id, int stream)
{
    // Both the uncompressed and the compressed id count as frames of the stream; other ids, such
    // as 01wb, do not.
    return id == FrameChunkId(stream, false) || id == FrameChunkId(stream, true);
}

std::uint16_t ReadU16(ByteView b, std::size_t at)
{
    // Little-endian. at + 1 must lie inside b, since no bounds are checked here.
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

std::uint32_t ReadU32(ByteView b, std::size_t at)
{
    return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
           std::uint32_t(b[at + 3]) << 24;
}

MainHeader ReadMainHeader(ByteView contents)
{
    // HeaderBytes makes every offset below valid whatever the chunk's length.
    const auto b = HeaderBytes<MainHeader::kSize>(contents);
    MainHeader h;
    h.microSecPerFrame = ReadU32(b, 0);
    h.maxBytesPerSec = ReadU32(b, 4);
    h.paddingGranularity = ReadU32(b, 8);
    h.flags = ReadU32(b, 12);
    h.totalFrames = ReadU32(b, 16);
    h.initialFrames = ReadU32(b, 20);
    h.streams = ReadU32(b, 24);
    h.suggestedBufferSize = ReadU32(b, 28);
    h.width = ReadU32(b, 32);
    h.height = ReadU32(b, 36);
    return h;
}

StreamHeader ReadStreamHeader(ByteView contents)
{
    const auto b = HeaderBytes<StreamHeader::kSize>(contents);
    StreamHeader h;
    h.type = ReadU32(b, 0);
    h.handler = ReadU32(b, 4);
    h.flags = ReadU32(b, 8);
    h.priority = ReadU16(b, 12);
    h.language = ReadU16(b, 14);
    h.initialFrames = ReadU32(b, 16);
    h.scale = ReadU32(b, 20);
    h.rate = ReadU32(b, 24);
    h.start = ReadU32(b, 28);
    h.length = ReadU32(b, 32);
    h.suggestedBufferSize = ReadU32(b, 36);
    h.quality = ReadU32(b, 40);
    h.sampleSize = ReadU32(b, 44);
    h.frameLeft = I16(b, 48);
    h.frameTop = I16(b, 50);
    h.frameRight = I16(b, 52);
    h.frameBottom = I16(b, 54);
    return h;
}

BitmapInfoHeader ReadBitmapInfoHeader(ByteView contents)
{
    const auto b = HeaderBytes<BitmapInfoHeader::kSize>(contents);
    BitmapInfoHeader h;
    h.size = ReadU32(b, 0);
    // Signed, because a negative height marks rows stored top-down.
    h.width = I32(b, 4);
    h.height = I32(b, 8);
    h.planes = ReadU16(b, 12);
    h.bitCount = ReadU16(b, 14);
    h.compression = ReadU32(b, 16);
    h.sizeImage = ReadU32(b, 20);
    h.xPelsPerMeter = I32(b, 24);
    h.yPelsPerMeter = I32(b, 28);
    h.clrUsed = ReadU32(b, 32);
    h.clrImportant = ReadU32(b, 36);
    return h;
}

IndexEntry ReadIndexEntry(ByteView contents)
{
    const auto b = HeaderBytes<IndexEntry::kSize>(contents);
    return {ReadU32(b, 0), ReadU32(b, 4), ReadU32(b, 8), ReadU32(b, 12)};
}

ByteView Contents(ByteView file, const Chunk& chunk)
{
    // chunk.data and chunk.size must lie within file.
    return file.subspan(chunk.data, chunk.size);
}

std::uint32_t ListType(ByteView file, const Chunk& chunk)
{
    // Returns 0 when the chunk is not a LIST or is too short to hold its four-byte type.
    return chunk.id == kList && chunk.size >= 4 ? ReadU32(file, chunk.data) : 0;
}

ByteView ListBody(ByteView file, const Chunk& chunk)
{
    // Skips the four-byte list type; a list too short to hold one has an empty body.
    return chunk.size >= 4 ? file.subspan(chunk.data + 4, chunk.size - 4) : ByteView();
}

void RiffWriter::U16(std::uint16_t value)
{
    m_bytes.push_back(static_cast<std::uint8_t>(value));
    m_bytes.push_back(static_cast<std::uint8_t>(value >> 8));
}

void RiffWriter::U32(std::uint32_t value)
{
    for (int k = 0; k < 4; ++k) {
        m_bytes.push_back(static_cast<std::uint8_t>(value >> (8 * k)));
    }
}

void RiffWriter::Append(ByteView bytes)
{
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
}

std::size_t RiffWriter::Open(std::uint32_t id, std::uint32_t listType)
{
    U32(id);
    // The position of the size field, which Close needs in order to patch it.
    const std::size_t at = m_bytes.size();
    U32(0);
    // A list type of 0 opens a plain chunk with no type field.
    if (listType != 0) {
        U32(listType);
    }
    return at;
}

void RiffWriter::Close(std::size_t sizeAt)
{
    // The size counts every byte after the size field, list type included; a chunk holding 3 bytes
    // gets size 3.
    const auto size = static_cast<std::uint32_t>(m_bytes.size() - sizeAt - 4);
    for (int k = 0; k < 4; ++k) {
        m_bytes[sizeAt + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(size >> (8 * k));
    }
    // Chunks start on even offsets, so an odd size gets one zero pad byte, which the size does not
    // count.
    if (size % 2 != 0) {
        m_bytes.push_back(0);
    }
}

void RiffWriter::Chunk(std::uint32_t id, ByteView contents)
{
    const std::size_t at = Open(id);
    Append(contents);
    Close(at);
}

void RiffWriter::Put(const MainHeader& h)
{
    for (const std::uint32_t v : {h.microSecPerFrame, h.maxBytesPerSec, h.paddingGranularity, h.flags, h.totalFrames,
                                  h.initialFrames, h.streams, h.suggestedBufferSize, h.width, h.height}) {
        U32(v);
    }
    // Four zero words follow, so the header takes 14 words, or 56 bytes.
    for (int k = 0; k < 4; ++k) {
        U32(0);  // reserved
    }
}

void RiffWriter::Put(const StreamHeader& h)
{
    U32(h.type);
    U32(h.handler);
    U32(h.flags);
    U16(h.priority);
    U16(h.language);
    for (const std::uint32_t v :
         {h.initialFrames, h.scale, h.rate, h.start, h.length, h.suggestedBufferSize, h.quality, h.sampleSize}) {
        U32(v);
    }
    for (const std::int16_t v : {h.frameLeft, h.frameTop, h.frameRight, h.frameBottom}) {
        U16(static_cast<std::uint16_t>(v));
    }
}

void RiffWriter::Put(const BitmapInfoHeader& h)
{
    U32(h.size);
    U32(static_cast<std::uint32_t>(h.width));
    U32(static_cast<std::uint32_t>(h.height));
    U16(h.planes);
    U16(h.bitCount);
    U32(h.compression);
    U32(h.sizeImage);
    U32(static_cast<std::uint32_t>(h.xPelsPerMeter));
    U32(static_cast<std::uint32_t>(h.yPelsPerMeter));
    U32(h.clrUsed);
    U32(h.clrImportant);
}

void RiffWriter::Put(const PaletteEntry& e)
{
    // Each palette entry is stored as blue, green, red and a zero byte.
    Append(std::array<std::uint8_t, 4>{e.blue, e.green, e.red, 0});
}

void RiffWriter::Put(const IndexEntry& e)
{
    U32(e.id);
    U32(e.flags);
    U32(e.offset);
    U32(e.size);
}

Bytes SerializeVideoClip(const VideoClipFile& clip)
{
    RiffWriter w;
    // Each Open below is matched by a Close in reverse order, because Close measures from the
    // current end.
    const std::size_t riff = w.Open(kRiff, kAviForm);
    const std::size_t hdrl = w.Open(kList, kHeaderList);
    const std::size_t avih = w.Open(kMainHeader);
    w.Put(clip.main);
    w.Close(avih);
    const std::size_t strl = w.Open(kList, kStreamList);
    const std::size_t strh = w.Open(kStreamHeader);
    w.Put(clip.stream);
    w.Close(strh);
    const std::size_t strf = w.Open(kStreamFormat);
    w.Put(clip.format);
    for (const PaletteEntry& e : clip.palette) {
        w.Put(e);
    }
    w.Close(strf);
    w.Close(strl);
    w.Close(hdrl);
    // An optional padding chunk between the headers and the frames.
    if (clip.junk > 0) {
        w.Chunk(kJunk, Bytes(clip.junk, 0));
    }

    const std::size_t movi = w.Open(kList, kMovieList);
    // movi is the position of the list's size field, so movi + 4 is its 'movi' type. Index offsets
    // count from there, which puts the first frame chunk at 4.
    const std::size_t moviType = movi + 4;  // index offsets count from here
    std::vector<IndexEntry> index;
    for (const Bytes& frame : clip.frames) {
        // The offset is taken before the chunk is written, so it points at the chunk's id. The
        // size is the frame's byte count without any pad.
        index.push_back({clip.frameId, kKeyFrame, static_cast<std::uint32_t>(w.Size() - moviType),
                         static_cast<std::uint32_t>(frame.size())});
        w.Chunk(clip.frameId, frame);
    }
    w.Close(movi);
    if (clip.index) {
        const std::size_t idx1 = w.Open(kIndex);
        for (const IndexEntry& e : index) {
            w.Put(e);
        }
        w.Close(idx1);
    }
    w.Close(riff);
    return w.Take();
}

}  // namespace dlgkit::avi
