// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/get_file_name.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace kestrova::Utilities {
namespace {

struct PieceCase {
    std::string path;
    std::string pieces; // D drive, F folders, N name, E extension
    std::string expected;
};

// Turns the letters into the four switches of GetFileName; an absent letter means false, and their
// order doesn't matter. "DNE" asks for everything but the folders, so
// C:\Tools\ProjectX\ProjectX.jar gives C:\ProjectX.jar.
std::string Cut(const PieceCase& c, PathStyle style) {
    auto has = [&](char piece) { return c.pieces.find(piece) != std::string::npos; };
    return GetFileName(c.path, has('D'), has('F'), has('N'), has('E'), style);
}

TEST(GetFileName, WindowsStyle) {
    const PieceCase cases[] = {
        {R"(C:\Tools\ProjectX\ProjectX.jar)", "DF", R"(C:\Tools\ProjectX\)"},
        {R"(C:\Tools\ProjectX\ProjectX.jar)", "F", R"(Tools\ProjectX\)"},
        {R"(C:\Tools\ProjectX\ProjectX.jar)", "N", "ProjectX"},
        {R"(C:\Tools\ProjectX\ProjectX.jar)", "E", "jar"},
        {R"(C:\Tools\ProjectX\ProjectX.jar)", "NE", "ProjectX.jar"},
        {R"(C:\Tools\ProjectX\ProjectX.jar)", "DNE", R"(C:\ProjectX.jar)"},
        {R"(C:\Tools\ProjectX\ProjectX.jar)", "DFNE", R"(C:\Tools\ProjectX\ProjectX.jar)"},
        {R"(C:\ProjectX.jar)", "DF", R"(C:\)"},
        {R"(C:\)", "DFNE", R"(C:\)"},
        {"ProjectX.jar", "DF", ""},
        {R"(\\server\share\movie.vob)", "DF", R"(\\server\share\)"},
        {R"(D:\dvd.rip\VIDEO_TS)", "N", "VIDEO_TS"},
        {R"(D:\dvd.rip\VIDEO_TS)", "E", ""}, // the "." lies before the last "\"
        {R"(D:\video\.avs)", "N", ""},
        {R"(D:\video\.avs)", "E", "avs"},
        {R"(D:\video\.avs)", "NE", ".avs"},
        {R"(D:\video\archive.tar.gz)", "N", "archive.tar"},
        {R"(D:\video\archive.tar.gz)", "E", "gz"},
        {"C:file.txt", "DF", ""}, // no ":\", so no drive
        {"C:file.txt", "N", "C:file"},
        {"D:/video/clip.avi", "FN", "D:/video/clip"}, // "/" is an ordinary character here
        {"", "DFNE", ""},
        {R"(X:\)", "D", R"(X:\)"},  // any first character makes a drive
        {R"(é:\a)", "D", R"(é:\)"}, // so does a character of two bytes
    };
    for (const auto& c : cases)
        EXPECT_EQ(Cut(c, PathStyle::Windows), c.expected) << c.path << " [" << c.pieces << "]";
}

// Without drives the leading slash belongs to the folders, so "F" alone gives the same /opt/px/ as
// "DF".
TEST(GetFileName, PosixStyle) {
    const PieceCase cases[] = {
        {"/opt/px/ProjectX.jar", "DF", "/opt/px/"},
        {"/opt/px/ProjectX.jar", "F", "/opt/px/"},
        {"/opt/px/ProjectX.jar", "NE", "ProjectX.jar"},
        {"/opt/px/ProjectX.jar", "E", "jar"},
        {"ProjectX.jar", "DF", ""},
        {"/", "DFNE", "/"},
        {"/home/u/dvd.rip/VIDEO_TS", "E", ""},
        {"/home/u/.avs", "NE", ".avs"},
        {R"(C:\Tools\ProjectX.jar)", "DF", ""}, // "\" and drives mean nothing here
        {R"(C:\Tools\ProjectX.jar)", "N", R"(C:\Tools\ProjectX)"},
        {"", "DFNE", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Cut(c, PathStyle::Posix), c.expected) << c.path << " [" << c.pieces << "]";
}

TEST(GetFileName, AnyTextGivesPiecesOfIt) {
    std::mt19937 random(7);
    // Four of the eight characters have a meaning in at least one of the styles, so even these
    // texts of 0 to 11 characters often hold odd mixes, such as a second colon or a dot before a
    // slash.
    const std::string alphabet = "ab.:\\/ C";
    for (int i = 0; i < 5000; ++i) {
        std::string path;
        for (int j = static_cast<int>(random() % 12); j > 0; --j)
            path.push_back(alphabet[random() % alphabet.size()]);
        for (PathStyle style : {PathStyle::Windows, PathStyle::Posix}) {
            // All four pieces together give the path back.
            EXPECT_EQ(GetFileName(path, true, true, true, true, style), path) << path;
            // Leaving out the name and extension may only shorten the text; nothing, such as a
            // separator that wasn't there, may be added.
            EXPECT_LE(GetFileName(path, true, true, false, false, style).size(), path.size());
        }
    }
}

} // namespace
} // namespace kestrova::Utilities
