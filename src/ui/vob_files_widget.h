// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "form/vob_files_form.h"
#include "form/vob_files_view.h"

#include <QDialog>

#include <vector>

class QListWidget;

namespace kestrova::ui {

// The VOB file picker in Qt: a fixed dialog of its own, without an owner, whose buttons and
// keys go to the picker.
class VobFilesWidget : public QDialog, public form::VobFilesView {
public:
    explicit VobFilesWidget(form::VobFilesForm& picker);

    void AddItem(const std::string& name) override;
    int ItemCount() const override;
    std::string ItemText(int index) const override;
    bool Ticked(int index) const override;
    void Show() override;
    void Hide() override;

    // Escape and the close box.
    void reject() override;

private:
    form::VobFilesForm& picker_;
    std::vector<QWidget*> controls_; // in the design's order
    QListWidget* VobFilesList_ = nullptr;
};

} // namespace kestrova::ui
