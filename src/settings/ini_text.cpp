#include "settings/ini_text.h"

#include <cstddef>

namespace kestrova::IniText {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kNewFileLineEnd = "\r\n";

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}
bool IsLineBreak(char c) {
    return c == '\r' || c == '\n';
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

bool IsEnclosedInQuotes(std::string_view text) {
    return text.size() >= 2 && (text.front() == '"' || text.front() == '\'') &&
           text.back() == text.front();
}

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i]))
            return false;
    return true;
}

// One line of the text: its content is [begin, end), its line end [end, next).
struct Line {
    size_t begin = 0;
    size_t end = 0;
    size_t next = 0;
};

// Walks the lines of a text, the byte-order mark passed over.
class Lines {
public:
    explicit Lines(std::string_view text)
        : text_(text), start_(text.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0),
          position_(start_) {}

    bool Next(Line& line) {
        if (position_ >= text_.size())
            return false;
        line.begin = position_;
        size_t end = position_;
        while (end < text_.size() && !IsLineBreak(text_[end]))
            ++end;
        line.end = end;
        if (end < text_.size())
            end += text_[end] == '\r' && end + 1 < text_.size() && text_[end + 1] == '\n' ? 2 : 1;
        line.next = position_ = end;
        return true;
    }

    // Goes on to the next line that begins with "[" after optional blanks, passing over the
    // lines in between without looking at them: only such a line can open a section.
    bool NextBracketLine(Line& line) {
        for (;;) {
            const size_t bracket = text_.find('[', position_);
            if (bracket == std::string_view::npos) {
                position_ = text_.size();
                return false;
            }
            size_t begin = bracket;
            while (begin > start_ && IsBlank(text_[begin - 1]))
                --begin;
            if (begin == start_ || IsLineBreak(text_[begin - 1])) {
                position_ = begin;
                return Next(line);
            }
            position_ = bracket + 1;
        }
    }

private:
    std::string_view text_;
    size_t start_;
    size_t position_;
};

// The section a header line opens: the text between "[" and the last "]", or nothing for a
// line that is no header.
std::optional<std::string_view> HeaderName(std::string_view content) {
    size_t first = 0;
    while (first < content.size() && IsBlank(content[first]))
        ++first;
    if (first == content.size() || content[first] != '[')
        return std::nullopt;
    const size_t close = content.rfind(']');
    if (close == std::string_view::npos || close < first)
        return std::nullopt;
    return Trimmed(content.substr(first + 1, close - first - 1));
}

// Where the "=" of a key line stands, or npos for a line that holds no key. Headers are
// told apart before this is asked.
size_t KeySeparator(std::string_view content) {
    size_t first = 0;
    while (first < content.size() && IsBlank(content[first]))
        ++first;
    if (first < content.size() && content[first] == ';')
        return std::string_view::npos;
    return content.find('=', first);
}

// What a search for one key in one section found.
struct Place {
    std::optional<Line> header;  // of the first section with the name
    std::optional<Line> key;     // the first line of the key in that section
    std::optional<Line> lastKey; // the last key line of that section, when the key is absent
    size_t separator = 0;        // of the key's line
};

Place Locate(std::string_view text, std::string_view section, std::string_view key) {
    section = Trimmed(section);
    key = Trimmed(key);
    Place place;
    Lines lines(text);
    Line line;
    while (!place.header && lines.NextBracketLine(line)) {
        const auto name = HeaderName(text.substr(line.begin, line.end - line.begin));
        if (name && SameName(*name, section))
            place.header = line;
    }
    while (place.header && lines.Next(line)) {
        const std::string_view content = text.substr(line.begin, line.end - line.begin);
        if (HeaderName(content))
            break;
        const size_t separator = KeySeparator(content);
        if (separator == std::string_view::npos)
            continue;
        if (SameName(Trimmed(content.substr(0, separator)), key)) {
            place.key = line;
            place.separator = separator;
            break;
        }
        place.lastKey = line;
    }
    return place;
}

// The form in which a value goes into its line: enclosed in double quotes when reading
// would otherwise drop blanks or quotes of it.
std::string StoredForm(std::string_view value) {
    const bool changedByReading =
        !value.empty() &&
        (IsBlank(value.front()) || IsBlank(value.back()) || IsEnclosedInQuotes(value));
    if (!changedByReading)
        return std::string(value);
    std::string quoted;
    quoted.reserve(value.size() + 2);
    quoted.append(1, '"').append(value).append(1, '"');
    return quoted;
}

std::string_view LineEndOf(std::string_view text, const Line& line) {
    return text.substr(line.end, line.next - line.end);
}

// The line end that new lines get: the text's first, or CR LF in a text without any.
std::string_view TextLineEnd(std::string_view text) {
    Lines lines(text);
    Line line;
    while (lines.Next(line))
        if (line.next > line.end)
            return LineEndOf(text, line);
    return kNewFileLineEnd;
}

std::string Joined(std::initializer_list<std::string_view> parts) {
    size_t size = 0;
    for (const std::string_view part : parts)
        size += part.size();
    std::string joined;
    joined.reserve(size);
    for (const std::string_view part : parts)
        joined.append(part);
    return joined;
}

} // namespace

std::optional<std::string> FindValue(std::string_view text, std::string_view section,
                                     std::string_view key) {
    const Place place = Locate(text, section, key);
    if (!place.key)
        return std::nullopt;
    const Line& line = *place.key;
    std::string_view value = Trimmed(
        text.substr(line.begin + place.separator + 1, line.end - line.begin - place.separator - 1));
    if (IsEnclosedInQuotes(value))
        value = value.substr(1, value.size() - 2);
    return std::string(value);
}

std::string_view FirstLine(std::string_view value) {
    size_t end = 0;
    while (end < value.size() && !IsLineBreak(value[end]))
        ++end;
    return value.substr(0, end);
}

std::string WithValue(std::string_view text, std::string_view section, std::string_view key,
                      std::string_view value) {
    const std::string keyLine = Joined({key, "=", StoredForm(FirstLine(value))});
    const Place place = Locate(text, section, key);
    if (place.key) {
        return Joined({text.substr(0, place.key->begin), keyLine, text.substr(place.key->end)});
    }
    if (place.header) {
        const Line& anchor = place.lastKey ? *place.lastKey : *place.header;
        if (anchor.next > anchor.end) {
            return Joined({text.substr(0, anchor.next), keyLine, LineEndOf(text, anchor),
                           text.substr(anchor.next)});
        }
        // The anchor is the last line and has no line end yet.
        const std::string_view lineEnd = TextLineEnd(text);
        return Joined({text, lineEnd, keyLine, lineEnd});
    }
    const std::string_view lineEnd = TextLineEnd(text);
    const std::string_view body =
        text.starts_with(kByteOrderMark) ? text.substr(kByteOrderMark.size()) : text;
    const bool endsOpen = !body.empty() && !IsLineBreak(body.back());
    return Joined({text, endsOpen ? lineEnd : "", "[", section, "]", lineEnd, keyLine, lineEnd});
}

} // namespace kestrova::IniText
