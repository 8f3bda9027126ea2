// Stands in for DGIndex:
//   <DGIndex> -IF=[<video stream>] -OM=0 -OF=[<output name>] -EXIT -HIDE
// It checks that form and that the video stream exists, and writes <output name>.d2v, an
// index file of "pictures=<n>" (100) PAL pictures whose header names the video stream's path
// as it was given, ended by its FINISHED line unless "finished=no". Meanwhile it prints its per
// cents as "progress=bracketed" (the default), "bare" or "none" says (standin_shapes.h). On
// Windows it takes its arguments from its own command line, as the indexer does, where a
// bracketed value holds blanks; on POSIX it gets them as a list. See standin_core.h for the
// rest.

#include "tools/standin_core.h"
#include "tools/standin_shapes.h"

#include <cstdlib>

#include <algorithm>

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
    std::string video;
    if (!kestrova::standin::ReadWhole(Utf8Path(input), video))
        tool.Refuse("cannot read " + input);
    kestrova::standin::WriteIndexing(
        Utf8Path(output + ".d2v"), input, std::atoll(tool.Value("pictures", "100").c_str()),
        tool.Value("finished", "yes") != "no", tool.Value("progress", "bracketed"),
        std::atof(tool.Value("seconds", "0").c_str()));
    return 0;
}
