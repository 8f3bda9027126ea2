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
//   echo           copies standard input to standard output until its end
//   args FILE ...  writes the remaining arguments to FILE (format: call_record.h), then exits
// Files appear whole: each is written under a temporary name first.

#include "tools/call_record.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

void Publish(const std::string& file, const std::string& text) {
    const std::string partial = file + ".partial";
    std::ofstream(partial, std::ios::binary | std::ios::trunc) << text;
    std::rename(partial.c_str(), file.c_str());
}

[[noreturn]] void Hang() {
    for (;;)
        ::pause();
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> steps(argv + 1, argv + argc);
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
            Publish(next(), std::to_string(::getpid()));
        } else if (step == "child") {
            const std::string& file = next();
            const pid_t child = ::fork();
            if (child == 0)
                Hang();
            Publish(file, std::to_string(child));
        } else if (step == "sleep") {
            std::this_thread::sleep_for(std::chrono::milliseconds(std::stoi(next())));
        } else if (step == "hang") {
            Hang();
        } else if (step == "exit") {
            return std::stoi(next());
        } else if (step == "touch") {
            Publish(next(), "");
        } else if (step == "cwd") {
            const std::string& file = next();
            char folder[4096];
            Publish(file, ::getcwd(folder, sizeof folder) ? folder : "");
        } else if (step == "env") {
            const char* value = std::getenv(next().c_str());
            Publish(next(), value ? value : "");
        } else if (step == "echo") {
            std::cout << std::cin.rdbuf() << std::flush;
        } else if (step == "args") {
            const std::string& file = next();
            Publish(file, kestrova::testing::callrecord::EncodeCall(
                              std::vector<std::string>(steps.begin() + at, steps.end())));
            return 0;
        } else {
            std::fprintf(stderr, "process probe: unknown step %s\n", step.c_str());
            return 2;
        }
    }
    return 0;
}
