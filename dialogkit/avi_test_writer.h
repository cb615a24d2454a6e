// Writes small AVI clips for tests of the preview player.
#pragma once

#include <QByteArray>
#include <QRgb>

#include <cstdint>
#include <vector>

namespace dlgkit::test {

inline void PutU32(QByteArray& b, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) {
        b.append(char((v >> (8 * i)) & 0xFF));
    }
}

inline void PutU16(QByteArray& b, std::uint16_t v)
{
    b.append(char(v & 0xFF));
    b.append(char(v >> 8));
}

inline QByteArray ChunkOf(const char* id, const QByteArray& data)
{
    QByteArray b(id, 4);
    PutU32(b, std::uint32_t(data.size()));
    b += data;
    if (data.size() & 1) {
        b.append('\0');
    }
    return b;
}

inline QByteArray ListOf(const char* type, const QByteArray& data)
{
    return ChunkOf("LIST", QByteArray(type, 4) + data);
}

struct TestClip {
    int width = 4;
    int height = 2;
    int bitCount = 8;
    std::uint32_t compression = 0;  // 0 uncompressed, 1 RLE8
    std::vector<QRgb> palette;
    std::vector<QByteArray> frames;
    std::uint32_t usPerFrame = 10000;
    const char* frameId = "00db";
};

inline QByteArray MakeAvi(const TestClip& s)
{
    QByteArray avih;
    PutU32(avih, s.usPerFrame);
    for (int i = 0; i < 3; ++i) PutU32(avih, 0);
    PutU32(avih, std::uint32_t(s.frames.size()));
    PutU32(avih, 0);
    PutU32(avih, 1);
    PutU32(avih, 0);
    PutU32(avih, std::uint32_t(s.width));
    PutU32(avih, std::uint32_t(s.height));
    for (int i = 0; i < 4; ++i) PutU32(avih, 0);

    QByteArray strh("vids", 4);
    strh += QByteArray("DIB ", 4);
    PutU32(strh, 0);
    PutU16(strh, 0);
    PutU16(strh, 0);
    PutU32(strh, 0);
    PutU32(strh, 1);    // scale
    PutU32(strh, 100);  // rate
    PutU32(strh, 0);
    PutU32(strh, std::uint32_t(s.frames.size()));
    for (int i = 0; i < 3; ++i) PutU32(strh, 0);
    for (int i = 0; i < 4; ++i) PutU16(strh, 0);

    QByteArray strf;
    PutU32(strf, 40);
    PutU32(strf, std::uint32_t(s.width));
    PutU32(strf, std::uint32_t(s.height));
    PutU16(strf, 1);
    PutU16(strf, std::uint16_t(s.bitCount));
    PutU32(strf, s.compression);
    for (int i = 0; i < 3; ++i) PutU32(strf, 0);
    PutU32(strf, std::uint32_t(s.palette.size()));
    PutU32(strf, 0);
    for (QRgb c : s.palette) {
        strf.append(char(qBlue(c)));
        strf.append(char(qGreen(c)));
        strf.append(char(qRed(c)));
        strf.append('\0');
    }

    QByteArray movi;
    for (const QByteArray& f : s.frames) {
        movi += ChunkOf(s.frameId, f);
    }
    const QByteArray hdrl =
        ListOf("hdrl", ChunkOf("avih", avih) + ListOf("strl", ChunkOf("strh", strh) + ChunkOf("strf", strf)));
    const QByteArray body = QByteArray("AVI ", 4) + hdrl + ChunkOf("JUNK", QByteArray(6, '\0')) + ListOf("movi", movi) +
                            ChunkOf("idx1", QByteArray(16, '\0'));
    return ChunkOf("RIFF", body);
}

}  // namespace dlgkit::test
