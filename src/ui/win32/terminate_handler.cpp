// SPDX-License-Identifier: GPL-2.0-or-later
// What ends the program when an exception leaves every handler of its own. The compiler's
// library would name the exception first, through a demangler that is a tenth of the program;
// every event of the window already names its failures on standard error
// (form::AtEventBoundary), and a program without a console shows neither. Defining the
// library's handler here keeps its own, and the demangler with it, out of the link.

#include <cstdlib>
#include <exception>

namespace __gnu_cxx { // NOLINT(bugprone-reserved-identifier): the library's own name

// NOLINTNEXTLINE(bugprone-reserved-identifier)
void __verbose_terminate_handler() {
    std::abort();
}

} // namespace __gnu_cxx
