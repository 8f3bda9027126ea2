#pragma once

#include <string>

namespace kestrova {

// The window's one file dialog, shared by "Load ...", "Save ..." and the configuration
// browse. Its file name and filter carry over from one use to the next. After the user
// confirms, FileName is the chosen full path; after a cancel it is what it was before.
class FileDialog {
public:
    virtual ~FileDialog() = default;

    std::string Filter;
    std::string FileName;

    virtual void ShowOpen() = 0;
    virtual void ShowSave() = 0;
};

} // namespace kestrova
