// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "form/choosers.h"
#include "settings/file_dialog.h"

#include <functional>
#include <utility>

namespace kestrova::form {

// The window's file dialog over a file chooser: the chooser proposes FileName under Filter,
// in front of the window that owner names; a confirmed choice becomes FileName, a cancelled
// one leaves it as it was.
class CommonDialog1 : public FileDialog {
public:
    CommonDialog1(FileChooser chooser, std::function<WindowHandle()> owner)
        : chooser_(std::move(chooser)), owner_(std::move(owner)) {}

    bool ShowOpen() override { return Show(FileRequest::Open); }
    bool ShowSave() override { return Show(FileRequest::Save); }

private:
    bool Show(FileRequest::Kind kind) {
        std::optional<std::string> chosen = chooser_({kind, Filter, FileName, owner_()});
        if (chosen)
            FileName = std::move(*chosen);
        return chosen.has_value();
    }

    FileChooser chooser_;
    std::function<WindowHandle()> owner_;
};

} // namespace kestrova::form
