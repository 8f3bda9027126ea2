// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// How WholeFile::Replace names the new file it writes beside a file before the new one takes
// the file's name, so that what a killed write left can be told from everything else.
namespace kestrova::WholeFile {

// How many names Replace tries, attempt 0 first, before it gives up.
inline constexpr int kTemporaryAttempts = 100;

// How long since its last write a file must have lain before the sweep of leftovers may take
// it: far longer than any write of a settings file lasts, also on a slow network folder.
inline constexpr std::chrono::minutes kLeftoverAge{5};

// target.<process id>.<attempt>.tmp, both numbers in plain decimal.
[[nodiscard]] std::string TemporaryName(const std::string& target, uint64_t process, int attempt);

// The process id in name when name is exactly what TemporaryName gives for a file called base
// (both without their folder), an attempt below kTemporaryAttempts and a process id from 1 to
// lastProcess; else nothing. Only such a name can be one that Replace made.
[[nodiscard]] std::optional<uint64_t> TemporaryMaker(std::string_view name, std::string_view base,
                                                     uint64_t lastProcess);

} // namespace kestrova::WholeFile
