#pragma once

#include <functional>
#include <optional>
#include <string>

class QWidget;

namespace kestrova::ui {

// What a file dialog is asked: open or save, the filter and the proposed file name.
struct FileRequest {
    enum Kind { Open, Save } kind = Open;
    std::string filter;
    std::string fileName;
};

// Shows a file dialog; the chosen file's full path, or nothing when the user cancelled.
using FileChooser = std::function<std::optional<std::string>(const FileRequest&)>;

// Shows a folder dialog; the chosen folder's full path, or the empty text when the user
// cancelled. The owner may be nullptr.
using FolderChooser = std::function<std::string(const std::string& initialFolder, QWidget* owner,
                                                const std::string& title)>;

// Qt's file dialog, in front of the active window.
std::optional<std::string> ChooseFileWithQt(const FileRequest& request);

} // namespace kestrova::ui
