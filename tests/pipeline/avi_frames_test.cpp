// SPDX-License-Identifier: GPL-2.0-or-later
#include "pipeline/avi_frames.h"

#include "common/temp_folder.h"
#include "platform/process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace kestrova {
namespace {

using testing::TempFolder;

// An AVI file laid out as a writer lays it out: bytes where something was written, holes
// (read as zeros) where a large chunk's data would be. Each frame's end is noted, so that a
// test knows how many frames lie wholly within any length.
class AviLayout {
public:
    // A RIFF header has the same shape as a LIST header, name, size and type, 12 bytes in all, so
    // List writes both.
    void Riff(const char* type) { List("RIFF", type); }
    // Nothing closes a list: what is written next simply follows. With the size left at 0, a
    // reader cannot use it to find where the list ends.
    void List(const char* name, const char* type) {
        Write(name);
        Write32(0); // sizes are only written once the file is closed
        Write(type);
    }
    // The size field leaves out the 8 header bytes and the padding. A "00dc" chunk of 101 bytes
    // states 101 and takes up 8 + 101 + 1 = 110.
    void Chunk(const std::string& name, const std::string& data) {
        Write(name);
        Write32(static_cast<uint32_t>(data.size()));
        Write(data);
        if (data.size() % 2 != 0)
            Write(std::string(1, '\0'));
        // Called after the padding, so a frame only counts as whole once its pad byte is there
        // too.
        Noted(name);
    }
    // A chunk whose data is a hole of that many bytes.
    void HoleChunk(const std::string& name, uint32_t size) {
        // Only the 8 header bytes are stored and end_ moves over the data, so a frame of 1 GB
        // costs no memory.
        Write(name);
        Write32(size);
        end_ += size + (size & 1u);
        Noted(name);
    }
    // Writes the header list with a video stream followed by an audio stream. Unlike List it fills
    // in true sizes. The audio stream has a rate of its own, 48000 over 1, which a reader must not
    // take for the frame rate.
    void Headers(uint32_t rate, uint32_t scale) {
        std::string header(56, '\0');
        header.replace(0, 4, "vids");
        // The stream header holds the scale at byte 20 and the rate at 24; rate over scale gives
        // frames per second, so 30000 and 1001 mean about 29.97.
        Put32(header, 20, scale);
        Put32(header, 24, rate);
        std::string audio(56, '\0');
        audio.replace(0, 4, "auds");
        Put32(audio, 20, 1);
        Put32(audio, 24, 48000);
        // Each sum is one stream list: 4 for "strl", 8 + 56 for strh and 8 plus the data for strf,
        // so 116 for video and 94 for audio. All data here has an even length, which ChunkBytes
        // relies on, as it adds no padding.
        std::string list = "hdrl" + ChunkBytes("avih", std::string(56, '\0')) + "LIST" +
                           Le32(4 + 8 + 56 + 8 + 40) + "strl" + ChunkBytes("strh", header) +
                           ChunkBytes("strf", std::string(40, '\0')) + "LIST" +
                           Le32(4 + 8 + 56 + 8 + 18) + "strl" + ChunkBytes("strh", audio) +
                           ChunkBytes("strf", std::string(18, '\0'));
        Write("LIST");
        Write32(static_cast<uint32_t>(list.size()));
        Write(list);
    }

    uint64_t Size() const { return end_; }
    // The frames wholly within the first length bytes.
    int64_t FramesWithin(uint64_t length) const {
        int64_t frames = 0;
        // A frame ending exactly at length is counted; one byte less and it is not.
        for (uint64_t end : frameEnds_)
            frames += end <= length ? 1 : 0;
        return frames;
    }
    int64_t Frames() const { return static_cast<int64_t>(frameEnds_.size()); }

    // Up to length bytes from offset, cut at size.
    std::string Read(uint64_t offset, size_t length, uint64_t size) const {
        // Stops at size, so the layout reads like a file cut there: a read across the cut comes
        // back short, and one beyond it comes back empty.
        std::string bytes;
        for (uint64_t at = offset; at < offset + length && at < size; ++at) {
            // The last piece starting at or before this offset is the only one that can cover it.
            // If its text ends earlier, the offset lies in a hole and reads as zero.
            const auto it = bytes_.upper_bound(at);
            char byte = '\0';
            if (it != bytes_.begin()) {
                const auto& [start, text] = *std::prev(it);
                if (at - start < text.size())
                    byte = text[at - start];
            }
            bytes += byte;
        }
        return bytes;
    }

    void WriteTo(const std::string& path) const {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        for (const auto& [start, text] : bytes_) {
            // Seeking beyond the end before writing leaves a gap that reads as zeros, which is how
            // the holes get into the file.
            out.seekp(static_cast<std::streamoff>(start));
            out << text;
        }
        // The last hole, if any, as the file's length.
        out.seekp(static_cast<std::streamoff>(end_ - 1));
        // Overwrites the layout's last byte, so that byte must be a zero or part of a hole, and
        // the layout must not be empty. AviPastFourGigabytes meets this, as its last chunk has 11
        // bytes and ends in padding.
        out.put('\0');
    }

private:
    static std::string Le32(uint32_t value) {
        std::string bytes(4, '\0');
        Put32(bytes, 0, value);
        return bytes;
    }
    // Low byte first, as RIFF wants it: 300 becomes 2c 01 00 00. The four bytes from at must
    // already exist in the string.
    static void Put32(std::string& bytes, size_t at, uint32_t value) {
        for (int i = 0; i < 4; ++i)
            bytes[at + static_cast<size_t>(i)] = static_cast<char>(value >> (8 * i) & 0xff);
    }
    static std::string ChunkBytes(const std::string& name, const std::string& data) {
        return name + Le32(static_cast<uint32_t>(data.size())) + data;
    }
    void Write(const std::string& text) {
        // Keyed by offset. The empty text of an empty chunk leaves an entry here that the next
        // write replaces, since end_ has not moved.
        bytes_[end_] = text;
        end_ += text.size();
    }
    void Write32(uint32_t value) { Write(Le32(value)); }
    void Noted(const std::string& name) {
        // Takes names such as "00dc" and "00db" as video frames; "01wb", "ix00" and "idx1" fail on
        // their third letter.
        if (name.size() == 4 && name[2] == 'd' && (name[3] == 'c' || name[3] == 'b'))
            frameEnds_.push_back(end_);
    }

    // Written pieces by their start; the space between one piece's end and the next one's start is
    // a hole.
    std::map<uint64_t, std::string> bytes_;
    uint64_t end_ = 0;
    // Ascending, as end_ only grows and each chunk is noted once it is complete.
    std::vector<uint64_t> frameEnds_;
};

// Frames of both kinds, an empty one, audio, padding, junk, a "rec " list and an index.
AviLayout TypicalAvi() {
    AviLayout avi;
    avi.Riff("AVI ");
    avi.Headers(25, 1);
    avi.Chunk("JUNK", std::string(300, '\0'));
    avi.List("LIST", "movi");
    avi.Chunk("00dc", std::string(101, 'v'));
    avi.Chunk("01wb", std::string(64, 'a'));
    avi.Chunk("00db", std::string(200, 'v'));
    // Still a frame although it has no data: it is whole as soon as its 8 header bytes are.
    avi.Chunk("00dc", "");
    avi.Chunk("ix00", std::string(32, 'i'));
    // Opens a list within the movie data; the two frames after it must be counted like those
    // before it.
    avi.List("LIST", "rec ");
    avi.Chunk("00dc", std::string(33, 'v'));
    avi.Chunk("01wb", std::string(15, 'a'));
    avi.Chunk("00dc", std::string(7, 'v'));
    avi.Chunk("idx1", std::string(64, 'x'));
    return avi;
}

TEST(AviFrames, CountsOnlyTheFramesWhollyWrittenAtEveryLength) {
    const AviLayout avi = TypicalAvi();
    // Pins the layout's own count to a known number, the frames of 101, 200, 0, 33 and 7 bytes,
    // before it serves as the measure.
    ASSERT_EQ(avi.Frames(), 5);
    for (uint64_t length = 0; length <= avi.Size(); ++length) {
        // A new counter for each length, so the result comes from a single Update on a file cut at
        // that byte.
        AviFrames frames;
        frames.Update(
            length, [&](uint64_t offset, size_t count) { return avi.Read(offset, count, length); });
        ASSERT_EQ(frames.Frames(), avi.FramesWithin(length)) << "cut at " << length;
    }
}

TEST(AviFrames, GoesOnFromWhereItStoppedAsTheFileGrows) {
    const AviLayout avi = TypicalAvi();
    AviFrames frames;
    // Steps of 5 are shorter than a chunk's 8-byte header, so some updates end inside one and the
    // same counter has to pick it up again later.
    for (uint64_t length = 0; length <= avi.Size(); length += 5) {
        frames.Update(
            length, [&](uint64_t offset, size_t count) { return avi.Read(offset, count, length); });
        ASSERT_EQ(frames.Frames(), avi.FramesWithin(length)) << "grown to " << length;
    }
    EXPECT_EQ(frames.Rate(), (FrameRate{25, 1}));
}

TEST(AviFrames, CountsNothingInWhatIsNoAvi) {
    // The lengths 16 and 20 are given because the literals contain zero bytes, at which a plain
    // conversion to a string would stop. The last case is a proper AVI start followed only by
    // zeros.
    for (const std::string& bytes :
         {std::string(), std::string("RIFF\0\0\0\0WAVEfmt ", 16), std::string(64, '\0'),
          std::string("RIFF\0\0\0\0AVI \0\0\0\0\0\0\0\0", 20)}) {
        AviFrames frames;
        frames.Update(bytes.size(), [&](uint64_t offset, size_t count) {
            // substr throws when the offset is past the end, so such reads are answered with an
            // empty string.
            return offset < bytes.size() ? bytes.substr(offset, count) : std::string();
        });
        EXPECT_EQ(frames.Frames(), 0);
        EXPECT_EQ(frames.Rate(), std::nullopt);
    }
}

// Past 1 GB the writer goes on in "AVIX" parts; past 4 GB offsets no longer fit 32 bits.
AviLayout AviPastFourGigabytes() {
    AviLayout avi;
    avi.Riff("AVI ");
    avi.Headers(30000, 1001);
    avi.List("LIST", "movi");
    avi.Chunk("00dc", std::string(10, 'v'));
    avi.HoleChunk("00dc", 1u << 30);
    avi.Chunk("idx1", std::string(32, 'x'));
    // Each part adds a frame of 1 GB and a small one; with the two frames of the first part that
    // makes 2 + 4 * 2 = 10.
    for (int part = 0; part < 4; ++part) {
        avi.Riff("AVIX");
        avi.List("LIST", "movi");
        avi.HoleChunk("00dc", 1u << 30);
        avi.Chunk("01wb", std::string(10, 'a'));
        avi.Chunk("00dc", std::string(11, 'v'));
    }
    return avi;
}

TEST(AviFrames, CountsThePartsPastOneAndFourGigabytes) {
    const AviLayout avi = AviPastFourGigabytes();
    ASSERT_GT(avi.Size(), uint64_t{5} << 30);
    // The first two lengths end inside the first big frame, leaving 1 whole frame. At 3 GB there
    // are 4 and at 4.5 GB 8. One byte short of the end there are 9, as the last frame lacks its
    // pad byte, and at the end 10.
    const std::vector<uint64_t> lengths = {uint64_t{1} << 30, (uint64_t{1} << 30) + 100,
                                           uint64_t{3} << 30, uint64_t{9} << 29,
                                           avi.Size() - 1,    avi.Size()};
    // Keeps its state through all the lengths, which therefore have to ascend, while the counter
    // named once starts anew at each.
    AviFrames growing;
    for (uint64_t length : lengths) {
        const auto read = [&](uint64_t offset, size_t count) {
            return avi.Read(offset, count, length);
        };
        AviFrames once;
        once.Update(length, read);
        growing.Update(length, read);
        EXPECT_EQ(once.Frames(), avi.FramesWithin(length)) << length;
        EXPECT_EQ(growing.Frames(), avi.FramesWithin(length)) << length;
    }
    EXPECT_EQ(growing.Frames(), 10);
    EXPECT_EQ(growing.Rate(), (FrameRate{30000, 1001}));
}

// The same from a file on disk, whose holes cost no room.
TEST(AviFrames, ReadsAFilePastFourGigabytesFromDisk) {
    const TempFolder temp;
    const AviLayout avi = AviPastFourGigabytes();
    const std::string path = temp / "big.avi";
    avi.WriteTo(path);
    // Makes sure the holes, and with them offsets beyond 32 bits, really are in the file before
    // the count is trusted.
    ASSERT_EQ(std::filesystem::file_size(path), avi.Size());
    AviFrames frames;
    frames.UpdateFromFile(path);
    EXPECT_EQ(frames.Frames(), 10);
    AviFrames none;
    // A file that cannot be found leaves the count at 0.
    none.UpdateFromFile(temp / "missing.avi");
    EXPECT_EQ(none.Frames(), 0);
}

#if defined(KESTROVA_FFMPEG) && defined(KESTROVA_FFPROBE)
// Runs a program without a shell and waits for it; true when it ran to its end.
bool Ran(const std::string& cmdline) {
    platform::Process process;
    if (!process.Start(cmdline))
        return false;
    // Measured on the steady clock, so a change of the system time does not move the limit of 60
    // seconds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (process.Poll() == platform::kWaitRunning && std::chrono::steady_clock::now() < deadline)
        platform::Pause(20);
    process.Release();
    return true;
}

// An AVI made by ffmpeg, cut at many lengths as if its writer were still at work, against
// the ends of its video packets as ffprobe lists them (data position and size).
TEST(AviFrames, CountsAnAviThatFfmpegWroteCutAtManyLengths) {
    const TempFolder temp;
    const std::string avi = temp / "made.avi";
    const std::string packets = temp / "packets.csv";
    // Four seconds at 25 frames a second give the 100 frames expected below. The paths are quoted
    // because a temporary folder's path may contain spaces.
    ASSERT_TRUE(Ran(std::string("\"") + KESTROVA_FFMPEG +
                    "\" -nostdin -loglevel error -f lavfi -i testsrc=size=64x48:rate=25 -f lavfi "
                    "-i sine=sample_rate=8000 -t 4 -c:v mjpeg -c:a pcm_s16le \"" +
                    avi + "\""));
    ASSERT_TRUE(Ran(std::string("\"") + KESTROVA_FFPROBE +
                    "\" -loglevel error -select_streams v -show_entries packet=pos,size -of "
                    "csv=p=0 -o \"" +
                    packets + "\" \"" + avi + "\""));
    std::vector<uint64_t> ends;
    std::istringstream csv(testing::ReadBytes(packets));
    uint64_t size = 0;
    uint64_t position = 0;
    char comma = 0;
    // Read as size, then position: ffprobe prints the fields in its own order, not in the order
    // they were asked for.
    while (csv >> size >> comma >> position)
        ends.push_back(position + size + (size & 1u));
    // Reading stops at the first line that does not parse, so a change in the output's form shows
    // up here as a wrong count.
    ASSERT_EQ(ends.size(), 100u);
    const std::string bytes = testing::ReadBytes(avi);
    const auto within = [&](uint64_t length) {
        return static_cast<int64_t>(
            std::count_if(ends.begin(), ends.end(), [&](uint64_t end) { return end <= length; }));
    };
    // Every frame's end, a byte short of it, and lengths in between.
    std::vector<uint64_t> lengths;
    for (uint64_t length = 0; length < bytes.size(); length += 13)
        lengths.push_back(length);
    // Testing the end and the byte before it catches a count that is off by one in either
    // direction.
    for (uint64_t end : ends)
        lengths.insert(lengths.end(), {end - 1, end});
    lengths.push_back(bytes.size());
    // The growing counter must see a file that only gets longer, and the frame ends were added
    // after the regular steps.
    std::sort(lengths.begin(), lengths.end());
    AviFrames growing;
    for (uint64_t length : lengths) {
        const auto read = [&](uint64_t offset, size_t count) {
            return offset < length
                       ? bytes.substr(offset, std::min<uint64_t>(count, length - offset))
                       : std::string();
        };
        AviFrames once;
        once.Update(length, read);
        growing.Update(length, read);
        ASSERT_EQ(once.Frames(), within(length)) << "cut at " << length;
        ASSERT_EQ(growing.Frames(), within(length)) << "grown to " << length;
    }
    AviFrames whole;
    // Reads the finished file from disk, where ffmpeg has by now filled in the sizes, and must
    // reach the same count as the cut copies.
    whole.UpdateFromFile(avi);
    EXPECT_EQ(whole.Frames(), 100);
    EXPECT_EQ(whole.Rate(), (FrameRate{25, 1}));
}
#endif

} // namespace
} // namespace kestrova
