// SPDX-License-Identifier: GPL-2.0-or-later
#include "pipeline/stage_watches.h"

#include "pipeline/index_file.h"
#include "platform/growing_file.h"

#include <algorithm>
#include <utility>

namespace kestrova {
namespace {

// A measured share stops short of the whole: only the tool tells that it has finished.
constexpr double kMeasuredAtMost = 0.99;

// How much of the end of an index file is read for its last data line: several lines.
constexpr size_t kIndexTail = 4096;

std::optional<double> Share(uint64_t part, uint64_t whole) {
    if (whole == 0)
        return std::nullopt;
    return std::min(static_cast<double>(part) / static_cast<double>(whole), kMeasuredAtMost);
}

} // namespace

DemultiplexingWatch::DemultiplexingWatch(const std::vector<uint64_t>& vobSizes,
                                         std::vector<std::string> videoFiles)
    : said_(vobSizes), videoFiles_(std::move(videoFiles)) {
    for (uint64_t size : vobSizes)
        vobBytes_ += size;
}

std::optional<double> DemultiplexingWatch::Done() const {
    if (said_.Fraction())
        return said_.Fraction();
    uint64_t written = 0;
    for (const std::string& file : videoFiles_)
        written += platform::GrowingFileSize(file).value_or(0);
    return Share(written, static_cast<uint64_t>(static_cast<double>(vobBytes_) * kVideoShareOfVob));
}

IndexingWatch::IndexingWatch(std::string indexFile, std::string videoFile)
    : indexFile_(std::move(indexFile)), videoFile_(std::move(videoFile)) {}

std::optional<double> IndexingWatch::Done() const {
    if (said_.Fraction())
        return said_.Fraction();
    const platform::GrowingFile index(indexFile_);
    const std::optional<uint64_t> size = index.Size();
    if (!size)
        return std::nullopt;
    const uint64_t from = *size > kIndexTail ? *size - kIndexTail : 0;
    std::string tail = index.ReadAt(from, kIndexTail);
    // From the start of a line: the first one read may be cut.
    if (from > 0)
        tail.erase(0, std::min(tail.find('\n'), tail.size()));
    const std::optional<uint64_t> position = LastIndexedPosition(tail);
    if (!position)
        return std::nullopt;
    return Share(*position, platform::GrowingFileSize(videoFile_).value_or(0));
}

CompressionWatch::CompressionWatch(std::string aviFile, std::optional<int64_t> framesToMake)
    : aviFile_(std::move(aviFile)), framesToMake_(framesToMake) {}

std::optional<double> CompressionWatch::Done() {
    if (!framesToMake_ || *framesToMake_ <= 0)
        return std::nullopt;
    frames_.UpdateFromFile(aviFile_);
    return Share(static_cast<uint64_t>(frames_.Frames()), static_cast<uint64_t>(*framesToMake_));
}

const AviFrames& CompressionWatch::Frames() {
    // The file may have been replaced, not only grown: a fresh count.
    frames_ = AviFrames();
    frames_.UpdateFromFile(aviFile_);
    return frames_;
}

} // namespace kestrova
