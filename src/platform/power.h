#pragma once

namespace kestrova::platform {

// Asks the operating system to put the machine to sleep now (hibernate false) or to
// hibernate it (hibernate true), not forced, wake events left enabled. The outcome is not
// reported; where the request cannot be made, one line goes to standard error.
void SetSuspendState(bool hibernate);

} // namespace kestrova::platform
