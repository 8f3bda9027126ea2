// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace kestrova::form {

// A window of the toolkit's, as dialogs take their owner; 0 for none.
using WindowHandle = std::uintptr_t;

// What a file dialog is asked: open or save, the filter, the proposed file name, and the
// window it belongs to.
struct FileRequest {
    enum Kind { Open, Save } kind = Open;
    std::string filter;
    std::string fileName;
    WindowHandle owner = 0;
};

// Shows a file dialog; the chosen file's full path, or nothing when the user cancelled.
using FileChooser = std::function<std::optional<std::string>(const FileRequest&)>;

// Shows a folder dialog in which only file-system folders can be chosen, with initialFolder
// preselected when it is not empty; the chosen folder's full path, or the empty text when
// the user cancelled or chose nothing usable. The title is shown when it is not empty.
using FolderChooser = std::function<std::string(const std::string& initialFolder,
                                                WindowHandle owner, const std::string& title)>;

} // namespace kestrova::form
