#pragma once

namespace tavrin::host {

struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const PixelRect&) const = default;
};

inline constexpr unsigned kDefaultDpi = 96;

// The factor from logical to physical pixels for a monitor's DPI (96 is 100 %). An unknown DPI (0) is 1.0.
double scaleFactorForDpi(unsigned dpi);

// A window rectangle given in logical pixels, in physical pixels: each value scaled and truncated.
PixelRect scaleToPixels(const PixelRect& logical, double scaleFactor);

// The DPI of the monitor nearest to a point of the virtual desktop; kDefaultDpi where it cannot be told.
unsigned monitorDpiAt(int x, int y);

} // namespace tavrin::host
