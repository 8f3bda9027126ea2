// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A small MPEG-2 encoder of intra pictures for the tests: what the decoder must read that no
// encoder at hand writes (field pictures, concealment vectors, slices that begin inside a row
// of macroblocks), and pictures of a known look for the border detection. Every AC
// coefficient is written as an escape, which both coefficient tables share.
namespace kestrova::video::testing {

// A picture in 4:2:0; the chroma planes are half as wide and high, rounded up.
struct Planes {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> y, cb, cr;
};

// A picture of one grey, luma value, with neutral chroma.
[[nodiscard]] Planes GreyPlanes(int width, int height, uint8_t luma);

struct EncoderOptions {
    int aspectCode = 2;    // 4:3
    int frameRateCode = 3; // 25
    bool progressiveSequence = false;
    // Two field pictures per frame, the top one first, instead of one frame picture.
    bool fieldPictures = false;
    // Frame pictures: field DCT in every other macroblock.
    bool fieldDct = false;
    bool intraVlcFormat = false;
    bool alternateScan = false;
    bool nonLinearQuantiser = false;
    bool concealmentVectors = false;
    int intraDcPrecision = 0;
    int quantiserScaleCode = 4;
    std::optional<std::vector<uint8_t>> intraMatrix; // 64 weights, raster order
    // The time code of the first group of pictures, in pictures.
    int firstPicture = 0;
    // The display size of a sequence display extension.
    std::optional<std::pair<int, int>> displaySize;
};

// An MPEG-2 video elementary stream: for each picture a sequence header with its extensions,
// a group of pictures whose time code counts the pictures, and the picture itself.
[[nodiscard]] std::string EncodeIntraStream(const std::vector<Planes>& pictures,
                                            const EncoderOptions& options);

// A program stream as a VOB file holds one: packs of 2048 bytes, each with a packet of the
// DVD's private stream (holding a sequence header's start code, as audio bytes may), a packet
// of the video stream and padding; after each, that many packs of the private stream alone,
// as a DVD's audio takes most of its packs.
[[nodiscard]] std::string ProgramStream(const std::string& videoStream, int audioPacks = 0);

} // namespace kestrova::video::testing
