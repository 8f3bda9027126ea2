#include "tools/standin_core.h"

#include "tools/call_record.h"

#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sys/resource.h>
#include <unistd.h>

namespace kestrova::standin {
namespace {

std::string OwnFile() {
    std::string buffer(PATH_MAX, '\0');
    const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length <= 0) {
        std::fprintf(stderr, "stand-in: cannot find its own file\n");
        std::exit(2);
    }
    buffer.resize(static_cast<size_t>(length));
    return buffer;
}

[[noreturn]] void Hang() {
    for (;;)
        ::pause();
}

[[noreturn]] void Crash() {
    // No core file: it would land in whatever folder the test runs in.
    const rlimit none{0, 0};
    ::setrlimit(RLIMIT_CORE, &none);
    std::signal(SIGABRT, SIG_DFL);
    std::abort();
}

} // namespace

StandIn::StandIn(int argc, char** argv) : arguments_(argv + 1, argv + argc) {
    const std::string file = OwnFile();
    const size_t slash = file.rfind('/');
    folder_ = file.substr(0, slash);
    name_ = file.substr(slash + 1);

    std::ofstream(file + ".calls", std::ios::binary | std::ios::app)
        << testing::callrecord::EncodeCall(arguments_);

    std::ifstream control(file + ".control");
    std::string line;
    while (std::getline(control, line)) {
        const size_t equals = line.find('=');
        if (equals != std::string::npos)
            control_.emplace_back(line.substr(0, equals), line.substr(equals + 1));
    }

    const std::string behaviour = Value("behaviour", "normal");
    if (behaviour == "hang")
        Hang();
    if (behaviour == "crash")
        Crash();
    if (behaviour == "fail")
        std::exit(1);
    if (behaviour != "normal")
        Refuse("unknown behaviour " + behaviour);
}

std::string StandIn::Value(const std::string& key, const std::string& fallback) const {
    for (auto it = control_.rbegin(); it != control_.rend(); ++it)
        if (it->first == key)
            return it->second;
    return fallback;
}

void StandIn::Refuse(const std::string& why) const {
    std::fprintf(stderr, "%s stand-in: %s\n", name_.c_str(), why.c_str());
    std::exit(2);
}

void StandIn::WriteWhole(const std::string& path, const std::string& text) const {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out)
        Refuse("cannot write " + path);
}

bool ReadWhole(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

std::string FolderPart(const std::string& path) {
    const size_t separator = path.find_last_of("/\\");
    return separator == std::string::npos ? std::string() : path.substr(0, separator + 1);
}

} // namespace kestrova::standin
