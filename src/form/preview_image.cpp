// SPDX-License-Identifier: GPL-2.0-or-later
#include "form/preview_image.h"

#include <algorithm>
#include <cmath>

namespace kestrova::form {
namespace {

// Scales a decoded picture into a pixel buffer by picking one source sample for each output pixel,
// converts it from YCbCr to RGB and darkens what the crop takes away. RenderPreview first fills
// the whole buffer with the ground colour, then fits the display shape into the area and
// overwrites just that rectangle, so the bars around it are what the fill left. The helpers keep
// no state and pass colours on as 0xFFRRGGBB.
uint32_t Channel(uint32_t colour, int shift) {
    return colour >> shift & 0xFF;
}

uint32_t Rgb(int red, int green, int blue) {
    const auto clamp = [](int value) { return static_cast<uint32_t>(std::clamp(value, 0, 255)); };
    return 0xFF000000u | clamp(red) << 16 | clamp(green) << 8 | clamp(blue);
}

// Studio-range BT.601 luma and chroma, as DVD video has them, to full-range RGB.
uint32_t FromYCbCr(int y, int cb, int cr) {
    // Fixed point with 8 fractional bits: the factors are scaled by 256, and the 128 added before
    // each shift rounds. Luma 235 with neutral chroma gives 298 * 219 + 128 = 65390, and 65390 >>
    // 8 = 255. Sums outside 0 to 255 are left for Rgb to clamp.
    const int c = 298 * (y - 16);
    const int d = cb - 128;
    const int e = cr - 128;
    return Rgb((c + 409 * e + 128) >> 8, (c - 100 * d - 208 * e + 128) >> 8,
               (c + 516 * d + 128) >> 8);
}

// Two parts of the shade to one of the picture: dark, but the picture still shows.
uint32_t Shaded(uint32_t colour) {
    uint32_t shaded = 0xFF000000u;
    // White comes out as 0xFF696991: (255 + 2 * 30) / 3 = 105 for red and green, (255 + 2 * 90) /
    // 3 = 145 for blue.
    for (const int shift : {16, 8, 0})
        shaded |= (Channel(colour, shift) + 2 * Channel(kCropShade, shift)) / 3 << shift;
    return shaded;
}

} // namespace

PreviewImage RenderPreview(const video::Picture& picture, const video::Margins& crop, int32_t width,
                           int32_t height) {
    PreviewImage image;
    image.width = std::max(width, 0);
    image.height = std::max(height, 0);
    image.pixels.assign(static_cast<size_t>(image.width) * static_cast<size_t>(image.height),
                        kPreviewGround);
    if (image.pixels.empty() || picture.width <= 0 || picture.height <= 0)
        return image;

    const double aspect = picture.displayAspect.Value();
    // Full width is tried first, then full height if that is too tall: 16:9 in 400 × 200 would
    // need 225 lines, so it becomes 356 × 200 with left = 22.
    int32_t shownWidth = image.width;
    auto shownHeight = static_cast<int32_t>(std::lround(shownWidth / aspect));
    if (shownHeight > image.height) {
        shownHeight = image.height;
        shownWidth = static_cast<int32_t>(std::lround(shownHeight * aspect));
    }
    // An extreme shape can round to 0, and both sizes are divisors below.
    shownWidth = std::clamp(shownWidth, 1, image.width);
    shownHeight = std::clamp(shownHeight, 1, image.height);
    const int32_t left = (image.width - shownWidth) / 2;
    const int32_t top = (image.height - shownHeight) / 2;
    const int32_t chromaWidth = picture.ChromaWidth();

    for (int32_t line = 0; line < shownHeight; ++line) {
        // Multiplied in 64 bits before dividing, so the product cannot overflow; as line stays
        // below shownHeight, sourceLine stays below picture.height.
        const int32_t sourceLine =
            static_cast<int32_t>(int64_t{line} * picture.height / shownHeight);
        const bool lineCut =
            sourceLine < crop[video::Top] || sourceLine >= picture.height - crop[video::Bottom];
        uint32_t* out =
            &image.pixels[static_cast<size_t>(top + line) * static_cast<size_t>(image.width) +
                          static_cast<size_t>(left)];
        for (int32_t x = 0; x < shownWidth; ++x) {
            const int32_t sourceX = static_cast<int32_t>(int64_t{x} * picture.width / shownWidth);
            // One cb and one cr sample serve a block of 2 × 2 luma samples, hence the halved
            // coordinates.
            const size_t chroma =
                static_cast<size_t>(sourceLine / 2) * static_cast<size_t>(chromaWidth) +
                static_cast<size_t>(sourceX / 2);
            const uint32_t colour = FromYCbCr(picture.Luma(sourceX, sourceLine), picture.cb[chroma],
                                              picture.cr[chroma]);
            const bool cut = lineCut || sourceX < crop[video::Left] ||
                             sourceX >= picture.width - crop[video::Right];
            out[x] = cut ? Shaded(colour) : colour;
        }
    }
    return image;
}

} // namespace kestrova::form
