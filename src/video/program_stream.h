// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "video/byte_source.h"

#include <cstdint>
#include <vector>

namespace kestrova::video {

// The video elementary stream (stream 0xE0) of an MPEG-2 program stream such as a VOB file's,
// read pack by pack from the first pack header at or after a byte position. Audio, the DVD's
// private streams (sub-pictures, navigation) and padding are passed over by their lengths;
// bytes that are no pack, header or packet where one must stand are skipped up to the next
// pack header, so that a damaged stretch costs only the packs it touches.
class VideoStream {
public:
    VideoStream(ByteSource& source, uint64_t from);

    // Appends the payload of the next packet of the video stream to out; false once the
    // source has no further one.
    bool Next(std::vector<uint8_t>& out);
    // Where the pack holding the payload that Next appended last begins.
    [[nodiscard]] uint64_t PackPosition() const { return pack_; }
    // How far the reading has come.
    [[nodiscard]] uint64_t Position() const { return cursor_; }

private:
    // Makes count bytes from the cursor on readable in the buffer; false where the source
    // ends before them.
    bool Have(size_t count);
    [[nodiscard]] const uint8_t* At() const {
        return buffer_.data() + static_cast<size_t>(cursor_ - bufferStart_);
    }
    // Moves the cursor to the next pack start code after it, or to the end.
    void Resynchronise();

    ByteSource& source_;
    std::vector<uint8_t> buffer_;
    uint64_t bufferStart_ = 0;
    uint64_t cursor_ = 0;
    uint64_t pack_ = 0;
};

} // namespace kestrova::video
