// SPDX-License-Identifier: GPL-2.0-or-later
#include "pipeline/video_format.h"

#include "common/special_files.h"
#include "common/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace kestrova {

void PrintTo(const VideoFormat& format, std::ostream* out) {
    *out << format.width << "x" << format.height << " at " << format.rate.numerator << "/"
         << format.rate.denominator;
}

namespace {

using testing::TempFolder;
using testing::WriteBytes;

constexpr VideoFormat kNtsc{720, 480, {30000, 1001}};

std::string Fixture(const std::string& name) {
    return KESTROVA_VOB_FIXTURE_DIR "/" + name;
}

TEST(ReadVideoFormat, VobFiles) {
    struct Case {
        const char* file;
        std::optional<VideoFormat> format;
    };
    const Case cases[] = {
        {"pal_720x576_25.vob", kPalFormat},
        {"ntsc_720x480_29.97.vob", kNtsc},
        {"ntsc_704x480_29.97.vob", VideoFormat{704, 480, {30000, 1001}}},
        {"mpeg1_352x240_29.97.vob", VideoFormat{352, 240, {30000, 1001}}},
        {"film_720x480_23.976.vob", VideoFormat{720, 480, {24000, 1001}}},
        // The start code's four bytes inside an audio pack ahead of the video are passed over.
        {"start_code_in_audio.vob", VideoFormat{720, 480, {30000, 1001}}},
        {"truncated_header.vob", std::nullopt}, // the file ends inside the header
        {"bad_frame_rate.vob", std::nullopt},   // frame-rate code 9, a reserved one
        {"random_bytes.vob", std::nullopt},
        {"empty.vob", std::nullopt},
        {"missing.vob", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadVideoFormat(Fixture(c.file)), c.format) << c.file;
}

// A sequence header of 12 bytes, start code included, for a stream of 9.8 Mbit/s.
std::string SequenceHeader(int width, int height, int rateCode, bool marker = true) {
    const auto field = [](int value, int shift) { return static_cast<uint64_t>(value) << shift; };
    const uint64_t bits = field(width, 52) | field(height, 40) | field(3, 36) |
                          field(rateCode, 32) | field(24500, 14) | field(marker ? 1 : 0, 13) |
                          field(112, 3);
    std::string header("\x00\x00\x01\xB3", 4);
    for (int shift = 56; shift >= 0; shift -= 8)
        header.push_back(static_cast<char>(bits >> shift & 0xFF));
    return header;
}

// Padding bytes, as a VOB's padding packets hold them, then the header.
std::string HeaderAt(uint64_t offset, const std::string& header) {
    return std::string(offset, '\xFF') + header;
}

TEST(ReadVideoFormat, HeaderFields) {
    struct Case {
        const char* name;
        std::string header;
        std::optional<VideoFormat> format;
    };
    const Case cases[] = {
        {"NTSC", SequenceHeader(720, 480, 4), kNtsc},
        {"the largest size the fields hold", SequenceHeader(4095, 4095, 8),
         VideoFormat{4095, 4095, {60, 1}}},
        {"59.94", SequenceHeader(720, 480, 7), VideoFormat{720, 480, {60000, 1001}}},
        {"no width", SequenceHeader(0, 480, 4), std::nullopt},
        {"no height", SequenceHeader(720, 0, 4), std::nullopt},
        {"forbidden frame-rate code 0", SequenceHeader(720, 480, 0), std::nullopt},
        {"reserved frame-rate code 15", SequenceHeader(720, 480, 15), std::nullopt},
        {"marker bit cleared", SequenceHeader(720, 480, 4, false), std::nullopt},
        {"a header that makes no sense, then one that does",
         SequenceHeader(0, 0, 0) + SequenceHeader(720, 480, 4), kNtsc},
        // The start code again inside the rejected header's own bytes.
        {"a start code inside a rejected header",
         std::string("\x00\x00\x01\xB3\x00", 5) + SequenceHeader(720, 480, 4), kNtsc},
    };
    TempFolder temp;
    for (const auto& c : cases) {
        WriteBytes(temp / "VTS_01_1.VOB", HeaderAt(100, c.header));
        EXPECT_EQ(ReadVideoFormat(temp / "VTS_01_1.VOB"), c.format) << c.name;
    }
    // A file that holds no more than the bytes kept between two reads, then one that holds
    // the header up to its marker bit, all the reader needs.
    for (const size_t length : {1u, 4u, 10u, 11u}) {
        WriteBytes(temp / "VTS_01_1.VOB", SequenceHeader(720, 480, 4).substr(0, length));
        EXPECT_EQ(ReadVideoFormat(temp / "VTS_01_1.VOB"),
                  length == 11 ? std::optional(kNtsc) : std::nullopt)
            << length << " bytes";
    }
}

TEST(ReadVideoFormat, LooksOnlyIntoTheFirstMegabytes) {
    const std::string header = SequenceHeader(720, 480, 4);
    struct Case {
        const char* name;
        uint64_t offset;
        std::optional<VideoFormat> format;
    };
    const Case cases[] = {
        {"split between two reads, in the start code", kVideoFormatReadLength - 2, kNtsc},
        {"split between two reads, after the start code", kVideoFormatReadLength - 6, kNtsc},
        {"the whole header at the end of the bounded prefix", kVideoFormatSearchLength - 12, kNtsc},
        {"only the start code inside the prefix", kVideoFormatSearchLength - 4, std::nullopt},
        {"the header right after the prefix", kVideoFormatSearchLength, std::nullopt},
    };
    TempFolder temp;
    for (const auto& c : cases) {
        WriteBytes(temp / "VTS_01_1.VOB", HeaderAt(c.offset, header));
        EXPECT_EQ(ReadVideoFormat(temp / "VTS_01_1.VOB"), c.format) << c.name;
    }
}

// Neither a folder nor a pipe, a socket or a device in place of a VOB file is waited on or
// read.
TEST(ReadVideoFormat, WhatIsNoFileTellsNothing) {
    TempFolder temp;
    std::filesystem::create_directory(temp / "VTS_01_1.VOB");
    std::vector<std::string> names = {temp / "VTS_01_1.VOB", ""};
    for (const std::string& special : testing::NoRegularFiles(temp.Path()))
        names.push_back(special);
    const testing::WaitLimit limit(20);
    for (const std::string& name : names)
        EXPECT_EQ(ReadVideoFormat(name), std::nullopt) << name;
}

} // namespace
} // namespace kestrova
