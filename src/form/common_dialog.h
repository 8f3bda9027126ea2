#pragma once

#include "form/choosers.h"
#include "settings/file_dialog.h"

#include <utility>

namespace kestrova::form {

// The window's file dialog over a file chooser: the chooser proposes FileName under Filter;
// a confirmed choice becomes FileName, a cancelled one leaves it as it was.
class CommonDialog1 : public FileDialog {
public:
    explicit CommonDialog1(FileChooser chooser) : chooser_(std::move(chooser)) {}

    bool ShowOpen() override { return Show(FileRequest::Open); }
    bool ShowSave() override { return Show(FileRequest::Save); }

private:
    bool Show(FileRequest::Kind kind) {
        std::optional<std::string> chosen = chooser_({kind, Filter, FileName});
        if (chosen)
            FileName = std::move(*chosen);
        return chosen.has_value();
    }

    FileChooser chooser_;
};

} // namespace kestrova::form
