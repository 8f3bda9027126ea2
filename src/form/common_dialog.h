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

    void ShowOpen() override { Show(FileRequest::Open); }
    void ShowSave() override { Show(FileRequest::Save); }

private:
    void Show(FileRequest::Kind kind) {
        if (std::optional<std::string> chosen = chooser_({kind, Filter, FileName}))
            FileName = *chosen;
    }

    FileChooser chooser_;
};

} // namespace kestrova::form
