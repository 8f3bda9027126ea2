// SPDX-License-Identifier: GPL-2.0-or-later
// Stands in for VirtualDub, built as VirtualDub.exe:
//   <folder>VirtualDub.exe /x /r
// It reads VirtualDub.jobs from its own folder, checks that the script named in its
// VirtualDub.Open("...") line exists, and writes the AVI named in its VirtualDub.SaveAVI("...")
// line (doubled backslashes undone): as many frames at the index file's rate as the index
// file that the script names holds, less the job list's cut (100 at 25 per second without
// one). It rewrites the job list as it goes, "$state 1" while it works and "$state 2" at the
// end (standin_shapes.h), and exits 0 also when the job failed, as the compressor does: with
// "job=fail" it stops a third of the way with "$state 5" and an "$error"; with "clip=error" it
// compresses the 240 frames at 24 per second that the frame server makes of a script error.
// With "sources=read" in its control file it also reads every file that the script names
// inside ("..."), the plug-ins and the streams, and refuses when one cannot be read. On
// Windows it reads the job list and the script in the ANSI code page, as VirtualDub and
// AviSynth do. See standin_core.h for the rest.

#include "tools/standin_core.h"
#include "tools/standin_shapes.h"
#include "tools/tool_platform.h"

#include <cstdlib>

#include <algorithm>

namespace {

// The path inside the quotes of the first line that begins with call + "(\"", doubled
// backslashes undone; false when there is no such line.
bool CalledPath(const std::string& jobs, const std::string& call, std::string& path) {
    const std::string start = call + "(\"";
    size_t line = 0;
    while (line < jobs.size()) {
        const size_t end = std::min(jobs.find('\n', line), jobs.size());
        if (jobs.compare(line, start.size(), start) == 0) {
            const size_t from = line + start.size();
            const size_t quote = jobs.find('"', from);
            if (quote == std::string::npos || quote > end)
                return false;
            path.clear();
            for (size_t i = from; i < quote; ++i) {
                path += jobs[i];
                if (jobs[i] == '\\' && i + 1 < quote && jobs[i + 1] == '\\')
                    ++i;
            }
            return true;
        }
        line = end + 1;
    }
    return false;
}

// The texts inside ("...") on the lines of a script, in order.
std::vector<std::string> QuotedNames(const std::string& script) {
    std::vector<std::string> names;
    size_t line = 0;
    while (line < script.size()) {
        const size_t end = std::min(script.find('\n', line), script.size());
        const size_t open = script.find("(\"", line);
        const size_t close = open < end ? script.find("\")", open + 2) : std::string::npos;
        if (close < end)
            names.push_back(script.substr(open + 2, close - open - 2));
        line = end + 1;
    }
    return names;
}

// Writes the AVI and the job list's states as the compressor does.
void Compress(const kestrova::standin::StandIn& tool, const std::filesystem::path& jobsFile,
              const std::string& jobs, const std::string& script, const std::string& avi) {
    using namespace kestrova::standin;
    Clip clip;
    if (!ClipOfScript(script, clip))
        clip.frames = 100;
    int64_t frames = FramesAfterCut(jobs, clip);
    if (tool.Value("clip", "") == "error") {
        clip = {240, 24, 1};
        frames = 240;
    }
    const bool fails = tool.Value("job", "") == "fail";
    const double seconds = std::atof(tool.Value("seconds", "0").c_str());
    tool.WriteWhole(jobsFile, WithJobState(jobs, 1, ""));
    WriteAvi(kestrova::testing::Utf8Path(avi), fails ? frames / 3 : frames, clip,
             fails ? seconds / 3 : seconds);
    tool.WriteWhole(jobsFile, fails ? WithJobState(jobs, 5, "Out of disk space.")
                                    : WithJobState(jobs, 2, ""));
}

} // namespace

int main(int argc, char** argv) {
    using kestrova::testing::Utf8Path;
    const kestrova::standin::StandIn tool(argc, argv);
    if (tool.Arguments() != std::vector<std::string>{"/x", "/r"})
        tool.Refuse("expected /x /r");
    const std::filesystem::path jobsFile = Utf8Path(tool.Folder()) / "VirtualDub.jobs";
    std::string jobs;
    if (!kestrova::standin::ReadWhole(jobsFile, jobs))
        tool.Refuse("cannot read " + jobsFile.string());
    const std::string jobsText = kestrova::tools::FromFileText(jobs);
    std::string script;
    std::string avi;
    if (!CalledPath(jobsText, "VirtualDub.Open", script))
        tool.Refuse("no VirtualDub.Open line");
    if (!CalledPath(jobsText, "VirtualDub.SaveAVI", avi))
        tool.Refuse("no VirtualDub.SaveAVI line");
    std::string scriptText;
    if (!kestrova::standin::ReadWhole(Utf8Path(script), scriptText))
        tool.Refuse("cannot read " + script);
    if (tool.Value("sources", "") == "read")
        for (const std::string& name : QuotedNames(kestrova::tools::FromFileText(scriptText))) {
            std::string ignored;
            if (!kestrova::standin::ReadWhole(Utf8Path(name), ignored))
                tool.Refuse("the script names " + name + ", which cannot be read");
        }
    Compress(tool, jobsFile, jobs, kestrova::tools::FromFileText(scriptText), avi);
    return 0;
}
