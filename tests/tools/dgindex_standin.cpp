// Stands in for DGIndex:
//   <DGIndex> -IF=[<video stream>] -OM=0 -OF=[<output name>] -EXIT -HIDE
// It checks that form and that the video stream exists, and writes <output name>.d2v, which
// holds the video stream's path and a line break. See standin_core.h for the rest.

#include "tools/standin_core.h"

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

} // namespace

int main(int argc, char** argv) {
    using kestrova::testing::Utf8Path;
    const kestrova::standin::StandIn tool(argc, argv);
    const std::vector<std::string>& args = tool.Arguments();
    std::string input;
    std::string output;
    if (args.size() != 5 || !Bracketed(args[0], "-IF=", input) || args[1] != "-OM=0" ||
        !Bracketed(args[2], "-OF=", output) || args[3] != "-EXIT" || args[4] != "-HIDE")
        tool.Refuse("expected -IF=[...] -OM=0 -OF=[...] -EXIT -HIDE");
    std::string video;
    if (!kestrova::standin::ReadWhole(Utf8Path(input), video))
        tool.Refuse("cannot read " + input);
    tool.WriteWhole(Utf8Path(output + ".d2v"), input + '\n');
    return 0;
}
