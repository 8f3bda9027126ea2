// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>
#include <vector>

// How a stand-in writes down the arguments of one call: one line per call, each argument
// preceded by a tab, with "\", tab, CR and LF inside an argument written as "\\", "\t", "\r"
// and "\n". Shared by the stand-ins, which write it, and the tests, which read it.
namespace kestrova::testing::callrecord {

inline std::string EncodeCall(const std::vector<std::string>& arguments) {
    std::string line;
    for (const std::string& argument : arguments) {
        line += '\t';
        for (const char c : argument) {
            switch (c) {
            case '\\':
                line += "\\\\";
                break;
            case '\t':
                line += "\\t";
                break;
            case '\r':
                line += "\\r";
                break;
            case '\n':
                line += "\\n";
                break;
            default:
                line += c;
            }
        }
    }
    return line + '\n';
}

// The calls of a whole record, in the order they were made.
inline std::vector<std::vector<std::string>> DecodeCalls(const std::string& record) {
    std::vector<std::vector<std::string>> calls;
    size_t start = 0;
    while (start < record.size()) {
        size_t end = record.find('\n', start);
        if (end == std::string::npos)
            end = record.size();
        std::vector<std::string>& call = calls.emplace_back();
        for (size_t i = start; i < end; ++i) {
            const char c = record[i];
            if (c == '\t') {
                call.emplace_back();
            } else if (call.empty()) {
                continue; // not a record line
            } else if (c == '\\' && i + 1 < end) {
                const char next = record[++i];
                call.back() += next == 't' ? '\t' : next == 'r' ? '\r' : next == 'n' ? '\n' : next;
            } else {
                call.back() += c;
            }
        }
        start = end + 1;
    }
    return calls;
}

} // namespace kestrova::testing::callrecord
