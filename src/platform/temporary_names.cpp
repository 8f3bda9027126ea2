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

std::optional<uint64_t> TemporaryMaker(std::string_view name, std::string_view base) {
    if (name.size() < base.size() + kEnd.size() || !name.starts_with(base) || !name.ends_with(kEnd))
        return std::nullopt;
    name.remove_prefix(base.size());
    name.remove_suffix(kEnd.size());
    if (!name.starts_with('.'))
        return std::nullopt;
    name.remove_prefix(1);
    const std::optional<uint64_t> process = TakeNumber(name);
    if (!process || !name.starts_with('.'))
        return std::nullopt;
    name.remove_prefix(1);
    if (!TakeNumber(name) || !name.empty())
        return std::nullopt;
    return process;
}

} // namespace kestrova::WholeFile
