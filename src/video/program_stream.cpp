// SPDX-License-Identifier: GPL-2.0-or-later
#include "video/program_stream.h"

#include <algorithm>
#include <array>

namespace kestrova::video {
namespace {

constexpr size_t kReadLength = size_t{256} * 1024;

constexpr uint8_t kPackStart = 0xBA;
constexpr uint8_t kProgramEnd = 0xB9;
constexpr uint8_t kSystemHeader = 0xBB;
constexpr uint8_t kFirstStream = 0xBC;
constexpr uint8_t kVideoStream = 0xE0;

bool IsStartCodePrefix(const uint8_t* bytes) {
    return bytes[0] == 0 && bytes[1] == 0 && bytes[2] == 1;
}

} // namespace

VideoStream::VideoStream(ByteSource& source, uint64_t from)
    : source_(source), bufferStart_(from), cursor_(from), pack_(from) {
    Resynchronise();
}

bool VideoStream::Have(size_t count) {
    const uint64_t size = source_.Size();
    if (cursor_ > size || size - cursor_ < count)
        return false;
    if (cursor_ >= bufferStart_ && cursor_ + count <= bufferStart_ + buffer_.size())
        return true;
    buffer_.resize(std::max(count, kReadLength));
    bufferStart_ = cursor_;
    buffer_.resize(source_.Read(cursor_, buffer_));
    return buffer_.size() >= count;
}

void VideoStream::Resynchronise() {
    constexpr std::array<uint8_t, 4> kPackCode{0, 0, 1, kPackStart};
    while (Have(4)) {
        const uint8_t* begin = At();
        const uint8_t* end = buffer_.data() + buffer_.size();
        const uint8_t* found = std::search(begin, end, kPackCode.begin(), kPackCode.end());
        if (found != end) {
            cursor_ += static_cast<uint64_t>(found - begin);
            return;
        }
        // The last three bytes may begin a start code that the next read completes.
        cursor_ += static_cast<uint64_t>(end - begin) - 3;
    }
    cursor_ = std::max(cursor_, source_.Size());
}

bool VideoStream::Next(std::vector<uint8_t>& out) {
    while (Have(6)) {
        const uint8_t* bytes = At();
        if (!IsStartCodePrefix(bytes)) {
            ++cursor_;
            Resynchronise();
            continue;
        }
        const uint8_t code = bytes[3];
        if (code == kPackStart) {
            // MPEG-2 packs only: the 2 bits after the start code are 01, and up to 7 stuffing
            // bytes follow the 14 of the header.
            if (!Have(14) || (At()[4] & 0xC0) != 0x40) {
                ++cursor_;
                Resynchronise();
                continue;
            }
            pack_ = cursor_;
            cursor_ += 14u + (At()[13] & 0x07u);
            continue;
        }
        if (code == kProgramEnd) {
            cursor_ += 4;
            continue;
        }
        if (code != kSystemHeader && code < kFirstStream) {
            ++cursor_;
            Resynchronise();
            continue;
        }
        const size_t length = 6u + (size_t{bytes[4]} << 8 | bytes[5]);
        if (code != kVideoStream) {
            cursor_ += length;
            continue;
        }
        if (!Have(length)) {
            // A packet cut by the end of the title: what it holds is still the stream's.
            const size_t held = static_cast<size_t>(source_.Size() - cursor_);
            const bool taken = held < length && Have(held) && held >= 9 &&
                               (At()[6] & 0xC0) == 0x80 && 9u + At()[8] < held;
            if (taken)
                out.insert(out.end(), At() + 9 + At()[8], At() + held);
            cursor_ = source_.Size();
            return taken;
        }
        const uint8_t* packet = At();
        cursor_ += length;
        // The MPEG-2 form of the packet header; its own length byte says where the data begins.
        if ((packet[6] & 0xC0) != 0x80 || length < 9 || 9u + packet[8] > length)
            continue;
        out.insert(out.end(), packet + 9 + packet[8], packet + length);
        return true;
    }
    return false;
}

} // namespace kestrova::video
