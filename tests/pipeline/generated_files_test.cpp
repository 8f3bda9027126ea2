// SPDX-License-Identifier: GPL-2.0-or-later
#include "pipeline/configuration_patch.h"
#include "pipeline/job_text.h"
#include "pipeline/script_text.h"
#include "services/text_file.h"
#include "support/error_info.h"

#include "common/temp_folder.h"

#include <gtest/gtest.h>

namespace kestrova {
namespace {

using testing::ReadBytes;
using testing::TempFolder;

// Compares the generated AviSynth scripts and VirtualDub job lists byte for byte with stored
// golden files, then pins the finer points with literal strings. Golden supplies the expected
// bytes. Written sends the generated text through WriteFile and reads it back, so the golden files
// also cover the line end the writer adds. PatchedJob puts a job list through the same chain of
// steps as a run: build the text, patch the clipping, then patch the size. The remaining tests
// call the text functions directly and search the result for one command.
std::string Golden(const std::string& name) {
    return ReadBytes(KESTROVA_GOLDEN_DIR "/" + name);
}

// The file as the run writes it: the text and the writer's final line end.
std::string Written(const std::string& text) {
    // The folder lives until the function returns, and the bytes are read before that, so each
    // call works on a file of its own.
    TempFolder temp;
    WriteFile(temp / "out", text, false);
    return ReadBytes(temp / "out");
}

TEST(ScriptText, MatchesTheGoldenFileForEveryAudioType) {
    const std::string dg = R"(C:\Program Files\AviSynth\plugins\DGDecode.dll)";
    const std::string mpa = R"(C:\Program Files\AviSynth\plugins\mpasource.dll)";
    const std::pair<AudioType, const char*> cases[] = {
        {AudioType::MPA, "virtualdub_mpa_windows.avs"},
        {AudioType::AC3, "virtualdub_ac3_windows.avs"},
        {AudioType::AC3_2, "virtualdub_ac3_2_windows.avs"},
        {AudioType::AC3_3, "virtualdub_ac3_3_windows.avs"},
        {AudioType::Wav, "virtualdub_wav_windows.avs"},
        {AudioType::NoAudio, "virtualdub_noaudio_windows.avs"}, // empty fourth line
    };
    for (const auto& [audio, golden] : cases)
        EXPECT_EQ(Written(ScriptText(dg, mpa, R"(D:\OUT\MOVIE)", audio, PathStyle::Windows)),
                  Golden(golden))
            << golden;
    // The table above has the same audio type with Windows paths, so this pair of golden files
    // shows what the path style and the folders change.
    EXPECT_EQ(Written(ScriptText("/opt/avs/DGDecode.dll", "/opt/avs/mpasource.dll",
                                 "/home/u/out/Movie", AudioType::AC3_2, PathStyle::Posix)),
              Golden("virtualdub_ac3_2_posix.avs"));
}

// The demultiplexer's own names for the second and third track where it wrote them, else the
// bracketed ones; the naming touches no other choice.
TEST(ScriptText, OpensTheAudioFileByTheNamingFound) {
    struct Case {
        AudioType audio;
        const char* bracketed;
        const char* numbered;
    };
    const Case cases[] = {
        {AudioType::MPA, "ProjectXOut.mp2", "ProjectXOut.mp2"},
        {AudioType::AC3, "ProjectXOut.ac3", "ProjectXOut.ac3"},
        {AudioType::AC3_2, "ProjectXOut[1].ac3", "ProjectXOut-02.ac3"},
        {AudioType::AC3_3, "ProjectXOut[2].ac3", "ProjectXOut-03.ac3"},
        {AudioType::Wav, "ProjectXOut.mp2.wav", "ProjectXOut.mp2.wav"},
        {AudioType::NoAudio, "", ""},
    };
    // Only the AC3_2 and AC3_3 rows differ between the columns. The bracketed form counts tracks
    // from zero and the numbered one from one, so the second track is "[1]" in one and "-02" in
    // the other.
    for (const auto& c : cases) {
        EXPECT_EQ(AudioFileName(c.audio, TrackNaming::Bracketed), c.bracketed);
        EXPECT_EQ(AudioFileName(c.audio, TrackNaming::Numbered), c.numbered);
    }
    // This text has not been through the writer, so it ends right after "AudioDub(Video,Audio)"
    // with no line break. The golden test leaves the naming argument out and so takes its default.
    EXPECT_EQ(ScriptText("dg.dll", "mpa.dll", R"(D:\W)", AudioType::AC3_3, PathStyle::Windows,
                         TrackNaming::Numbered),
              "LoadPlugin(\"dg.dll\")\r\nVideo=MPEG2Source(\"D:\\W\\DGIndexOut.d2v\")\r\n"
              "Audio=DirectShowSource(\"D:\\W\\ProjectXOut-03.ac3\")\r\nAudioDub(Video,Audio)");
}

// The job list as the run patches it, for crop 8/0/8/0 at an aspect of 1:1.
std::string PatchedJob(const std::string& workFolder, const std::string& configuration,
                       PathStyle style, const VideoFormat& format) {
    std::string job =
        JobText(workFolder, "Movie", configuration, "10", "", "Movie", style, format.rate);
    // The 8s, first and third here, are the horizontal crop and go to ResizeWidth below; the 0s
    // are the vertical crop and go to CroppedHeight.
    job = WithClipping(job, "8", "0", "8", "0");
    const int32_t width = ResizeWidth("8", "8", format.width);
    // The crop comes off first, the aspect correction works on what is left, and the rounding
    // comes last, so that no later step can spoil the multiple of 4.
    const int32_t height =
        MultipleOf4(AspectCorrectedHeight(CroppedHeight("0", "0", format.height), "1", "1"));
    return WithSize(job, width, height);
}

TEST(JobText, MatchesTheGoldenFiles) {
    const std::string typical = Golden("typical.vcf");
    struct Case {
        std::string configuration;
        std::string workFolder;
        PathStyle style;
        const char* golden;
        // A case that names no format gets PAL, as the first four do; only the last one overrides
        // it.
        VideoFormat format = kPalFormat;
    };
    const Case cases[] = {
        {typical, R"(D:\OUT\MOVIE)", PathStyle::Windows, "VirtualDub_typical_windows.jobs"},
        {"", R"(D:\OUT\MOVIE)", PathStyle::Windows, "VirtualDub_empty_windows.jobs"},
        {Golden("no_final_break.vcf"), R"(D:\OUT\MOVIE)", PathStyle::Windows,
         "VirtualDub_no_final_break_windows.jobs"},
        {typical, "/home/u/out/Movie", PathStyle::Posix, "VirtualDub_typical_posix.jobs"},
        // 480 lines less the crop, and 10 frames at 30000/1001 to the nearest millisecond.
        {typical,
         R"(D:\OUT\MOVIE)",
         PathStyle::Windows,
         "VirtualDub_typical_ntsc_windows.jobs",
         {720, 480, {30000, 1001}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Written(PatchedJob(c.workFolder, c.configuration, c.style, c.format)),
                  Golden(c.golden))
            << c.golden;
}

TEST(JobText, OffsetsAreFramesOf40Milliseconds) {
    // Cuts the command out of the job text, from "SetRange(" up to the next semicolon. Without
    // such a command substr would throw std::out_of_range, which also fails the test. The rate is
    // left out, so the default applies.
    auto range = [](const std::string& start, const std::string& stop) {
        const std::string job = JobText("W", "T", "", start, stop, "T", PathStyle::Windows);
        const size_t at = job.find("SetRange(");
        return job.substr(at, job.find(';', at) - at);
    };
    // 10 frames of 40 ms are 400, and an empty field counts as 0.
    EXPECT_EQ(range("10", ""), "SetRange(400,0)");
    // Text that is no number counts as 0 as well.
    EXPECT_EQ(range("abc", "25"), "SetRange(0,1000)");
    // Fractions and signs survive: 10.01 × 40 is 400.4 and -2 × 40 is -80.
    EXPECT_EQ(range("10.01", "-2"), "SetRange(400.4,-80)");
    EXPECT_EQ(range("1E14", "0"), "SetRange(4E+15,0)");
    EXPECT_THROW(range("1E308", "0"), Failure); // too large to be written
}

TEST(JobText, OffsetsAtOtherRatesAreWholeMilliseconds) {
    // Works like the lambda of the test before, but hands the rate on to JobText.
    auto range = [](const std::string& start, const std::string& stop, FrameRate rate) {
        const std::string job = JobText("W", "T", "", start, stop, "T", PathStyle::Windows, rate);
        const size_t at = job.find("SetRange(");
        return job.substr(at, job.find(';', at) - at);
    };
    const FrameRate ntsc{30000, 1001}, film{24000, 1001};
    EXPECT_EQ(range("10", "1", ntsc), "SetRange(334,33)");     // 333.67 and 33.37
    // 15 frames last 15 × 1001 / 30 = 500.5 ms, exactly a half, which becomes 501 or -501 by sign.
    EXPECT_EQ(range("15", "-15", ntsc), "SetRange(501,-501)"); // halves away from zero
    EXPECT_EQ(range("0.01", "abc", ntsc), "SetRange(0,0)");
    // 24 film frames last exactly 1001 ms; one lasts 41.7 and becomes 42.
    EXPECT_EQ(range("24", "1", film), "SetRange(1001,42)");
    EXPECT_EQ(range("10", "3", {50, 1}), "SetRange(200,60)");
    EXPECT_EQ(range("10.01", "0", {25, 1}), "SetRange(400.4,0)"); // at 25 exactly as it comes
    EXPECT_THROW(range("1E308", "0", ntsc), Failure);
}

TEST(JobText, TitlesAndPathsGoWhereTheyBelong) {
    const std::string job =
        JobText(R"(D:\OUT\MOVIE)", "Header", "", "0", "0", "Saved", PathStyle::Windows);
    // The comment line takes the header title and single backslashes. The script line below takes
    // the saved title and doubles each backslash, because it stands in a quoted script string.
    EXPECT_NE(job.find("// $output \"D:\\OUT\\MOVIE\\Header.avi\"\r\n"), std::string::npos);
    EXPECT_NE(job.find("VirtualDub.SaveAVI(\"D:\\\\OUT\\\\MOVIE\\\\Saved.avi\");"),
              std::string::npos);
    // In POSIX style only a "\" of the path's own is doubled.
    const std::string posix = JobText("/out/a\\b", "T", "", "0", "0", "T", PathStyle::Posix);
    EXPECT_NE(posix.find("VirtualDub.Open(\"/out/a\\\\b/virtualdub.avs\""), std::string::npos);
    EXPECT_NE(posix.find("// $input \"/out/a\\b/virtualdub.avs\""), std::string::npos);
}

TEST(JobText, EveryByteOfTheConfigurationPassesUnchanged) {
    std::string configuration;
    // The counter is an int because a char could not reach 256. The bytes include zero, so the
    // configuration must be handled by its length and not as a zero-terminated string.
    for (int byte = 0; byte < 256; ++byte)
        configuration.push_back(static_cast<char>(byte));
    // Lone carriage returns and text that looks like script commands must pass as plain data too.
    configuration += "\rCR only\rSetClipping(10,10,10,1)Config(720,576,1)";
    const std::string job = JobText("W", "T", configuration, "0", "0", "T", PathStyle::Windows);
    const std::string open = "VirtualDub.Open(\"W\\\\virtualdub.avs\",\"\",0);\r\n";
    const size_t at = job.find(open) + open.size();
    EXPECT_EQ(job.substr(at, configuration.size()), configuration);
    // 26 is the length of the text compared. The configuration has no final line break, and the
    // next command must follow it directly with nothing put between.
    EXPECT_EQ(job.compare(at + configuration.size(), 26, "VirtualDub.video.SetRange("), 0);
}

} // namespace
} // namespace kestrova
