#include "dialogkit/avi_clip.h"

#include "dialogkit/avi_format.h"

#include <QFile>

#include <algorithm>
#include <climits>
#include <cstring>
#include <optional>

namespace dlgkit {
namespace {

using avi::ByteView;
using avi::Chunk;

// The largest frame side taken; also the farthest an RLE8 frame's codes may
// move the drawing position, so its counters stay far from overflowing.
constexpr int kMaxDimension = 8192;
// 'rec ' lists hold frames; deeper nesting than this is damage.
constexpr int kMaxRecordDepth = 8;
constexpr int kMaxStreams = 100;  // stream numbers have two digits
constexpr int kDefaultIntervalMs = 100;
constexpr int kLongestIntervalMs = 60000;

ByteView View(const QByteArray& data)
{
    return {reinterpret_cast<const std::uint8_t*>(data.constData()), static_cast<std::size_t>(data.size())};
}

// What the chunks of a clip declare.
struct ClipChunks {
    std::uint32_t usPerFrame = 0;
    std::optional<avi::StreamHeader> video;  // the first video stream's header
    int videoStream = -1;
    std::optional<avi::BitmapInfoHeader> format;
    std::vector<QRgb> palette;
    std::optional<Chunk> movie;
    std::vector<AviClip::FrameChunk> frames;
};

// Walks the chunks of a clip with one handler per chunk.
class ClipParser {
public:
    explicit ClipParser(ByteView file) : m_file(file) {}

    // The headers; false when the file is no RIFF 'AVI ' file or a chunk
    // runs past its list.
    bool ReadHeaders()
    {
        if (m_file.size() < 12 || avi::ReadU32(m_file, 0) != avi::kRiff || avi::ReadU32(m_file, 8) != avi::kAviForm) {
            return false;
        }
        const std::size_t riffEnd = std::min<std::size_t>(m_file.size(), std::size_t{8} + avi::ReadU32(m_file, 4));
        return avi::WalkChunks(m_file, 12, riffEnd, [this](const Chunk& c) { return OnTopChunk(c); });
    }

    // The video stream's frame chunks in 'movi', in file order; false when a
    // chunk runs past its list or 'rec ' lists nest too deep.
    bool ReadFrames() { return found.movie && WalkMovieList(*found.movie, 0); }

    ClipChunks found;

private:
    template <class Handler>
    bool WalkList(const Chunk& list, Handler handler)
    {
        return avi::WalkChunks(m_file, list.data + 4, list.data + list.size, handler);
    }

    bool OnTopChunk(const Chunk& c)
    {
        switch (avi::ListType(m_file, c)) {
        case avi::kHeaderList:
            return WalkList(c, [this](const Chunk& h) { return OnHeaderChunk(h); });
        case avi::kMovieList:
            found.movie = c;  // its frames are read once the video stream is known
            return true;
        default:
            return true;
        }
    }

    bool OnHeaderChunk(const Chunk& c)
    {
        if (c.id == avi::kMainHeader && c.size >= 4) {
            found.usPerFrame = avi::ReadMainHeader(avi::Contents(m_file, c)).microSecPerFrame;
            return true;
        }
        if (avi::ListType(m_file, c) == avi::kStreamList) {
            return OnStreamList(c);
        }
        return true;
    }

    bool OnStreamList(const Chunk& c)
    {
        bool isVideo = false;
        const bool walked = WalkList(c, [&](const Chunk& s) { return OnStreamChunk(s, isVideo); });
        if (isVideo) {
            found.videoStream = m_streamCount;
        }
        ++m_streamCount;
        return walked;
    }

    bool OnStreamChunk(const Chunk& c, bool& isVideo)
    {
        if (c.id == avi::kStreamHeader && c.size >= 32 && !found.video) {
            const avi::StreamHeader header = avi::ReadStreamHeader(avi::Contents(m_file, c));
            if (header.type == avi::kVideoStream) {
                isVideo = true;
                found.video = header;
            }
        } else if (c.id == avi::kStreamFormat && isVideo && c.size >= avi::BitmapInfoHeader::kSize) {
            OnVideoFormat(c);
        }
        return true;
    }

    void OnVideoFormat(const Chunk& c)
    {
        const avi::BitmapInfoHeader header = avi::ReadBitmapInfoHeader(avi::Contents(m_file, c));
        found.format = header;
        if (header.bitCount != 8) {
            return;
        }
        const std::size_t colours = header.clrUsed != 0 ? std::min<std::size_t>(header.clrUsed, 256) : 256;
        const std::size_t start = std::max<std::size_t>(header.size, avi::BitmapInfoHeader::kSize);
        const std::size_t available = start < c.size ? (c.size - start) / avi::PaletteEntry::kSize : 0;
        found.palette.assign(256, qRgb(0, 0, 0));
        for (std::size_t i = 0; i < std::min(colours, available); ++i) {
            const std::size_t at = c.data + start + avi::PaletteEntry::kSize * i;
            found.palette[i] = qRgb(m_file[at + 2], m_file[at + 1], m_file[at]);
        }
    }

    bool WalkMovieList(const Chunk& list, int depth)
    {
        return WalkList(list, [&](const Chunk& c) { return OnMovieChunk(c, depth); });
    }

    bool OnMovieChunk(const Chunk& c, int depth)
    {
        if (avi::ListType(m_file, c) == avi::kRecordList) {
            return depth < kMaxRecordDepth && WalkMovieList(c, depth + 1);
        }
        if (avi::IsFrameChunkOf(c.id, found.videoStream)) {
            found.frames.push_back({static_cast<qsizetype>(c.data), static_cast<qsizetype>(c.size)});
        }
        return true;
    }

    ByteView m_file;
    int m_streamCount = 0;
};

// Milliseconds between frames from the main header's microseconds per frame,
// else the stream's rate / scale frames per second; 100 when neither says;
// within 1 ... 60000. nullopt when the interval is too long to be a number of
// milliseconds the player's timer takes: such a clip is damaged.
std::optional<int> FrameInterval(std::uint32_t usPerFrame, const avi::StreamHeader& stream)
{
    double intervalUs = usPerFrame;
    if (intervalUs <= 0 && stream.scale != 0 && stream.rate != 0) {
        intervalUs = 1e6 * double(stream.scale) / double(stream.rate);
    }
    if (intervalUs <= 0) {
        return kDefaultIntervalMs;
    }
    const double ms = intervalUs / 1000.0 + 0.5;
    if (ms >= double(INT_MAX)) {
        return std::nullopt;
    }
    return std::clamp(static_cast<int>(ms), 1, kLongestIntervalMs);
}

bool Supported(const avi::BitmapInfoHeader& f, bool topDown)
{
    if (f.bitCount == 8 && f.compression == avi::kBiRle8) {
        return !topDown;  // run-length frames are always stored bottom-up
    }
    return (f.bitCount == 8 || f.bitCount == 24) && f.compression == avi::kBiRgb;
}

int Stride(int width, int bitCount)
{
    return ((width * bitCount + 31) / 32) * 4;
}

// Draws one RLE8 frame over the previous one: a handler per code. Pixels
// outside the frame are dropped; a code that moves the position beyond
// kMaxDimension, or data that ends inside a code, is damage.
class Rle8Decoder {
public:
    Rle8Decoder(ByteView code, QImage& frame, int width, int height, bool topDown)
        : m_code(code), m_frame(frame), m_width(width), m_height(height), m_topDown(topDown)
    {
    }

    bool Decode()
    {
        while (m_at + 1 < m_code.size()) {
            const std::uint8_t count = m_code[m_at];
            const std::uint8_t value = m_code[m_at + 1];
            m_at += 2;
            if (count != avi::rle8::kEscape) {
                OnRun(count, value);
            } else if (value == avi::rle8::kEndOfLine) {
                OnEndOfLine();
            } else if (value == avi::rle8::kEndOfBitmap) {
                return true;
            } else if (!(value == avi::rle8::kDelta ? OnDelta() : OnLiteral(value))) {
                return false;
            }
            if (m_x > kMaxDimension || m_y > kMaxDimension) {
                return false;
            }
        }
        return true;  // data ended without the end-of-bitmap code: the frame stands as drawn
    }

private:
    // Row y of the file (0 = first stored) is image row y for top-down
    // frames, else height - 1 - y.
    uchar* Line() { return m_frame.scanLine(m_topDown ? m_y : m_height - 1 - m_y); }
    bool RowInFrame() const { return m_y < m_height; }
    // How many of n pixels from the current column fall inside the row.
    int Visible(int n) const { return RowInFrame() ? std::clamp(m_width - m_x, 0, n) : 0; }

    void OnRun(int count, std::uint8_t value)
    {
        if (const int n = Visible(count); n > 0) {
            std::memset(Line() + m_x, value, static_cast<std::size_t>(n));
        }
        m_x += count;
    }

    void OnEndOfLine()
    {
        m_x = 0;
        ++m_y;
    }

    bool OnDelta()
    {
        if (m_at + 1 >= m_code.size()) {
            return false;
        }
        m_x += m_code[m_at];
        m_y += m_code[m_at + 1];
        m_at += 2;
        return true;
    }

    bool OnLiteral(int count)
    {
        const auto n = static_cast<std::size_t>(count);
        if (n > m_code.size() - m_at) {
            return false;
        }
        if (const int visible = Visible(count); visible > 0) {
            std::memcpy(Line() + m_x, m_code.data() + m_at, static_cast<std::size_t>(visible));
        }
        m_x += count;
        m_at += n + (n & 1);  // literal strings are padded to an even length
        return true;
    }

    ByteView m_code;
    QImage& m_frame;
    int m_width;
    int m_height;
    bool m_topDown;
    std::size_t m_at = 0;
    int m_x = 0;
    int m_y = 0;
};

}  // namespace

void AviClip::Clear()
{
    *this = AviClip();
}

bool AviClip::Load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Clear();
        return false;
    }
    return Parse(file.readAll());
}

bool AviClip::Parse(QByteArray data)
{
    Clear();
    ClipParser parser(View(data));
    const ClipChunks& found = parser.found;
    if (!parser.ReadHeaders() || !found.video || !found.format || found.videoStream < 0 ||
        found.videoStream >= kMaxStreams || !parser.ReadFrames() || found.frames.empty()) {
        return false;
    }
    const avi::BitmapInfoHeader& f = *found.format;
    // Widened before the sign is dropped: the most negative height has no
    // positive counterpart in 32 bits.
    const bool topDown = f.height < 0;
    const std::int64_t height = topDown ? -std::int64_t{f.height} : std::int64_t{f.height};
    if (f.width <= 0 || height <= 0 || f.width > kMaxDimension || height > kMaxDimension || !Supported(f, topDown)) {
        return false;
    }
    const std::optional<int> intervalMs = FrameInterval(found.usPerFrame, *found.video);
    if (!intervalMs) {
        return false;
    }

    m_data = std::move(data);
    m_width = f.width;
    m_height = static_cast<int>(height);
    m_topDown = topDown;
    m_bitCount = f.bitCount;
    m_compression = f.compression == avi::kBiRle8 ? Compression::Rle8 : Compression::Rgb;
    m_frameIntervalMs = *intervalMs;
    m_palette = std::move(parser.found.palette);
    m_frames = std::move(parser.found.frames);
    return true;
}

bool AviClip::PrepareFrame(QImage& frame) const
{
    const QImage::Format format = m_bitCount == 8 ? QImage::Format_Indexed8 : QImage::Format_RGB32;
    if (frame.format() == format && frame.width() == m_width && frame.height() == m_height) {
        return true;
    }
    frame = QImage(m_width, m_height, format);
    if (frame.isNull()) {
        return false;
    }
    frame.fill(0);
    if (format == QImage::Format_Indexed8) {
        frame.setColorTable(QList<QRgb>(m_palette.begin(), m_palette.end()));
    }
    return true;
}

bool AviClip::DecodeFrame(int index, QImage& frame) const
{
    if (!IsValid() || index < 0 || index >= FrameCount() || !PrepareFrame(frame)) {
        return false;
    }
    const FrameChunk& chunk = m_frames[static_cast<std::size_t>(index)];
    if (chunk.size == 0) {
        return true;  // a dropped frame shows the previous one again
    }
    const ByteView code =
        View(m_data).subspan(static_cast<std::size_t>(chunk.offset), static_cast<std::size_t>(chunk.size));
    if (m_compression == Compression::Rle8) {
        return Rle8Decoder(code, frame, m_width, m_height, m_topDown).Decode();
    }
    return DecodeUncompressed(code, frame);
}

bool AviClip::DecodeUncompressed(ByteView code, QImage& frame) const
{
    const auto stride = static_cast<std::size_t>(Stride(m_width, m_bitCount));
    if (code.size() < stride * static_cast<std::size_t>(m_height)) {
        return false;
    }
    for (int r = 0; r < m_height; ++r) {
        const std::uint8_t* row = code.data() + stride * static_cast<std::size_t>(r);
        uchar* line = frame.scanLine(m_topDown ? r : m_height - 1 - r);
        if (m_bitCount == 8) {
            std::memcpy(line, row, static_cast<std::size_t>(m_width));
        } else {
            auto* out = reinterpret_cast<QRgb*>(line);
            for (int x = 0; x < m_width; ++x) {
                out[x] = qRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
            }
        }
    }
    return true;
}

}  // namespace dlgkit
