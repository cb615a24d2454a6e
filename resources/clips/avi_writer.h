// Writing the preview clips: a 256-colour palette per clip, frames coded as
// 8-bit run-length bitmaps (BI_RLE8, bottom-up rows) and stored in a RIFF AVI
// file with one video stream and an index, as the animation control and
// common players read it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "resources/clips/renderer.h"

namespace korvex::clips {

using Palette = std::array<Rgb, 256>;

// Entry 0 is the background colour exactly; the others are chosen by median
// cut over every pixel of every frame.
Palette BuildPalette(const std::vector<Image>& frames);

// Palette indices of one frame, top row first.
std::vector<std::uint8_t> MapToPalette(const Image& frame, const Palette& palette);

// BI_RLE8 code of an 8-bit image given top row first; rows are coded bottom-up
// as in a bitmap, each ended by an end-of-line code, the last by end-of-bitmap.
std::vector<std::uint8_t> EncodeRle8(const std::vector<std::uint8_t>& indices, int width, int height);

struct AviClip {
    int width = 0;
    int height = 0;
    int framesPerSecond = 10;
    Palette palette{};
    std::vector<std::vector<std::uint8_t>> frames;  // BI_RLE8 coded
};

std::vector<std::uint8_t> SerializeAvi(const AviClip& clip);

// Writes the file whole or reports false; a failed write leaves no file behind.
bool WriteAviFile(const std::string& path, const AviClip& clip);

}  // namespace korvex::clips
