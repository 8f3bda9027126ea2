// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace kestrova::testing {

// The selected option button of each of the main window's two groups (the end of the run,
// the audio), by name: "" for none, the names run together for more than one.
inline std::vector<std::string> SelectedOptions(const std::function<bool(const char*)>& selected) {
    std::vector<std::string> options;
    for (const auto& group :
         {std::vector<const char*>{"OptionNothing", "OptionSuspend", "OptionHibernate"},
          std::vector<const char*>{"optMPA", "optAC3", "optAC3_2", "optAC3_3", "optWav"}}) {
        std::string names;
        for (const char* option : group)
            if (selected(option))
                names += option;
        options.push_back(names);
    }
    return options;
}

} // namespace kestrova::testing
