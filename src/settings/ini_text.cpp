// SPDX-License-Identifier: GPL-2.0-or-later
#include "settings/ini_text.h"

#include <cstddef>
#include <initializer_list>

namespace kestrova::IniText {
namespace {

template <class Char> using View = std::basic_string_view<Char>;
template <class Char> using Text = std::basic_string<Char>;

// Ctrl-Z (26) is the end-of-file mark that old DOS editors leave.
template <class Char> bool IsBlank(Char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == 26;
}
template <class Char> bool IsLineBreak(Char c) {
    return c == '\r' || c == '\n';
}

template <class Char> View<Char> Trimmed(View<Char> text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

template <class Char> bool IsEnclosedInQuotes(View<Char> text) {
    return text.size() >= 2 && (text.front() == '"' || text.front() == '\'') &&
           text.back() == text.front();
}

template <class Char> Char Lower(Char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<Char>(c - 'A' + 'a') : c;
}

template <class Char> bool SameName(View<Char> a, View<Char> b) {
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

template <class Char> class Lines {
public:
    explicit Lines(View<Char> text) : text_(text) {}

    bool Next(Line& line) {
        if (position_ >= text_.size())
            return false;
        line.begin = position_;
        size_t end = position_;
        while (end < text_.size() && !IsLineBreak(text_[end]))
            ++end;
        line.end = end;
        if (end < text_.size())
            end += text_[end] == '\r' && end + 1 < text_.size() && text_[end + 1] == '\n' ? 2u : 1u;
        line.next = position_ = end;
        return true;
    }

    // Goes on to the next line that begins with "[" after optional blanks, passing over the
    // lines in between without looking at them: only such a line can open a section.
    bool NextBracketLine(Line& line) {
        for (;;) {
            const size_t bracket = text_.find(Char('['), position_);
            if (bracket == View<Char>::npos) {
                position_ = text_.size();
                return false;
            }
            size_t begin = bracket;
            while (begin > 0 && IsBlank(text_[begin - 1]))
                --begin;
            if (begin == 0 || IsLineBreak(text_[begin - 1])) {
                position_ = begin;
                return Next(line);
            }
            position_ = bracket + 1;
        }
    }

private:
    View<Char> text_;
    size_t position_ = 0;
};

// The section a header line opens: the text between "[" and the last "]", or nothing for a
// line that is no header.
template <class Char> std::optional<View<Char>> HeaderName(View<Char> content) {
    size_t first = 0;
    while (first < content.size() && IsBlank(content[first]))
        ++first;
    if (first == content.size() || content[first] != '[')
        return std::nullopt;
    const size_t close = content.rfind(Char(']'));
    if (close == View<Char>::npos || close < first)
        return std::nullopt;
    return Trimmed(content.substr(first + 1, close - first - 1));
}

// Where the "=" of a key line stands, or npos for a line that holds no key. Headers are
// told apart before this is asked.
template <class Char> size_t KeySeparator(View<Char> content) {
    size_t first = 0;
    while (first < content.size() && IsBlank(content[first]))
        ++first;
    if (first < content.size() && content[first] == ';')
        return View<Char>::npos;
    return content.find(Char('='), first);
}

// What a search for one key in one section found.
struct Place {
    std::optional<Line> header;  // of the first section with the name
    std::optional<Line> key;     // the first line of the key in that section
    std::optional<Line> lastKey; // the last key line of that section, when the key is absent
    size_t separator = 0;        // of the key's line
};

template <class Char> Place Locate(View<Char> text, View<Char> section, View<Char> key) {
    section = Trimmed(section);
    key = Trimmed(key);
    Place place;
    Lines<Char> lines(text);
    Line line;
    while (!place.header && lines.NextBracketLine(line)) {
        const auto name = HeaderName(text.substr(line.begin, line.end - line.begin));
        if (name && SameName(*name, section))
            place.header = line;
    }
    while (place.header && lines.Next(line)) {
        const View<Char> content = text.substr(line.begin, line.end - line.begin);
        if (HeaderName(content))
            break;
        const size_t separator = KeySeparator(content);
        if (separator == View<Char>::npos)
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

template <class Char> Text<Char> Joined(std::initializer_list<View<Char>> parts) {
    size_t size = 0;
    for (const View<Char> part : parts)
        size += part.size();
    Text<Char> joined;
    joined.reserve(size);
    for (const View<Char> part : parts)
        joined.append(part);
    return joined;
}

// The form in which a value goes into its line: enclosed in double quotes when reading
// would otherwise drop blanks or quotes of it.
template <class Char> Text<Char> StoredForm(View<Char> value) {
    const bool changedByReading =
        !value.empty() &&
        (IsBlank(value.front()) || IsBlank(value.back()) || IsEnclosedInQuotes(value));
    if (!changedByReading)
        return Text<Char>(value);
    const Char quote = '"';
    return Joined<Char>({View<Char>(&quote, 1), value, View<Char>(&quote, 1)});
}

template <class Char> View<Char> LineEndOf(View<Char> text, const Line& line) {
    return text.substr(line.end, line.next - line.end);
}

// The line end that new lines get: the text's first, or CR LF in a text without any.
template <class Char> View<Char> TextLineEnd(View<Char> text) {
    static constexpr Char kNewFileLineEnd[] = {'\r', '\n'};
    Lines<Char> lines(text);
    Line line;
    while (lines.Next(line))
        if (line.next > line.end)
            return LineEndOf(text, line);
    return View<Char>(kNewFileLineEnd, 2);
}

template <class Char>
std::optional<Text<Char>> FindValueIn(View<Char> text, View<Char> section, View<Char> key) {
    const Place place = Locate(text, section, key);
    if (!place.key)
        return std::nullopt;
    const Line& line = *place.key;
    View<Char> value = Trimmed(
        text.substr(line.begin + place.separator + 1, line.end - line.begin - place.separator - 1));
    if (IsEnclosedInQuotes(value))
        value = value.substr(1, value.size() - 2);
    return Text<Char>(value);
}

template <class Char> View<Char> FirstLineOf(View<Char> value) {
    size_t end = 0;
    while (end < value.size() && !IsLineBreak(value[end]))
        ++end;
    return value.substr(0, end);
}

template <class Char>
Text<Char> WithValueIn(View<Char> text, View<Char> section, View<Char> key, View<Char> value) {
    const Char equals = '=';
    const Char open = '[';
    const Char close = ']';
    const Text<Char> keyLine =
        Joined<Char>({key, View<Char>(&equals, 1), StoredForm(FirstLineOf(value))});
    const Place place = Locate(text, section, key);
    if (place.key) {
        return Joined<Char>(
            {text.substr(0, place.key->begin), keyLine, text.substr(place.key->end)});
    }
    if (place.header) {
        const Line& anchor = place.lastKey ? *place.lastKey : *place.header;
        if (anchor.next > anchor.end) {
            return Joined<Char>({text.substr(0, anchor.next), keyLine, LineEndOf(text, anchor),
                                 text.substr(anchor.next)});
        }
        // The anchor is the last line and has no line end yet.
        const View<Char> lineEnd = TextLineEnd(text);
        return Joined<Char>({text, lineEnd, keyLine, lineEnd});
    }
    const View<Char> lineEnd = TextLineEnd(text);
    const bool endsOpen = !text.empty() && !IsLineBreak(text.back());
    return Joined<Char>({text, endsOpen ? lineEnd : View<Char>(), View<Char>(&open, 1), section,
                         View<Char>(&close, 1), lineEnd, keyLine, lineEnd});
}

} // namespace

std::optional<std::string> FindValue(std::string_view text, std::string_view section,
                                     std::string_view key) {
    return FindValueIn(text, section, key);
}
std::optional<std::u16string> FindValue(std::u16string_view text, std::u16string_view section,
                                        std::u16string_view key) {
    return FindValueIn(text, section, key);
}

std::string_view FirstLine(std::string_view value) {
    return FirstLineOf(value);
}
std::u16string_view FirstLine(std::u16string_view value) {
    return FirstLineOf(value);
}

std::string WithValue(std::string_view text, std::string_view section, std::string_view key,
                      std::string_view value) {
    return WithValueIn(text, section, key, value);
}
std::u16string WithValue(std::u16string_view text, std::u16string_view section,
                         std::u16string_view key, std::u16string_view value) {
    return WithValueIn(text, section, key, value);
}

} // namespace kestrova::IniText
