#include "dialogkit/avi_clip.h"

#include <QFile>

#include <algorithm>
#include <cstring>
#include <optional>

namespace dlgkit {
namespace {

constexpr int kMaxDimension = 8192;
constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiRle8 = 1;

std::uint32_t U32(const QByteArray& d, qsizetype at)
{
    const auto* p = reinterpret_cast<const unsigned char*>(d.constData() + at);
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

std::uint16_t U16(const QByteArray& d, qsizetype at)
{
    const auto* p = reinterpret_cast<const unsigned char*>(d.constData() + at);
    return std::uint16_t(p[0] | p[1] << 8);
}

bool IsFourCC(const QByteArray& d, qsizetype at, const char* code)
{
    return std::memcmp(d.constData() + at, code, 4) == 0;
}

struct Chunk {
    qsizetype header;  // offset of the four-character code
    qsizetype data;    // offset of the contents
    qsizetype size;    // size of the contents
};

// The chunks between `begin` and `end`, in order; nullopt when a chunk runs
// past `end`.
std::optional<std::vector<Chunk>> Chunks(const QByteArray& d, qsizetype begin, qsizetype end)
{
    std::vector<Chunk> chunks;
    qsizetype at = begin;
    while (at + 8 <= end) {
        const qsizetype size = U32(d, at + 4);
        const qsizetype data = at + 8;
        if (size > end - data) {
            return std::nullopt;
        }
        chunks.push_back({at, data, size});
        at = data + size + (size & 1);  // chunks are padded to even sizes
    }
    return chunks;
}

bool IsList(const QByteArray& d, const Chunk& c, const char* type)
{
    return IsFourCC(d, c.header, "LIST") && c.size >= 4 && IsFourCC(d, c.data, type);
}

int Stride(int width, int bitCount)
{
    return ((width * bitCount + 31) / 32) * 4;
}

}  // namespace

void AviClip::Clear()
{
    m_data.clear();
    m_width = 0;
    m_height = 0;
    m_topDown = false;
    m_bitCount = 0;
    m_compression = Compression::Rgb;
    m_frameIntervalMs = 100;
    m_palette.clear();
    m_frames.clear();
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
    const QByteArray& d = data;
    if (d.size() < 12 || !IsFourCC(d, 0, "RIFF") || !IsFourCC(d, 8, "AVI ")) {
        return false;
    }
    const qsizetype riffEnd = std::min<qsizetype>(d.size(), qsizetype(8) + U32(d, 4));
    const auto top = Chunks(d, 12, riffEnd);
    if (!top) {
        return false;
    }

    std::uint32_t usPerFrame = 0;
    std::uint32_t scale = 0;
    std::uint32_t rate = 0;
    int videoStream = -1;
    bool haveFormat = false;
    std::uint32_t compression = 0;
    int width = 0;
    int height = 0;
    int bitCount = 0;
    std::vector<QRgb> palette;
    const Chunk* movi = nullptr;

    for (const Chunk& c : *top) {
        if (IsList(d, c, "hdrl")) {
            const auto inner = Chunks(d, c.data + 4, c.data + c.size);
            if (!inner) {
                return false;
            }
            int streamIndex = 0;
            for (const Chunk& h : *inner) {
                if (IsFourCC(d, h.header, "avih") && h.size >= 4) {
                    usPerFrame = U32(d, h.data);
                } else if (IsList(d, h, "strl")) {
                    const auto strl = Chunks(d, h.data + 4, h.data + h.size);
                    if (!strl) {
                        return false;
                    }
                    bool isVideo = false;
                    for (const Chunk& s : *strl) {
                        if (IsFourCC(d, s.header, "strh") && s.size >= 32 && IsFourCC(d, s.data, "vids") &&
                            videoStream < 0) {
                            isVideo = true;
                            scale = U32(d, s.data + 20);
                            rate = U32(d, s.data + 24);
                        } else if (isVideo && IsFourCC(d, s.header, "strf") && s.size >= 40) {
                            const qsizetype bi = s.data;
                            const std::uint32_t biSize = U32(d, bi);
                            width = static_cast<std::int32_t>(U32(d, bi + 4));
                            height = static_cast<std::int32_t>(U32(d, bi + 8));
                            bitCount = U16(d, bi + 14);
                            compression = U32(d, bi + 16);
                            const std::uint32_t clrUsed = U32(d, bi + 32);
                            if (bitCount == 8) {
                                const qsizetype colours = clrUsed != 0 ? std::min<qsizetype>(clrUsed, 256) : 256;
                                const qsizetype start = bi + std::max<qsizetype>(biSize, 40);
                                const qsizetype available = std::max<qsizetype>(0, (s.data + s.size - start) / 4);
                                const qsizetype n = std::min(colours, available);
                                palette.assign(256, qRgb(0, 0, 0));
                                for (qsizetype i = 0; i < n; ++i) {
                                    const qsizetype q = start + 4 * i;
                                    palette[i] =
                                        qRgb(static_cast<unsigned char>(d[q + 2]), static_cast<unsigned char>(d[q + 1]),
                                             static_cast<unsigned char>(d[q]));
                                }
                            }
                            haveFormat = true;
                        }
                    }
                    if (isVideo) {
                        videoStream = streamIndex;
                    }
                    ++streamIndex;
                }
            }
        } else if (IsList(d, c, "movi")) {
            movi = &c;
        }
    }

    if (!haveFormat || movi == nullptr || videoStream < 0 || videoStream > 99) {
        return false;
    }
    const bool topDown = height < 0;
    height = topDown ? -height : height;
    if (width <= 0 || height <= 0 || width > kMaxDimension || height > kMaxDimension) {
        return false;
    }
    const bool supported = (bitCount == 8 && (compression == kBiRgb || compression == kBiRle8)) ||
                           (bitCount == 24 && compression == kBiRgb);
    if (!supported || (compression == kBiRle8 && topDown)) {
        return false;
    }

    const char prefix[2] = {char('0' + videoStream / 10), char('0' + videoStream % 10)};
    std::vector<FrameChunk> frames;
    // Frame chunks may be grouped in 'rec ' lists.
    std::vector<std::pair<qsizetype, qsizetype>> ranges{{movi->data + 4, movi->data + movi->size}};
    while (!ranges.empty()) {
        const auto [begin, end] = ranges.front();
        ranges.erase(ranges.begin());
        const auto chunks = Chunks(d, begin, end);
        if (!chunks) {
            return false;
        }
        std::vector<std::pair<qsizetype, qsizetype>> nested;
        for (const Chunk& c : *chunks) {
            if (IsList(d, c, "rec ")) {
                nested.emplace_back(c.data + 4, c.data + c.size);
                continue;
            }
            const char* id = d.constData() + c.header;
            if (id[0] == prefix[0] && id[1] == prefix[1] &&
                (std::memcmp(id + 2, "db", 2) == 0 || std::memcmp(id + 2, "dc", 2) == 0)) {
                frames.push_back({c.data, c.size});
            }
        }
        ranges.insert(ranges.begin(), nested.begin(), nested.end());
    }
    if (frames.empty()) {
        return false;
    }

    double intervalUs = usPerFrame;
    if (intervalUs <= 0 && scale != 0 && rate != 0) {
        intervalUs = 1e6 * double(scale) / double(rate);
    }
    int intervalMs = intervalUs > 0 ? static_cast<int>(intervalUs / 1000.0 + 0.5) : 100;
    intervalMs = std::clamp(intervalMs, 1, 60000);

    m_data = std::move(data);
    m_width = width;
    m_height = height;
    m_topDown = topDown;
    m_bitCount = bitCount;
    m_compression = compression == kBiRle8 ? Compression::Rle8 : Compression::Rgb;
    m_frameIntervalMs = intervalMs;
    m_palette = std::move(palette);
    m_frames = std::move(frames);
    return true;
}

bool AviClip::DecodeFrame(int index, QImage& frame) const
{
    if (!IsValid() || index < 0 || index >= FrameCount()) {
        return false;
    }
    const QImage::Format format = m_bitCount == 8 ? QImage::Format_Indexed8 : QImage::Format_RGB32;
    if (frame.format() != format || frame.width() != m_width || frame.height() != m_height) {
        frame = QImage(m_width, m_height, format);
        if (frame.isNull()) {
            return false;
        }
        frame.fill(0);
        if (format == QImage::Format_Indexed8) {
            frame.setColorTable(QList<QRgb>(m_palette.begin(), m_palette.end()));
        }
    }
    const FrameChunk& chunk = m_frames[static_cast<std::size_t>(index)];
    if (chunk.size == 0) {
        return true;  // a dropped frame shows the previous one again
    }
    const auto* src = reinterpret_cast<const unsigned char*>(m_data.constData() + chunk.offset);
    const qsizetype size = chunk.size;

    // Row r of the file (0 = first stored) is image row r for top-down
    // frames, else height - 1 - r.
    auto imageRow = [this](int fileRow) { return m_topDown ? fileRow : m_height - 1 - fileRow; };

    if (m_compression == Compression::Rgb) {
        const int stride = Stride(m_width, m_bitCount);
        if (size < qsizetype(stride) * m_height) {
            return false;
        }
        for (int r = 0; r < m_height; ++r) {
            const unsigned char* row = src + qsizetype(stride) * r;
            uchar* line = frame.scanLine(imageRow(r));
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

    // RLE8: runs and literal strings per row, bottom-up; escapes end a row,
    // end the frame or skip ahead. Pixels outside the frame are dropped.
    int x = 0;
    int y = 0;  // file row
    qsizetype at = 0;
    auto put = [&](int px, int py, unsigned char value) {
        if (px >= 0 && px < m_width && py >= 0 && py < m_height) {
            frame.scanLine(imageRow(py))[px] = value;
        }
    };
    while (at + 1 < size) {
        const unsigned char count = src[at];
        const unsigned char value = src[at + 1];
        at += 2;
        if (count > 0) {
            for (int i = 0; i < count; ++i) {
                put(x++, y, value);
            }
            continue;
        }
        if (value == 0) {  // end of row
            x = 0;
            ++y;
        } else if (value == 1) {  // end of frame
            return true;
        } else if (value == 2) {  // skip
            if (at + 1 >= size) {
                return false;
            }
            x += src[at];
            y += src[at + 1];
            at += 2;
        } else {  // literal string, padded to an even length
            const qsizetype n = value;
            if (at + n > size) {
                return false;
            }
            for (qsizetype i = 0; i < n; ++i) {
                put(x++, y, src[at + i]);
            }
            at += n + (n & 1);
        }
    }
    return true;  // data ended without the end-of-frame code: the frame stands as drawn
}

}  // namespace dlgkit
