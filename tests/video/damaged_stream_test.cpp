// SPDX-License-Identifier: GPL-2.0-or-later
// Bytes that are cut, changed or no video at all: the decoder answers with no picture or a
// picture of the stream's size, and never reads outside the bytes (the sanitizer build runs
// these too), crashes or hangs.
#include "video/intra_encoder.h"
#include "video/intra_picture.h"
#include "video/memory_bytes.h"
#include "video/test_pictures.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace kestrova::video {
namespace {

using testing::EncoderOptions;
using testing::MemoryBytes;

// Small titles of every structure, so that many variants decode quickly.
std::vector<std::string> Seeds() {
    std::vector<std::string> seeds;
    EncoderOptions frame;
    frame.fieldDct = true;
    frame.concealmentVectors = true;
    EncoderOptions fields;
    fields.fieldPictures = true;
    fields.intraVlcFormat = true;
    fields.alternateScan = true;
    fields.intraMatrix = std::vector<uint8_t>(64, 20);
    fields.displaySize = std::pair{40, 32};
    for (const EncoderOptions& options : {frame, fields}) {
        std::vector<testing::Planes> pictures;
        pictures.reserve(2);
        for (int number = 0; number < 2; ++number)
            pictures.push_back(testing::PatternPlanes(64, 64, number));
        seeds.push_back(testing::ProgramStream(testing::EncodeIntraStream(pictures, options)));
    }
    return seeds;
}

// Decodes from a few places; a picture that comes has the stream's size and whole planes.
void DecodeEverywhere(const std::string& bytes, std::mt19937& random) {
    MemoryBytes title(bytes);
    std::vector<uint64_t> starts{0, bytes.size() / 2, bytes.size()};
    if (!bytes.empty())
        starts.push_back(random() % bytes.size());
    for (const uint64_t from : starts) {
        const auto picture = DecodeIntraPicture(title, from);
        if (!picture)
            continue;
        ASSERT_GT(picture->width, 0);
        ASSERT_GT(picture->height, 0);
        ASSERT_EQ(picture->y.size(), static_cast<size_t>(picture->width * picture->height));
        ASSERT_EQ(picture->cb.size(),
                  static_cast<size_t>(picture->ChromaWidth() * picture->ChromaHeight()));
        ASSERT_EQ(picture->cr.size(), picture->cb.size());
        ASSERT_GE(picture->position, from);
    }
}

TEST(DamagedStream, TheSeedsDecode) {
    for (const std::string& seed : Seeds()) {
        MemoryBytes title(seed);
        const auto picture = DecodeIntraPicture(title, 0);
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->width, 64);
    }
}

TEST(DamagedStream, CutAnywhere) {
    std::mt19937 random(1);
    for (const std::string& seed : Seeds()) {
        // Cut inside the first picture there is none; from where it is whole on, it comes.
        std::optional<size_t> firstWhole;
        for (size_t length = 0; length <= seed.size(); length += 61) {
            const std::string cut = seed.substr(0, length);
            DecodeEverywhere(cut, random);
            MemoryBytes title(cut);
            const bool decoded = DecodeIntraPicture(title, 0).has_value();
            if (decoded && !firstWhole)
                firstWhole = length;
            EXPECT_EQ(decoded, firstWhole.has_value()) << "cut at " << length;
        }
        ASSERT_TRUE(firstWhole);
        EXPECT_GT(*firstWhole, 0u);
    }
}

TEST(DamagedStream, ChangedBytes) {
    std::mt19937 random(2);
    for (const std::string& seed : Seeds())
        for (int variant = 0; variant < 300; ++variant) {
            std::string bytes = seed;
            const int changes = 1 + static_cast<int>(random() % 16);
            for (int change = 0; change < changes; ++change) {
                const size_t at = random() % bytes.size();
                // Single bits, whole bytes, and runs of zeros that make start codes.
                switch (random() % 3) {
                case 0:
                    bytes[at] = static_cast<char>(bytes[at] ^ (1 << (random() % 8)));
                    break;
                case 1:
                    bytes[at] = static_cast<char>(random());
                    break;
                default:
                    bytes.replace(at, std::min<size_t>(3, bytes.size() - at),
                                  std::string("\x00\x00\x01", 3).substr(0, bytes.size() - at));
                }
            }
            DecodeEverywhere(bytes, random);
        }
}

TEST(DamagedStream, ForeignBytes) {
    std::mt19937 random(3);
    // Start codes that the reader acts on, sprinkled among random bytes so that it gets past
    // its first checks.
    const std::string codes[] = {
        std::string("\x00\x00\x01\xBA\x44", 5), std::string("\x00\x00\x01\xE0\x07\xEC\x81\x00", 8),
        std::string("\x00\x00\x01\xB3", 4),     std::string("\x00\x00\x01\xB5\x14", 5),
        std::string("\x00\x00\x01\x00", 4),     std::string("\x00\x00\x01\x01", 4),
        std::string("\x00\x00\x01\xB5\x8F", 5), std::string("\x00\x00\x01\xB8", 4),
    };
    for (int variant = 0; variant < 200; ++variant) {
        std::string bytes(random() % 20000, '\0');
        for (char& byte : bytes)
            byte = static_cast<char>(random());
        const int sprinkled = static_cast<int>(random() % 200);
        for (int code = 0; code < sprinkled && !bytes.empty(); ++code) {
            const std::string& inserted = codes[random() % std::size(codes)];
            bytes.insert(random() % bytes.size(), inserted);
        }
        DecodeEverywhere(bytes, random);
    }
    for (const char* text : {"", "\x00", "\x00\x00\x01", "\x00\x00\x01\xBA"})
        DecodeEverywhere(text, random);
}

// An elementary stream, not wrapped in packs: no program stream, so no picture.
TEST(DamagedStream, NoPacksNoPicture) {
    const std::string stream =
        testing::EncodeIntraStream({testing::PatternPlanes(64, 64, 0)}, EncoderOptions{});
    MemoryBytes title(stream);
    EXPECT_FALSE(DecodeIntraPicture(title, 0));
}

} // namespace
} // namespace kestrova::video
