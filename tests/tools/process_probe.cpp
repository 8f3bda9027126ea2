// SPDX-License-Identifier: GPL-2.0-or-later
// A small program for the process tests. It carries out its arguments as a list of steps,
// in order, then exits with status 0:
//   pid FILE       writes its process id to FILE
//   child FILE     starts a child process that waits forever and writes the child's id to FILE
//   sleep MS       waits MS milliseconds
//   hang           waits forever
//   exit N         exits with status N
//   touch FILE     creates FILE
//   cwd FILE       writes its current folder to FILE
//   env NAME FILE  writes the value of the environment variable NAME to FILE
//   echo           copies standard input to standard output until its end, bytes unchanged
//   print TEXT     writes TEXT to standard output
//   error TEXT     writes TEXT to standard error
//   fill N         writes N bytes "x" to standard output, with no line break
//   args FILE ...  writes the remaining arguments to FILE (format: call_record.h), then exits
// Files appear whole: each is written under a temporary name first. Texts are UTF-8.

#include "tools/call_record.h"
#include "tools/tool_platform.h"
#include "tools/utf8_path.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

namespace {

void Publish(const std::string& file, const std::string& text) {
    using kestrova::testing::Utf8Path;
    const std::filesystem::path partial = Utf8Path(file + ".partial");
    std::ofstream(partial, std::ios::binary | std::ios::trunc) << text;
    std::filesystem::rename(partial, Utf8Path(file));
}

[[noreturn]] void Hang() {
    for (;;)
        std::this_thread::sleep_for(std::chrono::hours(1));
}

} // namespace

int main(int argc, char** argv) {
    using namespace kestrova::tools;
    const std::vector<std::string> steps = Arguments(argc, argv);
    size_t at = 0;
    auto next = [&]() -> const std::string& {
        if (at == steps.size()) {
            std::fprintf(stderr, "process probe: an argument is missing\n");
            std::exit(2);
        }
        return steps[at++];
    };
    while (at < steps.size()) {
        const std::string& step = next();
        if (step == "pid") {
            Publish(next(), std::to_string(OwnProcessId()));
        } else if (step == "child") {
            const std::string& file = next();
            Publish(file, std::to_string(StartHangingChild()));
        } else if (step == "sleep") {
            std::this_thread::sleep_for(std::chrono::milliseconds(std::stoi(next())));
        } else if (step == "hang") {
            Hang();
        } else if (step == "exit") {
            return std::stoi(next());
        } else if (step == "touch") {
            Publish(next(), "");
        } else if (step == "cwd") {
            Publish(next(), std::filesystem::current_path().string());
        } else if (step == "env") {
            const char* value = std::getenv(next().c_str());
            Publish(next(), value ? value : "");
        } else if (step == "echo") {
            UseBinaryStandardStreams();
            for (char c; std::cin.get(c);)
                std::cout.put(c);
            std::cout.flush();
        } else if (step == "print") {
            std::cout << next() << std::flush;
        } else if (step == "error") {
            std::cerr << next() << std::flush;
        } else if (step == "fill") {
            const std::string block(size_t{64} * 1024, 'x');
            for (long long left = std::stoll(next()); left > 0;
                 left -= static_cast<long long>(block.size()))
                std::cout.write(
                    block.data(),
                    std::min<std::streamsize>(left, static_cast<std::streamsize>(block.size())));
            std::cout.flush();
        } else if (step == "args") {
            const std::string& file = next();
            Publish(file, kestrova::testing::callrecord::EncodeCall(std::vector<std::string>(
                              steps.begin() + static_cast<std::ptrdiff_t>(at), steps.end())));
            return 0;
        } else {
            std::fprintf(stderr, "process probe: unknown step %s\n", step.c_str());
            return 2;
        }
    }
    return 0;
}
