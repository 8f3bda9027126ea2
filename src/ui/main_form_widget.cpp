// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/main_form_widget.h"

#include "form/check_states.h"
#include "form/design_layout.h"
#include "form/event_boundary.h"
#include "form/focus_order.h"
#include "form/main_form_design.h"
#include "support/module_names.h"
#include "ui/background.h"
#include "ui/character_input.h"
#include "ui/check_report_box.h"
#include "ui/design_widgets.h"
#include "ui/end_countdown_widget.h"
#include "ui/frame_style.h"
#include "ui/launcher_entry.h"
#include "ui/pictures.h"
#include "ui/preview_widget.h"
#include "ui/vob_files_widget.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <limits>
#include <stdexcept>
#include <utility>

namespace kestrova::ui {
namespace {

using form::ControlDesign;
using form::Design;
using form::Pixels;

} // namespace

MainFormWidget::MainFormWidget(form::MainFormServices services) {
    setObjectName(kMainFormModule);
    setWindowTitle(form::kMainFormCaption);
    setWindowIcon(ApplicationIcon());
    setFont(DesignFont());
    resize(Pixels(form::kMainFormWidth), Pixels(form::kMainFormHeight));
    CreateControls();
    form_ = std::make_unique<form::MainForm>(*this, std::move(services));
    ConnectEvents();
}

MainFormWidget::~MainFormWidget() = default;

void MainFormWidget::CreateControls() {
    // Owned by the window; a frame whose style goes away falls back to the desktop's.
    auto* frameStyle = new FrameStyle;
    frameStyle->setParent(this);
    for (const ControlDesign& design : form::MainFormDesign()) {
        QWidget* container =
            design.container ? &Control(form::MainFormPosition(design.container)) : this;
        QWidget* control = CreateWidget(design, container, frameStyle);
        controls_.push_back(control);
        if (control == nullptr)
            continue;
        const int position = static_cast<int>(controls_.size()) - 1;
        control->setObjectName(design.name);
        control->setGeometry(Pixels(design.left), Pixels(design.top),
                             Pixels(form::ControlWidth(form::MainFormDesign(), position)),
                             Pixels(design.height));
        // A caption that the desktop's font makes wider than designed is given the room
        // there is before the next control of its row.
        if (design.kind == Design::CheckBox || design.kind == Design::OptionButton) {
            const int room = form::RowRoom(form::MainFormDesign(), position);
            control->resize(std::min(std::max(control->width(), control->sizeHint().width()),
                                     room == std::numeric_limits<int>::max() ? room : Pixels(room)),
                            control->height());
        }
    }
    for (int position = 0; position < static_cast<int>(controls_.size()); ++position)
        if (auto* label = qobject_cast<QLabel*>(controls_[static_cast<size_t>(position)]))
            if (const int target = form::AccessKeyTarget(form::MainFormDesign(), position);
                target >= 0)
                label->setBuddy(&Control(target));
    const std::vector<int> focusOrder = form::FocusOrder(form::MainFormDesign());
    for (size_t i = 1; i < focusOrder.size(); ++i)
        setTabOrder(&Control(focusOrder[i - 1]), &Control(focusOrder[i]));
    Control(focusOrder.front()).setFocus();
}

void MainFormWidget::ConnectEvents() {
    for (int position = 0; position < static_cast<int>(controls_.size()); ++position) {
        QWidget* control = controls_[static_cast<size_t>(position)];
        if (auto* button = qobject_cast<QPushButton*>(control)) {
            connect(button, &QPushButton::clicked, this,
                    [this, position] { form::AtEventBoundary([&] { form_->Click(position); }); });
            button->installEventFilter(this);
        } else if (auto* option = qobject_cast<QRadioButton*>(control))
            // A click, the space bar or an arrow key; never a change made by code.
            connect(option, &QRadioButton::clicked, this, [this, position] {
                form::AtEventBoundary([&] { form_->OptionChosen(position); });
            });
        else if (auto* box = qobject_cast<QLineEdit*>(control)) {
            box->installEventFilter(this);
            // Typing, pasting, deleting; never a text set by code.
            connect(box, &QLineEdit::textEdited, this, [this, position] {
                form::AtEventBoundary([&] { form_->TextEdited(position); });
            });
        }
    }
}

QWidget& MainFormWidget::Control(int position) const {
    QWidget* control = controls_.at(static_cast<size_t>(position));
    if (control == nullptr)
        throw std::invalid_argument("the file dialog is no widget");
    return *control;
}

std::string MainFormWidget::Text(int control) const {
    return As<QLineEdit>(Control(control)).text().toStdString();
}

void MainFormWidget::SetText(int control, const std::string& text) {
    if (auto* label = qobject_cast<QLabel*>(&Control(control)))
        label->setText(QString::fromStdString(text));
    else
        As<QLineEdit>(Control(control)).setText(QString::fromStdString(text));
}

CheckValue MainFormWidget::CheckState(int control) const {
    return form::CheckValueOf(kQtCheckStates, As<QCheckBox>(Control(control)).checkState());
}

void MainFormWidget::SetCheckState(int control, CheckValue state) {
    As<QCheckBox>(Control(control)).setCheckState(form::ToolkitCheckState(kQtCheckStates, state));
}

bool MainFormWidget::IsSelected(int control) const {
    return As<QRadioButton>(Control(control)).isChecked();
}

void MainFormWidget::SetSelected(int control, bool selected) {
    auto& option = As<QRadioButton>(Control(control));
    if (selected || !option.isChecked()) {
        option.setChecked(selected);
        return;
    }
    // A group may be left without a selection, which Qt refuses to exclusive buttons. (Ticking
    // one clears the rest of its group in Qt, as the form has done already.)
    option.setAutoExclusive(false);
    option.setChecked(false);
    option.setAutoExclusive(true);
}

void MainFormWidget::SetToolTip(int control, const std::string& text) {
    Control(control).setToolTip(QString::fromStdString(text));
}

void MainFormWidget::SetBackground(int control, form::Background background) {
    if (background == form::Background::Attention)
        ShowAttentionColour(Control(control));
    else
        ShowNormalBackground(Control(control));
}

void MainFormWidget::SetCaption(const std::string& caption) {
    setWindowTitle(QString::fromStdString(caption));
}

void MainFormWidget::SetTaskbarProgress(const form::TaskbarProgress& progress) {
    ShowLauncherProgress(QDBusConnection::sessionBus(), progress);
}

form::WindowHandle MainFormWidget::Handle() const {
    return static_cast<form::WindowHandle>(winId());
}

bool MainFormWidget::ShowCheckReport(const form::CheckReport& report) {
    return ShowCheckReportBox(*this, report);
}

bool MainFormWidget::ConfirmStop(const std::string& question) {
    QMessageBox box(QMessageBox::Question, form::kMainFormCaption, QString::fromStdString(question),
                    QMessageBox::NoButton, this);
    box.setTextFormat(Qt::PlainText);
    QPushButton* stop = box.addButton(tr("Stop"), QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    box.exec();
    return box.clickedButton() == stop;
}

// A loop of its own that the first of the handles or the timer ends: events are handled the
// moment they come, and the thread sleeps in between, with no timer but the one for the time.
// Once the application is quitting (its last window closed while a tool runs) Qt starts no
// loop: the wait is then a plain one, so that the wait for the tool does not spin.
bool MainFormWidget::HandleEventsUntil(const std::vector<platform::WaitHandle>& handles,
                                       platform::WaitClock::time_point until) {
    // Those waiting first, also when a handle is ready already.
    QCoreApplication::processEvents();
    QEventLoop loop;
    std::vector<std::unique_ptr<QSocketNotifier>> notifiers;
    for (const platform::WaitHandle fd : handles) {
        notifiers.push_back(std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read));
        QObject::connect(notifiers.back().get(), &QSocketNotifier::activated, &loop,
                         &QEventLoop::quit);
    }
    bool timedOut = false;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        loop.quit();
    });
    timer.start(
        static_cast<int>(platform::MillisecondsUntil(until, std::numeric_limits<int>::max())));
    if (loop.exec() < 0)
        return platform::WaitUntil(handles, until);
    return !timedOut;
}

void MainFormWidget::Later(std::function<void()> action) {
    QTimer::singleShot(0, this, [action = std::move(action)] { form::AtEventBoundary(action); });
}

std::unique_ptr<form::VobFilesView> MainFormWidget::NewVobFilesView(form::VobFilesForm& picker) {
    return std::make_unique<VobFilesWidget>(picker);
}

std::unique_ptr<form::PreviewView> MainFormWidget::NewPreviewView(form::PreviewForm& preview) {
    return std::make_unique<PreviewWidget>(preview);
}

std::unique_ptr<form::EndCountdownView>
MainFormWidget::NewEndCountdownView(form::EndCountdown& countdown) {
    return std::make_unique<EndCountdownWidget>(countdown);
}

// A close that fails half-way keeps the window of a run that goes on.
void MainFormWidget::closeEvent(QCloseEvent* event) {
    bool closes = !form_->Running();
    form::AtEventBoundary([&] { closes = form_->CloseRequested(); });
    event->setAccepted(closes);
}

bool MainFormWidget::eventFilter(QObject* watched, QEvent* event) {
    const auto found = std::find(controls_.begin(), controls_.end(), watched);
    if (found == controls_.end())
        return QWidget::eventFilter(watched, event);
    const int position = static_cast<int>(found - controls_.begin());
    if (qobject_cast<QPushButton*>(*found) != nullptr) {
        const bool enter = event->type() == QEvent::KeyPress &&
                           (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return ||
                            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Enter);
        if (enter)
            form::AtEventBoundary([&] { form_->EnterPressed(position); });
        return enter;
    }
    // Characters come as key presses, or, composed with a dead key or an input method, as
    // committed text.
    const bool characterInput =
        (event->type() == QEvent::KeyPress &&
         DeliversCharacterCode(static_cast<QKeyEvent*>(event)->key(),
                               static_cast<QKeyEvent*>(event)->modifiers())) ||
        (event->type() == QEvent::InputMethod &&
         !static_cast<QInputMethodEvent*>(event)->commitString().isEmpty());
    if (characterInput)
        form::AtEventBoundary([&] { form_->CharacterInput(position); });
    return QWidget::eventFilter(watched, event);
}

} // namespace kestrova::ui
