// SPDX-License-Identifier: GPL-2.0-or-later
// Stands in for DGIndex:
//   <DGIndex> -IF=[<video stream>] -OM=0 -OF=[<output name>] -EXIT -HIDE
// It checks that form and that the video stream exists, and writes <output name>.d2v, an
// index file of "pictures=<n>" (100) PAL pictures whose header names the video stream as it
// was given, ended by its FINISHED line unless "finished=no". Meanwhile it prints its per
// cents as "progress=bracketed" (the default), "bare" or "none" says (standin_shapes.h). On
// Windows it takes its arguments from its own command line, as the indexer does, where a
// bracketed value holds blanks; on POSIX it gets them as a list. As the indexer, it reads a
// bracketed value up to its first "]" and "-IF" as a list of files separated by ","; and on
// Windows it takes a name without "\" in the current folder, an "-OF" name without a drive or
// a leading "\" likewise, so that a Linux path opens nothing. See standin_core.h for the
// rest.

#include "tools/standin_core.h"
#include "tools/standin_shapes.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The text inside "<prefix>[" ... "]", or false when argument has another form.
bool Bracketed(const std::string& argument, const std::string& prefix, std::string& inside) {
    const std::string open = prefix + '[';
    if (argument.size() < open.size() + 1 || argument.compare(0, open.size(), open) != 0 ||
        argument.back() != ']')
        return false;
    inside = argument.substr(open.size(), argument.size() - open.size() - 1);
    return true;
}

// The arguments after the program's name in a command line: words between blanks and tabs,
// where a "[" opens a value that runs, blanks and all, to a "]" that ends a word.
std::vector<std::string> IndexerArguments(const std::string& line) {
    constexpr const char* blanks = " \t";
    size_t at = line.empty() || line[0] != '"' ? line.find_first_of(blanks) : line.find('"', 1);
    if (at != std::string::npos && line[at] == '"')
        ++at;
    std::vector<std::string> arguments;
    while ((at = line.find_first_not_of(blanks, std::min(at, line.size()))) != std::string::npos) {
        size_t end = std::min(line.find_first_of(blanks, at), line.size());
        const size_t open = line.find('[', at);
        if (open < end) {
            size_t close = line.find(']', open);
            while (close != std::string::npos && close + 1 < line.size() &&
                   line.find_first_of(blanks, close + 1) != close + 1)
                close = line.find(']', close + 1);
            end = close == std::string::npos ? line.size() : close + 1;
        }
        arguments.push_back(line.substr(at, end - at));
        at = end;
    }
    return arguments;
}

// A bracketed value as the indexer reads it: up to its first "]".
std::string UpToBracket(const std::string& value) {
    return value.substr(0, value.find(']'));
}

// The pieces of text between the commas.
std::vector<std::string> CommaList(const std::string& text) {
    std::vector<std::string> pieces;
    size_t start = 0;
    for (size_t comma = text.find(','); comma != std::string::npos; comma = text.find(',', start)) {
        pieces.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

// The file the indexer opens for name on Windows: in the current folder unless the name
// holds a "\" (or, with whole, unless it has a drive or begins with "\").
std::string IndexerFile(const kestrova::standin::StandIn& tool, const std::string& name,
                        bool whole) {
    if (!tool.CommandLine())
        return name;
    const bool placed = whole ? (name.size() >= 2 && name[1] == ':') || name.rfind('\\', 0) == 0
                              : name.find('\\') != std::string::npos;
    if (placed)
        return name;
    const std::u8string folder = std::filesystem::current_path().u8string();
    return std::string(folder.begin(), folder.end()) + '\\' + name;
}

} // namespace

int main(int argc, char** argv) {
    using kestrova::testing::Utf8Path;
    const kestrova::standin::StandIn tool(argc, argv);
    const std::vector<std::string> args =
        tool.CommandLine() ? IndexerArguments(*tool.CommandLine()) : tool.Arguments();
    std::string input;
    std::string output;
    if (args.size() != 5 || !Bracketed(args[0], "-IF=", input) || args[1] != "-OM=0" ||
        !Bracketed(args[2], "-OF=", output) || args[3] != "-EXIT" || args[4] != "-HIDE")
        tool.Refuse("expected -IF=[...] -OM=0 -OF=[...] -EXIT -HIDE");
    input = UpToBracket(input);
    output = UpToBracket(output);
    for (const std::string& name : CommaList(input)) {
        std::string video;
        if (!kestrova::standin::ReadWhole(Utf8Path(IndexerFile(tool, name, false)), video))
            tool.Refuse("cannot read " + name);
    }
    kestrova::standin::WriteIndexing(
        Utf8Path(IndexerFile(tool, output, true) + ".d2v"), input,
        IndexerFile(tool, CommaList(input).front(), false),
        std::atoll(tool.Value("pictures", "100").c_str()), tool.Value("finished", "yes") != "no",
        tool.Value("progress", "bracketed"), std::atof(tool.Value("seconds", "0").c_str()));
    return 0;
}
