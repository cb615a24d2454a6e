/*
 * Turns rendered RGB frames into a BI_RLE8 AVI clip in four steps. BuildPalette derives one
 * palette from all frames. MapToPalette turns each frame into indices against that palette.
 * EncodeRle8 codes each index image, and SerializeAvi wraps the coded frames in the container
 * headers, which WriteAviFile then stores. Entry 0 is held for kBackground in both palette
 * functions, so background pixels stay out of the colour statistics and always map to index 0. The
 * histogram and the nearest-colour cache share the same 15-bit bin layout.
 */
#include "resources/clips/avi_writer.h"

#include "dialogkit/avi_format.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>

namespace korvex::clips {

namespace {

// 5 bits per channel for the colour statistics.
int Bin(Rgb c)
{
    // Keeps the top 5 bits of each channel, with red in bits 10-14, green in 5-9 and blue in 0-4,
    // giving 32768 bins; {214, 92, 92} gives 26<<10 | 11<<5 | 11 = 26987.
    return ((c.r >> 3) << 10) | ((c.g >> 3) << 5) | (c.b >> 3);
}

struct Box {
    std::vector<int> bins;  // occupied histogram bins
};

double Channel(int bin, int ch)
{
    // Returns the centre of the bin's 8-wide range in channel ch (0 red, 1 green, 2 blue); a field
    // value of 26 gives 26*8+4 = 212.
    return ((bin >> (10 - 5 * ch)) & 31) * 8 + 4;
}

}  // namespace

Palette BuildPalette(const std::vector<Image>& frames)
{
    // Pixel counts and per-channel sums per bin, so a box's colour is the mean of its real pixels
    // rather than of bin centres.
    std::vector<std::uint64_t> count(1 << 15, 0);
    std::vector<std::array<std::uint64_t, 3>> sum(1 << 15, {0, 0, 0});
    for (const Image& f : frames) {
        for (const Rgb& p : f.pixels) {
            if (p == kBackground) {
                continue;
            }
            const int b = Bin(p);
            ++count[b];
            sum[b][0] += p.r;
            sum[b][1] += p.g;
            sum[b][2] += p.b;
        }
    }
    // Only occupied bins enter a box, so every box's pixel count n stays above zero for the
    // division at the end.
    std::vector<Box> boxes(1);
    for (int b = 0; b < (1 << 15); ++b) {
        if (count[b] > 0) {
            boxes[0].bins.push_back(b);
        }
    }
    Palette palette{};
    palette.fill(kBackground);
    if (boxes[0].bins.empty()) {
        return palette;
    }
    // Split the box with the most pixels along its widest channel until 255 boxes.
    while (boxes.size() < 255) {
        int best = -1;
        std::uint64_t bestCount = 0;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            if (boxes[i].bins.size() < 2) {
                continue;
            }
            std::uint64_t n = 0;
            for (int b : boxes[i].bins) {
                n += count[b];
            }
            // The strict comparison means ties keep the earlier box.
            if (n > bestCount) {
                bestCount = n;
                best = static_cast<int>(i);
            }
        }
        // Every box is down to one bin when there are fewer than 255 occupied bins; palette
        // entries past boxes.size() then keep kBackground.
        if (best < 0) {
            break;
        }
        Box& box = boxes[best];
        int widest = 0;
        // The range is measured between bin centres, so bins that all share one channel value give
        // that channel a range of 0.
        double widestRange = -1;
        for (int ch = 0; ch < 3; ++ch) {
            double lo = 1e9, hi = -1e9;
            for (int b : box.bins) {
                lo = std::min(lo, Channel(b, ch));
                hi = std::max(hi, Channel(b, ch));
            }
            if (hi - lo > widestRange) {
                widestRange = hi - lo;
                widest = ch;
            }
        }
        std::sort(box.bins.begin(), box.bins.end(),
                  [widest](int a, int b) { return Channel(a, widest) < Channel(b, widest); });
        std::uint64_t half = 0;
        for (int b : box.bins) {
            half += count[b];
        }
        half /= 2;
        std::uint64_t acc = 0;
        std::size_t cut = 1;
        // Stops at the first prefix holding at least half the pixels. The bound i + 1 < size keeps
        // cut between 1 and size - 1, so both halves keep a bin. For counts 5, 1, 1, 1, half is 4
        // and cut is 1.
        for (std::size_t i = 0; i + 1 < box.bins.size(); ++i) {
            acc += count[box.bins[i]];
            cut = i + 1;
            if (acc >= half) {
                break;
            }
        }
        // The copy and resize come before push_back, because push_back may reallocate boxes and
        // invalidate the reference box.
        Box upper;
        upper.bins.assign(box.bins.begin() + static_cast<std::ptrdiff_t>(cut), box.bins.end());
        box.bins.resize(cut);
        boxes.push_back(std::move(upper));
    }
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        std::uint64_t n = 0, r = 0, g = 0, b = 0;
        for (int bin : boxes[i].bins) {
            n += count[bin];
            r += sum[bin][0];
            g += sum[bin][1];
            b += sum[bin][2];
        }
        // Uses the rounded mean of box i: red sums of 21 over n = 2 give (21 + 1) / 2 = 11.
        palette[i + 1] = {static_cast<std::uint8_t>((r + n / 2) / n), static_cast<std::uint8_t>((g + n / 2) / n),
                          static_cast<std::uint8_t>((b + n / 2) / n)};
    }
    return palette;
}

std::vector<std::uint8_t> MapToPalette(const Image& frame, const Palette& palette)
{
    std::vector<std::uint8_t> out(frame.pixels.size());
    // Holds the nearest entry per bin, or -1 until searched. Distances use the bin centre, so
    // every pixel of a bin gets the same entry and one search per bin is enough.
    std::vector<int> cache(1 << 15, -1);
    for (std::size_t i = 0; i < frame.pixels.size(); ++i) {
        const Rgb p = frame.pixels[i];
        if (p == kBackground) {
            out[i] = 0;
            continue;
        }
        const int bin = Bin(p);
        if (cache[bin] < 0) {
            // Entry 0 is never a candidate, so a non-background pixel never gets the background
            // index; ties keep the lowest index.
            int best = 1;
            long bestD = std::numeric_limits<long>::max();
            for (int k = 1; k < 256; ++k) {
                const long dr = static_cast<long>(Channel(bin, 0)) - palette[k].r;
                const long dg = static_cast<long>(Channel(bin, 1)) - palette[k].g;
                const long db = static_cast<long>(Channel(bin, 2)) - palette[k].b;
                const long d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
                if (d < bestD) {
                    bestD = d;
                    best = k;
                }
            }
            cache[bin] = best;
        }
        out[i] = static_cast<std::uint8_t>(cache[bin]);
    }
    return out;
}

std::vector<std::uint8_t> EncodeRle8(const std::vector<std::uint8_t>& indices, int width, int height)
{
    namespace rle8 = dlgkit::avi::rle8;
    std::vector<std::uint8_t> out;
    // Input rows are top-first, so the last row is coded first; indices must hold at least width *
    // height entries.
    for (int row = height - 1; row >= 0; --row) {
        const std::uint8_t* line = indices.data() + static_cast<std::size_t>(row) * width;
        int i = 0;
        while (i < width) {
            int run = 1;
            while (i + run < width && run < 255 && line[i + run] == line[i]) {
                ++run;
            }
            // Runs of three or more become count/value pairs, with the count capped at 255 by its
            // one byte. The last one or two pixels of a row go out one per pair. Row 5 5 5 5 7 8
            // codes as (4,5) (1,7) (1,8).
            if (run >= 3 || width - i < 3) {
                // a run, or the last one or two pixels of the row
                const int n = run >= 3 ? run : 1;
                out.push_back(static_cast<std::uint8_t>(n));
                out.push_back(line[i]);
                i += n;
                continue;
            }
            // literal pixels until a run of three begins
            int lit = 0;
            // The pixels at i, i+1 and i+2 are never all equal here, so lit is at least 1 and the
            // row always advances. Row 1 2 3 4 gives lit = 4, coded as escape, 4, 1, 2, 3, 4.
            while (i + lit < width && lit < 255) {
                if (i + lit + 2 < width && line[i + lit] == line[i + lit + 1] && line[i + lit] == line[i + lit + 2]) {
                    break;
                }
                ++lit;
            }
            // One or two literals go out as single-pixel runs, since an escape followed by a count
            // of 0, 1 or 2 is read as end of line, end of bitmap or delta.
            if (lit < 3) {
                for (int k = 0; k < lit; ++k) {
                    out.push_back(1);
                    out.push_back(line[i + k]);
                }
            } else {
                out.push_back(rle8::kEscape);
                out.push_back(static_cast<std::uint8_t>(lit));
                out.insert(out.end(), line + i, line + i + lit);
                if (lit % 2 != 0) {
                    out.push_back(0);  // absolute runs end on a 16-bit boundary
                }
            }
            i += lit;
        }
        out.push_back(rle8::kEscape);
        // Row 0 is the top row and is coded last, so it closes the bitmap.
        out.push_back(row == 0 ? rle8::kEndOfBitmap : rle8::kEndOfLine);
    }
    if (height == 0) {
        out.push_back(rle8::kEscape);
        out.push_back(rle8::kEndOfBitmap);
    }
    return out;
}

std::vector<std::uint8_t> SerializeAvi(const AviClip& clip)
{
    namespace avi = dlgkit::avi;
    // The largest coded frame sets the suggested buffer sizes and the bytes-per-second bound.
    std::uint32_t largest = 0;
    for (const auto& f : clip.frames) {
        largest = std::max(largest, static_cast<std::uint32_t>(f.size()));
    }
    const auto frames = static_cast<std::uint32_t>(clip.frames.size());
    // Clamped to at least 1 so the division cannot be by zero; 10 fps gives 100000 microseconds
    // per frame.
    const auto fps = static_cast<std::uint32_t>(std::max(1, clip.framesPerSecond));
    const auto width = static_cast<std::uint32_t>(clip.width);
    const auto height = static_cast<std::uint32_t>(clip.height);
    // Uncompressed 8-bit rows are padded to 4 bytes: width 150 gives stride 152, and sizeImage is
    // stride times height.
    const std::uint32_t stride = (width + 3u) & ~3u;

    avi::VideoClipFile file;
    file.main.microSecPerFrame = 1000000 / fps;
    file.main.maxBytesPerSec = largest * fps;
    file.main.flags = avi::kHasIndex;
    file.main.totalFrames = frames;
    file.main.streams = 1;
    file.main.suggestedBufferSize = largest;
    file.main.width = width;
    file.main.height = height;

    file.stream.type = avi::kVideoStream;
    file.stream.handler = avi::Code("RLE ");
    file.stream.scale = 1;
    file.stream.rate = fps;
    file.stream.length = frames;
    file.stream.suggestedBufferSize = largest;
    file.stream.quality = 0xFFFFFFFFu;  // the default quality
    file.stream.sampleSize = 0;         // frames vary in size
    file.stream.frameRight = static_cast<std::int16_t>(clip.width);
    file.stream.frameBottom = static_cast<std::int16_t>(clip.height);

    file.format.width = clip.width;
    file.format.height = clip.height;  // positive: bottom-up rows
    file.format.bitCount = 8;
    file.format.compression = avi::kBiRle8;
    file.format.sizeImage = stride * height;
    file.format.clrUsed = 256;
    for (const Rgb& c : clip.palette) {
        file.palette.push_back({c.r, c.g, c.b});
    }

    file.frameId = avi::FrameChunkId(0, true);
    file.frames = clip.frames;
    return avi::SerializeVideoClip(file);
}

bool WriteAviFile(const std::string& path, const AviClip& clip)
{
    const std::vector<std::uint8_t> bytes = SerializeAvi(clip);
    // Writing to a sibling .part file and renaming it afterwards keeps a partly written file from
    // ever appearing under path.
    const std::string temp = path + ".part";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) {
            return false;
        }
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Closing before the check also catches a failure while flushing buffered bytes.
        out.close();
        if (!out) {
            std::error_code ec;
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        // Removes the temporary file when the rename fails, so no .part file is left behind.
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace korvex::clips
