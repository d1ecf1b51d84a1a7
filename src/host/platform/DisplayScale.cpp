/*
 * Turns a monitor's DPI into a scale factor and applies it to each value of a rectangle.
 */
#include "host/platform/DisplayScale.h"

namespace tavrin::host {
namespace {

int scaleToPixels(int logical, double scaleFactor) {
    // The cast cuts towards zero: at 120 DPI the factor is 1.25, so 10 gives 12 and -10 gives -12.
    return static_cast<int>(logical * scaleFactor);
}

} // namespace

double scaleFactorForDpi(unsigned dpi) {
    return dpi == 0 ? 1.0 : dpi / static_cast<double>(kDefaultDpi);
}

PixelRect scaleToPixels(const PixelRect& logical, double scaleFactor) {
    return {scaleToPixels(logical.x, scaleFactor), scaleToPixels(logical.y, scaleFactor),
            scaleToPixels(logical.width, scaleFactor), scaleToPixels(logical.height, scaleFactor)};
}

} // namespace tavrin::host
