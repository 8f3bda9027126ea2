// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "form/preview_view.h"
#include "video/border_detection.h"
#include "video/picture.h"

#include <cstdint>

namespace kestrova::form {

// The ground around the picture, and the shade laid over what the crop takes away.
inline constexpr uint32_t kPreviewGround = 0xFF303030;
inline constexpr uint32_t kCropShade = 0xFF1E1E5A;

// The picture as the preview shows it in an area of width × height pixels: at its display
// aspect, as large as fits, centred on the ground; what lies outside the crop margins (in the
// picture's samples, by video::Edge) shaded over, so that the kept part stands out.
[[nodiscard]] PreviewImage RenderPreview(const video::Picture& picture, const video::Margins& crop,
                                         int32_t width, int32_t height);

} // namespace kestrova::form
