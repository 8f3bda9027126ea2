// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "video/byte_source.h"
#include "video/picture.h"

#include <cstdint>
#include <optional>

namespace kestrova::video {

// How far past its starting point the decoder looks for a whole intra picture: several
// groups of pictures of a DVD at its highest rate.
inline constexpr uint64_t kPictureSearchLength = uint64_t{8} * 1024 * 1024;

// The first whole intra-coded picture of the MPEG-2 video in the program stream of title that
// begins in a pack at or after the byte position from: a frame picture, or a pair of field
// pictures of which both are intra coded, every macroblock decoded, with the sequence header
// that precedes it lying after from too. Damaged or cut pictures, and streams that are not
// MPEG-2 4:2:0 video, are passed over. Nothing when no such picture begins within
// kPictureSearchLength bytes of from.
[[nodiscard]] std::optional<Picture> DecodeIntraPicture(ByteSource& title, uint64_t from);

} // namespace kestrova::video
