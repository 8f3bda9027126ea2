// Stands in for the Java runtime running ProjectX:
//   <java> -jar <ProjectX.jar> -out <work folder> -name ProjectXOut -log -ini <folder of the
//   jar>X.ini -demux <VOB file>...
// It checks that form (the work folder must exist) and writes into the work folder the video
// stream ProjectXOut.m2v, or ProjectXOut.mpv with "video=mpv" in its control file, and the
// audio stream ProjectXOut.mp2, or the file named by "audio=<name>" ("audio=" for none). Both
// files hold the VOB files' names, one a line. Meanwhile it prints the demultiplexer's per
// cents, its audio check and its "done..." (standin_shapes.h); with "projectx=nothing" it says
// it has nothing to process and exits with status 2, writing nothing. See standin_core.h for
// the rest.

#include "tools/standin_core.h"
#include "tools/standin_shapes.h"

#include <cstdlib>
#include <string>
#include <vector>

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
    if (!std::filesystem::is_directory(Utf8Path(out)))
        tool.Refuse("no output folder " + out);

    if (tool.Value("projectx", "") == "nothing") {
        kestrova::standin::PrintNothingToProcess();
        return 2;
    }
    std::string names;
    for (size_t i = fixed.size(); i < args.size(); ++i)
        names += args[i] + '\n';
    kestrova::standin::PrintDemultiplexing(
        {args.begin() + static_cast<long>(fixed.size()), args.end()},
        std::atof(tool.Value("seconds", "0").c_str()));
    const std::string video = tool.Value("video", "m2v");
    if (video != "m2v" && video != "mpv")
        tool.Refuse("unknown video kind " + video);
    tool.WriteWhole(Utf8Path(out) / ("ProjectXOut." + video), names);
    const std::string audio = tool.Value("audio", "ProjectXOut.mp2");
    if (!audio.empty())
        tool.WriteWhole(Utf8Path(out) / Utf8Path(audio), names);
    return 0;
}
