// SPDX-License-Identifier: GPL-2.0-or-later
#include "pipeline/command_lines.h"

#include "support/get_file_name.h"

namespace kestrova {
namespace {
// The text goes between the quotes unchanged, so it must hold no double quote of its own.
std::string Quoted(const std::string& text) {
    return '"' + text + '"';
}
} // namespace

std::string ProjectXSettingsFile(const std::string& projectXPath, PathStyle style) {
    return Utilities::GetFileName(projectXPath, true, true, false, false, style) + "X.ini";
}

std::string ProjectXCommand(const std::string& javaPath, const std::string& projectXPath,
                            const std::string& workFolder, const std::string& vobFolder,
                            const std::vector<std::string>& vobFiles, PathStyle style) {
    // The name given here is the stem of the three stream files that IndexerInput looks for; the
    // two must change together.
    std::string line = Quoted(javaPath) + " -jar " + Quoted(projectXPath) + " -out " +
                       Quoted(workFolder) + " -name ProjectXOut -log -ini " +
                       Quoted(ProjectXSettingsFile(projectXPath, style)) + " -demux ";
    // Folder and name are joined with nothing between them, so vobFolder has to end in its
    // separator.
    for (const std::string& name : vobFiles)
        line += ' ' + Quoted(vobFolder + name);
    return line;
}

std::string IndexerInput(const std::function<bool(const std::string&)>& exists) {
    // The order decides when several streams are present: with both an .mpv and an .m2v, the .mpv
    // is taken.
    for (const char* name : {"ProjectXOut.mpv", "ProjectXOut.m2v", "ProjectXOut.m1v"})
        if (exists(name))
            return name;
    // A name is returned even when no stream exists, so a command line can still be built from it.
    return "ProjectXOut.m2v";
}

std::string DGIndexCommand(const std::string& dgIndexPath, const std::string& workFolder,
                           const std::string& videoStream, PathStyle style) {
    // workFolder comes without a trailing separator; style supplies the one that fits the tool's
    // view of the path.
    const std::string folder = workFolder + Separator(style);
    return Quoted(dgIndexPath) + " -IF=[" + folder + videoStream + "] -OM=0 -OF=[" + folder +
           "DGIndexOut] -EXIT -HIDE";
}

std::string VirtualDubCommand(const std::string& virtualDubFolder) {
    return Quoted(virtualDubFolder + "VirtualDub.exe") + " /x /r";
}

} // namespace kestrova
