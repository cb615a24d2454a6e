// Writes small AVI clips for tests of the preview player, in the layout of
// avi_format.h; any header value may be set to what a damaged clip holds.
#pragma once

#include "dialogkit/avi_format.h"

#include <QByteArray>
#include <QRgb>

#include <cstdint>
#include <vector>

namespace dlgkit::test {

// Settings of one test clip; MakeAvi copies each into its header field unchecked, so a test can
// set values a damaged clip holds.
struct TestClip {
    int width = 4;
    int height = 2;
    int bitCount = 8;
    std::uint32_t compression = avi::kBiRgb;
    std::vector<QRgb> palette;
    std::vector<QByteArray> frames;
    std::uint32_t usPerFrame = 10000;
    std::uint32_t scale = 1;
    std::uint32_t rate = 100;
    const char* frameId = "00db";
};

inline QByteArray MakeAvi(const TestClip& s)
{
    avi::VideoClipFile file;
    file.main.microSecPerFrame = s.usPerFrame;
    // The frame count goes into both avih and strh, from the same vector.
    file.main.totalFrames = static_cast<std::uint32_t>(s.frames.size());
    file.main.streams = 1;
    file.main.width = static_cast<std::uint32_t>(s.width);
    file.main.height = static_cast<std::uint32_t>(s.height);

    file.stream.type = avi::kVideoStream;
    file.stream.handler = avi::Code("DIB ");
    file.stream.scale = s.scale;
    file.stream.rate = s.rate;
    file.stream.length = static_cast<std::uint32_t>(s.frames.size());

    file.format.width = s.width;
    file.format.height = s.height;
    file.format.bitCount = static_cast<std::uint16_t>(s.bitCount);
    file.format.compression = s.compression;
    // An empty palette writes clrUsed 0, which for 8-bit frames means all 256 entries.
    file.format.clrUsed = static_cast<std::uint32_t>(s.palette.size());
    for (const QRgb c : s.palette) {
        file.palette.push_back({static_cast<std::uint8_t>(qRed(c)), static_cast<std::uint8_t>(qGreen(c)),
                                static_cast<std::uint8_t>(qBlue(c))});
    }

    // A terminated copy of the first four characters, since avi::Code takes an array of five.
    const char id[5] = {s.frameId[0], s.frameId[1], s.frameId[2], s.frameId[3], '\0'};
    file.frameId = avi::Code(id);
    for (const QByteArray& f : s.frames) {
        file.frames.emplace_back(f.begin(), f.end());
    }
    // Six padding bytes in a 'JUNK' chunk, so a reader must walk past a chunk it does not use
    // before reaching 'movi'.
    file.junk = 6;
    const avi::Bytes bytes = avi::SerializeVideoClip(file);
    // The serialized bytes are copied into the QByteArray the tests take.
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

}  // namespace dlgkit::test
