// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>

namespace kestrova {

// The window's one file dialog, shared by "Load ...", "Save ..." and the configuration
// browse. Its file name and filter carry over from one use to the next. After the user
// confirms, FileName is the chosen full path; after a cancel it is what it was before. Each
// show tells which of the two it was: true when the user confirmed a file.
class FileDialog {
public:
    virtual ~FileDialog() = default;

    std::string Filter;
    std::string FileName;

    virtual bool ShowOpen() = 0;
    virtual bool ShowSave() = 0;
};

} // namespace kestrova
