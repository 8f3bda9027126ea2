// SPDX-License-Identifier: GPL-2.0-or-later
#include "pipeline/command_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace kestrova {
namespace {

using Names = std::vector<std::string>;

// The whole line is compared, so the order of the switches and the two blanks after -demux count
// as much as the paths. X.ini is expected in the folder cut from the jar's path. Each VOB name is
// joined to the VOB folder as it stands, so that folder has to end in its own separator.
TEST(ProjectXCommand, WindowsStyle) {
    EXPECT_EQ(
        ProjectXCommand(R"(C:\Java\bin\Java.exe)", R"(C:\Tools\ProjectX\ProjectX.jar)",
                        R"(D:\OUT\MOVIE)", R"(C:\DVD\)", {"VTS_01_1.VOB", "VTS_01_2.VOB"},
                        PathStyle::Windows),
        R"("C:\Java\bin\Java.exe" -jar "C:\Tools\ProjectX\ProjectX.jar" -out "D:\OUT\MOVIE")"
        R"( -name ProjectXOut -log -ini "C:\Tools\ProjectX\X.ini" -demux  "C:\DVD\VTS_01_1.VOB")"
        R"( "C:\DVD\VTS_01_2.VOB")");
}

// Each VOB entry adds a blank and a quoted path behind "-demux ". That is why no entry leaves one
// blank at the end, while one or more entries put two blanks before the first path.
TEST(ProjectXCommand, EdgeCases) {
    struct Case {
        const char* name;
        std::string projectX;
        Names vobs;
        PathStyle style;
        std::string expectedTail; // from " -log" on
    };
    const Case cases[] = {
        {"jar without folder gives X.ini",
         "ProjectX.jar",
         {},
         PathStyle::Windows,
         R"( -log -ini "X.ini" -demux )"},
        {"no VOB file ends in one blank",
         R"(C:\PX\ProjectX.jar)",
         {},
         PathStyle::Windows,
         R"( -log -ini "C:\PX\X.ini" -demux )"},
        {"an empty entry is the folder alone",
         R"(C:\PX\ProjectX.jar)",
         {"a", ""},
         PathStyle::Windows,
         R"( -log -ini "C:\PX\X.ini" -demux  "C:\DVD\a" "C:\DVD\")"},
        {"posix folder of the jar",
         "/opt/px/ProjectX.jar",
         {"VTS_01_1.VOB"},
         PathStyle::Posix,
         R"( -log -ini "/opt/px/X.ini" -demux  "C:\DVD\VTS_01_1.VOB")"},
        {"a quote in a value is inserted unchanged",
         R"(C:\P"X\ProjectX.jar)",
         {"x\"y"},
         PathStyle::Windows,
         R"( -log -ini "C:\P"X\X.ini" -demux  "C:\DVD\x"y")"},
    };
    for (const auto& c : cases) {
        // Java, the work folder and the VOB folder stay fixed here, so a differing tail can only
        // come from the jar path, the VOB names or the style. The last two cases show that the
        // style governs how the jar's folder is found, not how the VOB folder is written.
        const std::string line =
            ProjectXCommand("java", c.projectX, "W", R"(C:\DVD\)", c.vobs, c.style);
        // The head is built from the case's own jar path, so the jar with a quote in it is checked
        // in both halves of the line.
        const std::string head =
            "\"java\" -jar \"" + c.projectX + "\" -out \"W\" -name ProjectXOut";
        EXPECT_EQ(line, head + c.expectedTail) << c.name;
    }
}

// The indexer's stream and output names stand in square brackets, with only the program in quotes.
// The style decides the separator put between the work folder and each file name.
TEST(DGIndexCommand, NamesTheStreamInBothStyles) {
    EXPECT_EQ(DGIndexCommand(R"(C:\DG\DGIndex.exe)", R"(D:\OUT\MOVIE)", "ProjectXOut.mpv",
                             PathStyle::Windows),
              R"("C:\DG\DGIndex.exe" -IF=[D:\OUT\MOVIE\ProjectXOut.mpv] -OM=0)"
              R"( -OF=[D:\OUT\MOVIE\DGIndexOut] -EXIT -HIDE)");
    EXPECT_EQ(DGIndexCommand("/opt/dg/DGIndex.exe", "/home/u/out/Movie", "ProjectXOut.m1v",
                             PathStyle::Posix),
              "\"/opt/dg/DGIndex.exe\" -IF=[/home/u/out/Movie/ProjectXOut.m1v] -OM=0 "
              "-OF=[/home/u/out/Movie/DGIndexOut] -EXIT -HIDE");
}

TEST(IndexerInput, TakesTheFirstStreamThatExistsElseTheMpeg2One) {
    struct Case {
        std::vector<std::string> present;
        const char* input;
    };
    const Case cases[] = {
        {{}, "ProjectXOut.m2v"},
        {{"ProjectXOut.m2v"}, "ProjectXOut.m2v"},
        {{"ProjectXOut.mpv"}, "ProjectXOut.mpv"},
        {{"ProjectXOut.m1v"}, "ProjectXOut.m1v"},
        {{"ProjectXOut.m1v", "ProjectXOut.m2v"}, "ProjectXOut.m2v"},
        {{"ProjectXOut.m1v", "ProjectXOut.m2v", "ProjectXOut.mpv"}, "ProjectXOut.mpv"},
        {{"ProjectXOut.mp2", "ProjectXOut.ac3"}, "ProjectXOut.m2v"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IndexerInput([&](const std::string& name) {
                      // The answer comes from the case's list and not from the disk. The order
                      // within that list has no effect, because the function asks for one name at
                      // a time.
                      return std::find(c.present.begin(), c.present.end(), name) != c.present.end();
                  }),
                  c.input)
            << c.present.size();
}

// The program name is appended without adding a separator, so the folder must bring its own,
// whichever kind it is. No path style is passed for that reason.
TEST(VirtualDubCommand, NamesTheProgramInItsFolder) {
    EXPECT_EQ(VirtualDubCommand(R"(C:\VirtualDub\)"), R"("C:\VirtualDub\VirtualDub.exe" /x /r)");
    EXPECT_EQ(VirtualDubCommand("\\"), R"("\VirtualDub.exe" /x /r)"); // an empty folder field
    EXPECT_EQ(VirtualDubCommand("/opt/vd/"), R"("/opt/vd/VirtualDub.exe" /x /r)");
}

// Random text made of separators, quotes, dots and brackets must neither raise an exception nor
// disturb the fixed parts of a line.
TEST(CommandLines, AnyTextGivesALine) {
    // A fixed seed repeats the same texts in each run of the same build, so a failure can be
    // reproduced.
    std::mt19937 random(11);
    const std::string alphabet = "a\\/:.\" ;[]";
    auto text = [&] {
        std::string t;
        // The length is 0 to 9 characters, so empty values turn up often as well.
        for (int j = static_cast<int>(random() % 10); j > 0; --j)
            t.push_back(alphabet[random() % alphabet.size()]);
        return t;
    };
    for (int i = 0; i < 2000; ++i) {
        for (PathStyle style : {PathStyle::Windows, PathStyle::Posix}) {
            // These three are kept because the expected start repeats them. The other arguments
            // are drawn in place, as the checks do not depend on their content.
            const std::string java = text(), jar = text(), work = text();
            std::string start = "\"";
            start.append(java).append("\" -jar \"").append(jar).append("\" -out \"");
            start.append(work).append("\"");
            // Searching backwards from position 0 can match only at 0, so this asks whether the
            // line begins with the start text.
            EXPECT_EQ(
                ProjectXCommand(java, jar, work, text(), {text(), text()}, style).rfind(start, 0),
                0u);
            EXPECT_NE(DGIndexCommand(text(), text(), text(), style).find(" -EXIT -HIDE"),
                      std::string::npos);
        }
    }
}

} // namespace
} // namespace kestrova
