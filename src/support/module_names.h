// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

namespace kestrova {

// The modules whose procedures report failures, as the error box names them. The main
// window's module is also the name of its window, under which its settings are filed.
inline constexpr const char* kMainFormModule = "MainForm";
inline constexpr const char* kUtilitiesModule = "Utilities";

} // namespace kestrova
