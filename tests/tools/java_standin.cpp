// SPDX-License-Identifier: GPL-2.0-or-later
// Stands in for the Java runtime running ProjectX:
//   <java> -jar <ProjectX.jar> -out <work folder> -name ProjectXOut -log -ini <folder of the
//   jar>X.ini -demux <VOB file>...
// It checks that form (the work folder must exist) and, as ProjectX does, stops with status 1
// writing nothing when the -ini file does not exist. It writes into the work folder the video
// stream under the name ProjectX gives it, ProjectXOut.m2v, or with "video=mpv" or
// "video=m1v" in its control file ProjectXOut.mpv or ProjectXOut.m1v, and the audio streams:
// ProjectXOut.mp2, or those that "audio=<kinds>" lists, blank-separated ("audio=" for none),
// each kind mp2 or ac3, the second and third of a kind named as ProjectX names them
// (ProjectXOut-02.ac3, ProjectXOut-03.ac3). Every file holds the VOB files' names, one a
// line. Meanwhile it prints the demultiplexer's per cents, its audio check and its "done..."
// (standin_shapes.h); with "projectx=nothing" it says it has nothing to process and exits with
// status 2, writing nothing; with "video=" it finds no stream it knows in its input, writes
// nothing and exits 0, as ProjectX does. See standin_core.h for the rest.

#include "tools/standin_core.h"
#include "tools/standin_shapes.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The names ProjectX gives the audio streams of these kinds, in their order.
std::vector<std::string> AudioNames(const std::string& kinds) {
    std::vector<std::string> names;
    std::map<std::string, int> seen;
    std::istringstream words(kinds);
    std::string kind;
    while (words >> kind) {
        const int number = ++seen[kind];
        names.push_back(number == 1 ? "ProjectXOut." + kind
                                    : "ProjectXOut-0" + std::to_string(number) + "." + kind);
    }
    return names;
}

} // namespace

int main(int argc, char** argv) {
    using kestrova::testing::Utf8Path;
    const kestrova::standin::StandIn tool(argc, argv);
    const std::vector<std::string>& args = tool.Arguments();
    const std::vector<std::string> fixed = {"-jar",        "",     "-out", "", "-name",
                                            "ProjectXOut", "-log", "-ini", "", "-demux"};
    if (args.size() < fixed.size())
        tool.Refuse("too few arguments");
    for (size_t i = 0; i < fixed.size(); ++i)
        if (!fixed[i].empty() && args[i] != fixed[i])
            tool.Refuse("expected " + fixed[i] + " as argument " + std::to_string(i + 1) +
                        ", got " + args[i]);
    const std::string& jar = args[1];
    const std::string& out = args[3];
    if (args[8] != kestrova::standin::FolderPart(jar) + "X.ini")
        tool.Refuse("X.ini is not beside " + jar + ": " + args[8]);
    if (!std::filesystem::is_regular_file(Utf8Path(args[8]))) {
        std::fprintf(stderr, "java stand-in: no settings file %s\n", args[8].c_str());
        std::exit(1);
    }
    if (!std::filesystem::is_directory(Utf8Path(out)))
        tool.Refuse("no output folder " + out);

    if (tool.Value("projectx", "") == "nothing") {
        kestrova::standin::PrintNothingToProcess();
        return 2;
    }
    std::string names;
    for (size_t i = fixed.size(); i < args.size(); ++i)
        names += args[i] + '\n';
    const std::string video = tool.Value("video", "m2v");
    if (video.empty()) {
        kestrova::standin::PrintUnsupportedInput();
        return 0;
    }
    if (video != "m2v" && video != "mpv" && video != "m1v")
        tool.Refuse("unknown video kind " + video);
    kestrova::standin::PrintDemultiplexing(
        {args.begin() + static_cast<long>(fixed.size()), args.end()},
        Utf8Path(out) / ("ProjectXOut." + video), std::atof(tool.Value("seconds", "0").c_str()));
    tool.WriteWhole(Utf8Path(out) / ("ProjectXOut." + video), names);
    for (const std::string& audio : AudioNames(tool.Value("audio", "mp2"))) {
        if (!audio.ends_with(".mp2") && !audio.ends_with(".ac3"))
            tool.Refuse("unknown audio kind in " + audio);
        tool.WriteWhole(Utf8Path(out) / Utf8Path(audio), names);
    }
    return 0;
}
