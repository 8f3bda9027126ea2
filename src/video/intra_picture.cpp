// SPDX-License-Identifier: GPL-2.0-or-later
#include "video/intra_picture.h"

#include "video/intra_slice.h"
#include "video/program_stream.h"
#include "video/stream_headers.h"

#include <algorithm>
#include <array>
#include <memory>

namespace kestrova::video {
namespace {

constexpr uint8_t kPictureStart = 0x00;
constexpr uint8_t kLastSlice = 0xAF;
constexpr uint8_t kSequenceHeader = 0xB3;
constexpr uint8_t kExtension = 0xB5;
constexpr uint8_t kGroupOfPictures = 0xB8;

// Gathers the pieces of a picture from the units of the stream (a start code and the bytes up
// to the next one), in stream order.
class PictureAssembler {
public:
    // Takes one unit; true once a whole picture is ready.
    bool Take(uint8_t code, std::span<const uint8_t> bytes, uint64_t packPosition);
    // The stream ends: a picture still being gathered is ready if it is whole.
    bool End() { return gathering_ && sliceSeen_ && Finish(); }
    [[nodiscard]] Picture Result() const;

private:
    // Its first slice begins the picture being gathered: false when the picture cannot be
    // decoded, or is not the field that completes the first one.
    bool BeginPicture();
    // The picture (or field) being gathered is over; true when the frame is whole.
    bool Finish();
    void Drop() {
        planes_.reset();
        gathering_ = false;
        firstField_ = false;
    }

    Sequence sequence_;
    bool haveSequence_ = false;
    std::optional<TimeCode> timeCode_;
    PictureCoding picture_;
    bool havePicture_ = false; // a picture header came since the last sequence header
    bool gathering_ = false;   // of an intra picture, or of a field pair's second field
    bool sliceSeen_ = false;
    bool firstField_ = false; // the first field of a pair is whole, the second is awaited
    PictureStructure firstStructure_ = PictureStructure::Frame;
    int firstReference_ = 0;
    uint64_t position_ = 0;
    std::optional<int64_t> frame_;
    std::unique_ptr<FramePlanes> planes_;
};

bool PictureAssembler::Take(uint8_t code, std::span<const uint8_t> bytes, uint64_t packPosition) {
    const BitReader bits(bytes);
    if (code > kPictureStart && code <= kLastSlice) {
        if (!gathering_)
            return false;
        if (!sliceSeen_) {
            sliceSeen_ = true;
            if (!BeginPicture()) {
                Drop();
                return false;
            }
        }
        if (!DecodeIntraSlice(bytes, code, sequence_, picture_, *planes_))
            Drop();
        return false;
    }
    // Any other unit ends the slices of the picture being gathered.
    if (gathering_ && sliceSeen_ && Finish())
        return true;

    switch (code) {
    case kSequenceHeader:
        Drop();
        havePicture_ = false;
        haveSequence_ = ParseSequenceHeader(bits, sequence_);
        return false;
    case kExtension:
        if (!haveSequence_)
            return false;
        if (!ParseExtension(bits, sequence_, havePicture_ ? &picture_ : nullptr)) {
            Drop();
            if (!havePicture_)
                haveSequence_ = false;
        }
        return false;
    case kGroupOfPictures:
        timeCode_.emplace();
        if (!ParseGroupOfPictures(bits, *timeCode_))
            timeCode_.reset();
        return false;
    case kPictureStart: {
        if (!haveSequence_ || !sequence_.extended ||
            !ParsePictureHeader(bits, sequence_, picture_)) {
            Drop();
            return false;
        }
        havePicture_ = true;
        sliceSeen_ = false;
        if (firstField_) {
            // The second field must be intra coded too, and the other field of the same frame;
            // which field it is tells its coding extension, read before its first slice.
            gathering_ = picture_.codingType == 1 && picture_.temporalReference == firstReference_;
            if (!gathering_)
                Drop();
            return false;
        }
        gathering_ = picture_.codingType == 1;
        if (gathering_) {
            position_ = packPosition;
            frame_.reset();
            if (timeCode_)
                frame_ = timeCode_->Frames(sequence_.FrameRate()) + picture_.temporalReference;
        }
        return false;
    }
    default:
        return false;
    }
}

bool PictureAssembler::BeginPicture() {
    if (!picture_.extended)
        return false; // MPEG-1
    if (firstField_) {
        if (picture_.structure == PictureStructure::Frame || picture_.structure == firstStructure_)
            return false;
    } else {
        planes_ = std::make_unique<FramePlanes>(sequence_);
    }
    planes_->BeginPicture(picture_.structure);
    return true;
}

bool PictureAssembler::Finish() {
    gathering_ = false;
    sliceSeen_ = false;
    if (!planes_ || !planes_->Whole()) {
        Drop();
        return false;
    }
    if (picture_.structure == PictureStructure::Frame) {
        firstField_ = false;
        return true;
    }
    if (firstField_) {
        firstField_ = false;
        return true;
    }
    firstField_ = true;
    firstStructure_ = picture_.structure;
    firstReference_ = picture_.temporalReference;
    return false;
}

Picture PictureAssembler::Result() const {
    Picture picture;
    picture.width = sequence_.width;
    picture.height = sequence_.height;
    picture.displayAspect = sequence_.DisplayAspect();
    picture.frameRate = sequence_.FrameRate();
    picture.frame = frame_;
    picture.position = position_;
    const auto copy = [](const std::vector<uint8_t>& plane, int32_t stride, int32_t width,
                         int32_t height) {
        std::vector<uint8_t> cropped;
        cropped.reserve(static_cast<size_t>(width) * static_cast<size_t>(height));
        for (int32_t line = 0; line < height; ++line) {
            const auto begin = plane.begin() + static_cast<std::ptrdiff_t>(line) * stride;
            cropped.insert(cropped.end(), begin, begin + width);
        }
        return cropped;
    };
    picture.y = copy(planes_->y, planes_->LumaWidth(), picture.width, picture.height);
    picture.cb =
        copy(planes_->cb, planes_->ChromaWidth(), picture.ChromaWidth(), picture.ChromaHeight());
    picture.cr =
        copy(planes_->cr, planes_->ChromaWidth(), picture.ChromaWidth(), picture.ChromaHeight());
    return picture;
}

} // namespace

std::optional<Picture> DecodeIntraPicture(ByteSource& title, uint64_t from) {
    VideoStream stream(title, from);
    PictureAssembler assembler;
    std::vector<uint8_t> bytes;
    // The unit being read: where its start code lies in bytes, and the pack it began in.
    std::optional<size_t> unit;
    uint64_t unitPack = 0;
    size_t scanned = 0;
    for (;;) {
        // The next start code prefix after the unit's own.
        const size_t searchFrom = unit ? std::max(scanned, *unit + 4) : scanned;
        size_t found = searchFrom;
        while (found + 3 < bytes.size() &&
               !(bytes[found] == 0 && bytes[found + 1] == 0 && bytes[found + 2] == 1))
            ++found;
        if (found + 3 >= bytes.size()) {
            scanned = found;
            if (stream.Position() - from > kPictureSearchLength || !stream.Next(bytes)) {
                if (unit &&
                    assembler.Take(bytes[*unit + 3], std::span(bytes).subspan(*unit + 4), unitPack))
                    return assembler.Result();
                if (assembler.End())
                    return assembler.Result();
                return std::nullopt;
            }
            continue;
        }
        if (unit) {
            const auto unitBytes = std::span(bytes).subspan(*unit + 4, found - *unit - 4);
            if (assembler.Take(bytes[*unit + 3], unitBytes, unitPack))
                return assembler.Result();
        }
        // Bytes before the new unit are done with.
        bytes.erase(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(found));
        unit = 0;
        unitPack = stream.PackPosition();
        scanned = 4;
    }
}

} // namespace kestrova::video
