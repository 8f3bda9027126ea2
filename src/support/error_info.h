// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <exception>
#include <string>

namespace kestrova {

// What the error box tells the user about one failure.
struct ErrorInfo {
    int32_t number = 0;
    std::string description;
    std::string source = "Kestrova";
    std::string helpFile;
    int32_t helpContext = 0;
};

// The one failure that every operation of Kestrova raises.
class Failure : public std::exception {
public:
    explicit Failure(ErrorInfo info);
    Failure(int32_t number, std::string description);

    const ErrorInfo& Info() const noexcept { return info_; }
    const char* what() const noexcept override { return info_.description.c_str(); }

private:
    ErrorInfo info_;
};

// Stable numbers and descriptions for the failures Kestrova raises itself.
namespace failures {
Failure Overflow();
Failure OutOfMemory();
Failure DivisionByZero();
Failure BadFileName(const std::string& path);
Failure FileNotFound(const std::string& path);
Failure FileAlreadyExists(const std::string& path);
Failure PermissionDenied(const std::string& path);
Failure PathFileAccess(const std::string& path);
Failure PathNotFound(const std::string& path);
Failure InvalidPropertyValue();
// A text for a file or a command line holds a character that the system's code page cannot
// carry exactly; where names the file or the line.
Failure NotInCodePage(const std::string& where);
// Maps an errno value from a failed file operation on path to the nearest failure above.
Failure FromErrno(int errorNumber, const std::string& path);
} // namespace failures

} // namespace kestrova
