// A small reader of the silent AVI clips the animation control plays: a RIFF
// 'AVI ' file (avi_format.h) with one video stream of 8-bit palettized frames
// (uncompressed or RLE8) or 24-bit uncompressed frames, rows bottom-up as in
// BMP. Other streams, the index and padding chunks are skipped. Damaged data
// is refused, never read past: a clip whose chunks run past their list, whose
// frame is larger than 8192 pixels a side or whose frame interval is too long
// for a timer; a frame whose codes run past its data or move beyond 8192
// pixels.
#pragma once

#include "dialogkit/avi_format.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <cstdint>
#include <vector>

namespace dlgkit {

class AviClip {
public:
    enum class Compression { Rgb, Rle8 };

    // Reads the clip's headers and finds its frames; false (and the clip
    // empty) when the data is not such a clip.
    bool Parse(QByteArray data);
    bool Load(const QString& path);

    [[nodiscard]] bool IsValid() const { return m_width > 0; }
    [[nodiscard]] int Width() const { return m_width; }
    [[nodiscard]] int Height() const { return m_height; }
    [[nodiscard]] int BitCount() const { return m_bitCount; }
    [[nodiscard]] Compression GetCompression() const { return m_compression; }
    [[nodiscard]] int FrameCount() const { return static_cast<int>(m_frames.size()); }
    // Milliseconds between frames, at least 1.
    [[nodiscard]] int FrameIntervalMs() const { return m_frameIntervalMs; }
    [[nodiscard]] const std::vector<QRgb>& Palette() const { return m_palette; }

    // Decodes frame `index` into `frame`, which holds the previous frame:
    // RLE8 frames only change the pixels they code. An empty frame chunk
    // repeats the previous frame. `frame` is (re)made when its size or
    // format does not fit, Format_Indexed8 (palette as colour table) or
    // Format_RGB32. False when the frame's data is damaged.
    bool DecodeFrame(int index, QImage& frame) const;

    // Where a frame's data lies in the file.
    struct FrameChunk {
        qsizetype offset;
        qsizetype size;
    };

private:
    void Clear();
    // Makes `frame` an image of the clip's size and format unless it is one.
    bool PrepareFrame(QImage& frame) const;
    bool DecodeUncompressed(avi::ByteView data, QImage& frame) const;

    QByteArray m_data;
    int m_width = 0;
    int m_height = 0;
    bool m_topDown = false;
    int m_bitCount = 0;
    Compression m_compression = Compression::Rgb;
    int m_frameIntervalMs = 100;
    std::vector<QRgb> m_palette;
    std::vector<FrameChunk> m_frames;
};

}  // namespace dlgkit
