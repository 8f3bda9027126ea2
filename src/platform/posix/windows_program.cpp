#include "platform/posix/windows_program.h"

#include "platform/posix/program_search.h"

#include <fstream>

namespace kestrova::platform {

bool IsWindowsProgram(const std::string& path) {
    if (!IsRegularFile(path))
        return false;
    char header[2] = {};
    std::ifstream in(path, std::ios::binary);
    return in.read(header, sizeof header) && header[0] == 'M' && header[1] == 'Z';
}

} // namespace kestrova::platform
