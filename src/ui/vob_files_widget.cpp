#include "ui/vob_files_widget.h"

#include "form/main_form_design.h"

#include <QListWidget>
#include <QPushButton>

namespace kestrova::ui {
namespace {

using form::ControlDesign;
using form::Pixels;

QRect Place(const ControlDesign& design) {
    return {Pixels(design.left), Pixels(design.top), Pixels(design.width), Pixels(design.height)};
}

} // namespace

VobFilesWidget::VobFilesWidget(form::VobFilesForm& picker)
    : QDialog(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint),
      picker_(picker) {
    setObjectName(form::kVobFilesFormName);
    setWindowTitle(form::kVobFilesFormCaption);
    setFixedSize(Pixels(form::kVobFilesFormWidth), Pixels(form::kVobFilesFormHeight));

    std::vector<std::pair<int, QWidget*>> focusOrder;
    for (const ControlDesign& design : form::VobFilesFormDesign()) {
        QWidget* control = nullptr;
        if (design.kind == form::Design::CheckListBox) {
            VobFilesList_ = new QListWidget(this);
            control = VobFilesList_;
        } else {
            auto* button = new QPushButton(QString::fromUtf8(design.caption), this);
            // Enter presses no button of the picker.
            button->setAutoDefault(false);
            const std::string_view name = design.name;
            connect(button, &QPushButton::clicked, this, [this, name] {
                if (name == "cmdOK")
                    picker_.cmdOK_Click();
                else
                    picker_.cmdCancel_Click();
            });
            control = button;
        }
        control->setObjectName(design.name);
        control->setGeometry(Place(design));
        focusOrder.emplace_back(design.tab, control);
    }
    std::sort(focusOrder.begin(), focusOrder.end());
    for (size_t i = 1; i < focusOrder.size(); ++i)
        setTabOrder(focusOrder[i - 1].second, focusOrder[i].second);
    focusOrder.front().second->setFocus();
}

void VobFilesWidget::AddItem(const std::string& name) {
    auto* item = new QListWidgetItem(QString::fromStdString(name), VobFilesList_);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
}

int VobFilesWidget::ItemCount() const {
    return VobFilesList_->count();
}

std::string VobFilesWidget::ItemText(int index) const {
    return VobFilesList_->item(index)->text().toStdString();
}

bool VobFilesWidget::Ticked(int index) const {
    return VobFilesList_->item(index)->checkState() == Qt::Checked;
}

void VobFilesWidget::Show() {
    show();
    raise();
    activateWindow();
}

void VobFilesWidget::Hide() {
    hide();
}

void VobFilesWidget::reject() {
    picker_.cmdCancel_Click();
}

} // namespace kestrova::ui
