// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace kestrova {

// The parts one after the other, made at once: a chain of + makes a string for each step,
// and each chain is code of its own.
[[nodiscard]] std::string Joined(std::initializer_list<std::string_view> parts);

} // namespace kestrova
