// Fuzz target of the preview player's clip reader: any bytes are either
// refused whole or read into a clip within the reader's limits, each of whose
// frames decodes into an image of the clip's size or is refused.
#include "dialogkit/avi_clip.h"

#include <QByteArray>
#include <QImage>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    dlgkit::AviClip clip;
    // Raw data: the reader sees exactly the input's bytes, so a read past
    // them is a read past the buffer.
    if (!clip.Parse(QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)))) {
        if (clip.IsValid()) {
            std::abort();  // a refused clip is empty
        }
        return 0;
    }
    if (clip.Width() < 1 || clip.Width() > 8192 || clip.Height() < 1 || clip.Height() > 8192 ||
        clip.FrameIntervalMs() < 1 || clip.FrameIntervalMs() > 60000 || clip.FrameCount() < 1) {
        std::abort();
    }
    QImage frame;
    for (int i = 0; i < clip.FrameCount(); ++i) {
        if (!clip.DecodeFrame(i, frame)) {
            break;  // the player refuses the clip from here on
        }
        if (frame.width() != clip.Width() || frame.height() != clip.Height()) {
            std::abort();
        }
    }
    return 0;
}
