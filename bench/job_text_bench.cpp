// SPDX-License-Identifier: GPL-2.0-or-later
// Builds and patches the job list around a 50 MB configuration and prints the time taken and
// the peak memory, to show that both grow in proportion to the configuration.
#include "pipeline/configuration_patch.h"
#include "pipeline/job_text.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <sys/resource.h>

int main() {
    using namespace kestrova;
    constexpr size_t kSize = 50u << 20;
    const std::string line = "VirtualDub.video.filters.instance[0].SetClipping(10,10,10,10);\r\n"
                             "VirtualDub.video.filters.instance[1].Config(720,576,0);\r\n";
    std::string configuration;
    configuration.reserve(kSize + line.size());
    while (configuration.size() < kSize)
        configuration += line;

    const auto start = std::chrono::steady_clock::now();
    std::string job =
        JobText("/home/u/out/Movie", "Movie", configuration, "10", "0", "Movie", PathStyle::Posix);
    job = WithClipping(job, "8", "0", "8", "0");
    job = WithSize(job, 704, 576);
    const auto elapsed = std::chrono::steady_clock::now() - start;

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("configuration %.1f MB, job list %.1f MB: built and patched in %.1f ms, "
                "peak memory %.1f MB\n",
                static_cast<double>(configuration.size()) / 1048576.0,
                static_cast<double>(job.size()) / 1048576.0,
                std::chrono::duration<double, std::milli>(elapsed).count(),
                static_cast<double>(usage.ru_maxrss) / 1024.0);
}
