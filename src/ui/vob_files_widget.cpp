// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/vob_files_widget.h"

#include "form/event_boundary.h"
#include "form/focus_order.h"
#include "form/main_form_design.h"

#include <QListWidget>
#include <QPushButton>

#include <span>
#include <vector>

namespace kestrova::ui {
namespace {

using form::ControlDesign;
using form::Pixels;

QRect Place(const ControlDesign& design) {
    return {Pixels(design.left), Pixels(design.top), Pixels(design.width), Pixels(design.height)};
}

} // namespace

// The design must contain a check list box: VobFilesList_ is set only when one is met, and the
// item methods below rely on it. The picker is held by reference and must outlive this window.
VobFilesWidget::VobFilesWidget(form::VobFilesForm& picker)
    : QDialog(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint),
      picker_(picker) {
    setObjectName(form::kVobFilesFormName);
    setWindowTitle(form::kVobFilesFormCaption);
    setFixedSize(Pixels(form::kVobFilesFormWidth), Pixels(form::kVobFilesFormHeight));

    const std::span<const ControlDesign> designs = form::VobFilesFormDesign();
    for (size_t position = 0; position < designs.size(); ++position) {
        const ControlDesign& design = designs[position];
        QWidget* control = nullptr;
        if (design.kind == form::Design::CheckListBox) {
            VobFilesList_ = new QListWidget(this);
            control = VobFilesList_;
        } else {
            auto* button = new QPushButton(QString::fromUtf8(design.caption), this);
            // No button is a default one: Enter presses none but the one with the focus.
            button->setAutoDefault(false);
            // The position is captured by value and tells the picker which button was clicked; it
            // counts the list as well, since it is the index in the whole design.
            connect(button, &QPushButton::clicked, this, [this, position] {
                form::AtEventBoundary([&] { picker_.Click(static_cast<int>(position)); });
            });
            control = button;
        }
        control->setObjectName(design.name);
        control->setGeometry(Place(design));
        controls_.push_back(control);
    }
    // Positions in this order index controls_, so it can be applied only after the loop has
    // created every control.
    const std::vector<int> focusOrder = form::FocusOrder(designs);
    for (size_t i = 1; i < focusOrder.size(); ++i)
        setTabOrder(controls_[static_cast<size_t>(focusOrder[i - 1])],
                    controls_[static_cast<size_t>(focusOrder[i])]);
    controls_[static_cast<size_t>(focusOrder.front())]->setFocus();
}

void VobFilesWidget::AddItem(const std::string& name) {
    auto* item = new QListWidgetItem(QString::fromStdString(name), VobFilesList_);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // Also makes the tick box appear: Qt draws none for an item without a check state.
    item->setCheckState(Qt::Unchecked);
}

int VobFilesWidget::ItemCount() const {
    return VobFilesList_->count();
}

// The index must lie between 0 and ItemCount() - 1, here and in Ticked; for others the list gives
// a null item.
std::string VobFilesWidget::ItemText(int index) const {
    return VobFilesList_->item(index)->text().toStdString();
}

bool VobFilesWidget::Ticked(int index) const {
    return VobFilesList_->item(index)->checkState() == Qt::Checked;
}

// Also serves a window that is already open but covered by others.
void VobFilesWidget::Show() {
    show();
    raise();
    activateWindow();
}

void VobFilesWidget::Hide() {
    hide();
}

// QDialog calls this for Escape and for the close box. The base class's reject() is not called, so
// the window does not hide by itself: that is left to the picker, which can call Hide. If the
// window is still visible afterwards, QDialog ignores the close.
void VobFilesWidget::reject() {
    form::AtEventBoundary([this] { picker_.Dismiss(); });
}

} // namespace kestrova::ui
