// SPDX-License-Identifier: GPL-2.0-or-later
#include "pipeline/index_file.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <vector>

namespace kestrova {
namespace {

// Reads an indexer's project file, whole for its frame count, rate and completeness, or just its
// tail for the position reached so far. Both readers cut the text into lines and let DataLine
// decide strictly, word by word, which of them describe pictures; settings and the closing line
// fail that test. The frame count depends on the field setting in force when a data line is met,
// so the header has to come before the data.
constexpr size_t kPlaceFields = 7; // info, matrix, file, position, skip, vob, cell
constexpr unsigned kRepeatFirstField = 0x01;
constexpr unsigned kEndOfStream = 0xff;

std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    size_t at = 0;
    while ((at = line.find_first_not_of(" \t", at)) != std::string_view::npos) {
        const size_t end = std::min(line.find_first_of(" \t", at), line.size());
        words.push_back(line.substr(at, end - at));
        at = end;
    }
    return words;
}

// Succeeds only when the whole word is a number in the given base. A word such as "12x" returns
// false but has already set the value to 12, while a word with no leading number leaves it
// unchanged.
template <typename Number> bool Parse(std::string_view word, Number& value, int base) {
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value, base);
    return error == std::errc() && end == word.data() + word.size();
}

// The flag bytes of a data line, and its position; false for any other line.
bool DataLine(std::string_view line, std::vector<unsigned>& flags, uint64_t& position) {
    const std::vector<std::string_view> words = Words(line);
    // Seven words alone are no data line: at least one flag byte must follow the place fields.
    if (words.size() <= kPlaceFields)
        return false;
    unsigned info = 0;
    uint64_t number = 0;
    if (!Parse(words[0], info, 16))
        return false;
    for (size_t i = 1; i < kPlaceFields; ++i)
        if (!Parse(words[i], number, 10))
            return false;
    // The position is set before the flags are checked, so it and the flags mean something only
    // when the function returns true.
    Parse(words[3], position, 10);
    flags.clear();
    for (size_t i = kPlaceFields; i < words.size(); ++i) {
        unsigned flag = 0;
        // A flag is one byte, so a word of more than two hexadecimal digits rules the line out.
        if (words[i].size() > 2 || !Parse(words[i], flag, 16))
            return false;
        flags.push_back(flag);
    }
    return true;
}

std::string_view WithoutReturn(std::string_view line) {
    return !line.empty() && line.back() == '\r' ? line.substr(0, line.size() - 1) : line;
}

// "25000 (25/1)", or the rate in thousandths alone as older versions write it.
std::optional<FrameRate> ParseRate(std::string_view value) {
    // Each search starts where the one before ended, and a search from npos finds nothing, so a
    // missing bracket or slash carries through to the test below.
    const size_t open = value.find('(');
    const size_t slash = value.find('/', open);
    const size_t close = value.find(')', slash);
    FrameRate rate;
    if (open != std::string_view::npos && slash != std::string_view::npos &&
        close != std::string_view::npos &&
        Parse(value.substr(open + 1, slash - open - 1), rate.numerator, 10) &&
        Parse(value.substr(slash + 1, close - slash - 1), rate.denominator, 10) &&
        rate.numerator > 0 && rate.denominator > 0)
        return rate;
    const std::vector<std::string_view> words = Words(value);
    // A lone "29970" becomes 29970/1000; a rate of zero or less gives nothing.
    if (!words.empty() && Parse(words[0], rate.numerator, 10) && rate.numerator > 0)
        return FrameRate{rate.numerator, 1000};
    return std::nullopt;
}

} // namespace

IndexFile ReadIndexFile(std::string_view text) {
    IndexFile index;
    int fieldOperation = 0;
    int64_t pictures = 0;
    int64_t fields = 0;
    bool ended = false;
    std::vector<unsigned> flags;
    std::string_view lastLine;
    size_t at = 0;
    while (at < text.size()) {
        // The last line may lack its line feed; it then runs to the end of the text.
        const size_t end = std::min(text.find('\n', at), text.size());
        const std::string_view line = WithoutReturn(text.substr(at, end - at));
        at = end + 1;
        if (line.find_first_not_of(" \t") == std::string_view::npos)
            continue;
        // Blank lines are skipped before this, so empty lines after the closing one do not hide it
        // from the test for completeness.
        lastLine = line;
        uint64_t position = 0;
        if (line.substr(0, 16) == "Field_Operation=") {
            const std::vector<std::string_view> words = Words(line.substr(16));
            if (!words.empty())
                Parse(words[0], fieldOperation, 10);
        } else if (line.substr(0, 11) == "Frame_Rate=") {
            index.rate = ParseRate(line.substr(11));
        } else if (!ended && DataLine(line, flags, position)) {
            for (unsigned flag : flags) {
                if (flag == kEndOfStream) {
                    // The end mark is not a picture, and once it is seen no later data line is
                    // counted.
                    ended = true;
                    break;
                }
                ++pictures;
                // Four pictures, two of them with the repeat bit, make 2 + 3 + 2 + 3 = 10 fields,
                // which is 5 frames.
                fields += 2 + (fieldOperation == 0 && (flag & kRepeatFirstField) != 0 ? 1 : 0);
            }
        }
    }
    // An odd field left over at the end makes no frame of its own: 11 fields still give 5.
    index.frames = fieldOperation == 0 ? fields / 2 : pictures;
    index.finished = lastLine.substr(0, 8) == "FINISHED";
    return index;
}

std::optional<uint64_t> LastIndexedPosition(std::string_view tail) {
    std::optional<uint64_t> last;
    std::vector<unsigned> flags;
    size_t at = 0;
    // Only lines with their line feed: the last one may still be half written.
    size_t end = 0;
    while ((end = tail.find('\n', at)) != std::string_view::npos) {
        uint64_t position = 0;
        if (DataLine(WithoutReturn(tail.substr(at, end - at)), flags, position))
            last = position;
        at = end + 1;
    }
    return last;
}

} // namespace kestrova
