#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// How WholeFile::Replace names the new file it writes beside a file before the new one takes
// the file's name, so that what a killed write left can be told from everything else.
namespace kestrova::WholeFile {

// target.<process id>.<attempt>.tmp
[[nodiscard]] std::string TemporaryName(const std::string& target, uint64_t process, int attempt);

// The process id in name when it is such a name for a file called base (both without their
// folder), else nothing.
[[nodiscard]] std::optional<uint64_t> TemporaryMaker(std::string_view name, std::string_view base);

} // namespace kestrova::WholeFile
