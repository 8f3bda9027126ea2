#pragma once

#include <cstdint>

namespace kestrova {

// A check box's state: 0 unticked, 1 ticked, 2 greyed.
using CheckValue = int16_t;

} // namespace kestrova
