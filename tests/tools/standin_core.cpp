// SPDX-License-Identifier: GPL-2.0-or-later
#include "tools/standin_core.h"

#include "tools/call_record.h"
#include "tools/tool_platform.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

namespace kestrova::standin {
namespace {

// Constructing a StandIn carries out the start that the programs share: it finds its own file,
// appends the call to the logs beside it, loads the control lines and then obeys "behaviour". The
// logs come before the control file, so a call that hangs, crashes or fails is recorded too. After
// that the object is only read: Value looks up settings, and every error ends in Refuse, which
// needs name_ set.
[[noreturn]] void Hang() {
    for (;;)
        std::this_thread::sleep_for(std::chrono::hours(1));
}

// The file beside file whose name is file's followed by suffix.
std::filesystem::path Beside(std::filesystem::path file, const char* suffix) {
    return file += suffix;
}

} // namespace

StandIn::StandIn(int argc, char** argv)
    : arguments_(tools::Arguments(argc, argv)), commandLine_(tools::OwnCommandLine()) {
    const std::filesystem::path file = tools::OwnFile();
    folder_ = file.parent_path().string();
    name_ = file.filename().string();

    // The unnamed stream is closed at the end of this statement, so the record is on its way to
    // disk before any Hang or Crash below.
    std::ofstream(Beside(file, ".calls"), std::ios::binary | std::ios::app)
        << testing::callrecord::EncodeCall(arguments_);
    if (commandLine_)
        std::ofstream(Beside(file, ".commandlines"), std::ios::binary | std::ios::app)
            << testing::callrecord::EncodeCall({*commandLine_});

    std::ifstream control(Beside(file, ".control"));
    std::string line;
    while (std::getline(control, line)) {
        const size_t equals = line.find('=');
        // The split is at the first "=", so a value may hold more of them, and "audio=" stores an
        // empty value, which is not the same as a missing key.
        if (equals != std::string::npos)
            control_.emplace_back(line.substr(0, equals), line.substr(equals + 1));
    }

    const std::string behaviour = Value("behaviour", "normal");
    if (behaviour == "hang")
        Hang();
    if (behaviour == "crash")
        tools::Crash();
    if (behaviour == "fail")
        std::exit(1);
    if (behaviour != "normal")
        Refuse("unknown behaviour " + behaviour);
}

std::string StandIn::Value(const std::string& key, const std::string& fallback) const {
    // Searching from the end lets the last line win when a key is repeated.
    for (auto it = control_.rbegin(); it != control_.rend(); ++it)
        if (it->first == key)
            return it->second;
    return fallback;
}

void StandIn::Refuse(const std::string& why) const {
    std::fprintf(stderr, "%s stand-in: %s\n", name_.c_str(), why.c_str());
    std::exit(2);
}

void StandIn::WriteWhole(const std::filesystem::path& path, const std::string& text) const {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Buffered text may fail to reach the file only here, so the check has to follow the close.
    out.close();
    if (!out)
        Refuse("cannot write " + path.string());
}

bool ReadWhole(const std::filesystem::path& path, std::string& text) {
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
