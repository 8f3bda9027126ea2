// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/temporary_names.h"

#include <charconv>

namespace kestrova::WholeFile {
namespace {

constexpr std::string_view kEnd = ".tmp";

// The decimal number at the start of text, which it leaves behind; nothing when there is
// none or it does not fit.
std::optional<uint64_t> TakeNumber(std::string_view& text) {
    uint64_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end == text.data())
        return std::nullopt;
    text.remove_prefix(static_cast<size_t>(end - text.data()));
    return number;
}

} // namespace

std::string TemporaryName(const std::string& target, uint64_t process, int attempt) {
    return target + "." + std::to_string(process) + "." + std::to_string(attempt) +
           std::string(kEnd);
}

std::optional<uint64_t> TemporaryMaker(std::string_view name, std::string_view base,
                                       uint64_t lastProcess) {
    if (!name.starts_with(base))
        return std::nullopt;
    std::string_view rest = name.substr(base.size());
    if (!rest.starts_with('.'))
        return std::nullopt;
    rest.remove_prefix(1);
    const std::optional<uint64_t> process = TakeNumber(rest);
    if (!process || !rest.starts_with('.'))
        return std::nullopt;
    rest.remove_prefix(1);
    const std::optional<uint64_t> attempt = TakeNumber(rest);
    if (!attempt || *process == 0 || *process > lastProcess || *attempt >= kTemporaryAttempts)
        return std::nullopt;
    // Written again, the numbers must give the very name: no leading zeros, nothing after.
    if (TemporaryName(std::string(base), *process, static_cast<int>(*attempt)) != name)
        return std::nullopt;
    return process;
}

} // namespace kestrova::WholeFile
