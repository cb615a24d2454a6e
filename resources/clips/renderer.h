// Software renderer of the preview clips: an orthographic view from above at a
// fixed elevation, turning about the vertical axis; depth-buffered lit faces,
// dark outlines, supersampled for smooth edges.
#pragma once

#include <cstdint>
#include <vector>

#include "resources/clips/scene.h"

namespace korvex::clips {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels;  // top row first
    Rgb& At(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
    const Rgb& At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

inline constexpr Rgb kBackground{240, 240, 240};
inline constexpr Rgb kOutline{32, 32, 32};

struct View {
    double azimuthDeg = 0.0;  // where the viewer stands, measured like the scene's azimuths
    double elevationDeg = 25.0;
};

// Scale and centre chosen once per clip so that the turning scene neither
// leaves the frame nor jitters from frame to frame.
struct Framing {
    double scale = 1.0;
    double axisX = 0.0;  // turning axis (vertical through this point)
    double axisY = 0.0;
    double centreZ = 0.0;  // height drawn at the frame's vertical centre (at zero turn)
    double zShift = 0.0;   // screen offset that centres the turning envelope
};

Framing FitScene(const Scene& scene, int width, int height, double elevationDeg, double margin = 0.08);

Image Render(const Scene& scene, const View& view, const Framing& framing, int width, int height);

}  // namespace korvex::clips
