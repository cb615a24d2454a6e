// The preview clips of the choosers: each element shape and each assembly type
// turning slowly about the vertical axis, its magnetization shown by arrows on
// the magnets' faces (north half of a magnet in red, south half pale).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "resources/clips/avi_writer.h"
#include "resources/clips/scene.h"

namespace korvex::clips {

// Frame sizes: the choosers' animation controls (193 x 144 and 168 x 180
// dialog units) at dialog base units of 6 x 13 pixels, less the control's
// one-pixel border.
inline constexpr int kElementClipWidth = 288;
inline constexpr int kElementClipHeight = 232;
inline constexpr int kAssemblyClipWidth = 250;
inline constexpr int kAssemblyClipHeight = 291;
inline constexpr int kClipFrames = 36;  // one turn, 10 degrees a frame
inline constexpr int kClipFramesPerSecond = 10;

struct ClipRecipe {
    std::string file;  // "FS1.avi" ... "s11.avi"
    int width = 0;
    int height = 0;
    double elevationDeg = 25.0;
    double startAzimuthDeg = 0.0;
    std::function<Scene()> build;
};

// FS1 ... FS6 for the element shapes, S1 ... S9, s10, s11 for the assembly types.
const std::vector<ClipRecipe>& AllClips();

// Renders one clip: frames, palette and run-length codes.
AviClip MakeClip(const ClipRecipe& recipe, int frames = kClipFrames);

}  // namespace korvex::clips
