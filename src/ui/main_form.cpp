/*
 * Builds the main window from its design table and uses the controls themselves as the store of a
 * conversion's values. A control's position in the design is also its index in controls_, and
 * lookups by name search the same table for that position. The settings walk reads and writes by
 * position, while Current() gathers the job by name for the conversion. Clicks, typed characters
 * and end options reach their handlers through member pointers bound once in the constructor.
 * Closing stops the run, then closes the picker, and only then calls Form_Unload.
 */
#include "ui/main_form.h"

#include "services/exec_cmd.h"
#include "ui/background.h"
#include "ui/character_input.h"
#include "ui/control_table.h"
#include "ui/frame_style.h"
#include "ui/pictures.h"
#include "ui/vob_files_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <utility>

namespace kestrova::ui {
namespace {

// A check box that code can grey (a settings file may hold 2) and a click only ticks or clears.
class CheckBox : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    // Setting a box to grey switches Qt to three states, and its own version of this method would
    // then let clicks pass through grey. Here a grey or clear box becomes ticked and a ticked one
    // clear.
    void nextCheckState() override {
        setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
};

QWidget* Create(const ControlDesign& design, QWidget* container, QStyle* frameStyle) {
    const QString caption = QString::fromUtf8(design.caption);
    switch (design.kind) {
    case Design::Frame: {
        auto* frame = new QGroupBox(caption, container);
        // setStyle takes no ownership, so one style object can serve all the frames;
        // CreateControls hands it to the window.
        frame->setStyle(frameStyle);
        return frame;
    }
    case Design::Label:
    case Design::CentredLabel: {
        auto* label = new QLabel(caption, container);
        label->setAlignment(Qt::AlignTop | (design.kind == Design::CentredLabel ? Qt::AlignHCenter
                                                                                : Qt::AlignLeft));
        return label;
    }
    case Design::TextBox:
    case Design::RightAlignedTextBox: {
        auto* box = new QLineEdit(container);
        // A long path must come back whole: no limit but the largest one Qt knows.
        box->setMaxLength(std::numeric_limits<int>::max());
        if (design.kind == Design::RightAlignedTextBox)
            box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return box;
    }
    case Design::CheckBox:
        return new CheckBox(caption, container);
    case Design::OptionButton: {
        // Option buttons with the same parent exclude each other, so the container given in the
        // design decides which options form a group.
        auto* option = new QRadioButton(caption, container);
        option->setChecked(design.selected);
        return option;
    }
    case Design::Button:
        return new QPushButton(caption, container);
    case Design::PictureButton: {
        auto* button = new QPushButton(container);
        button->setIcon(FolderPicture());
        button->setIconSize({16, 15});
        return button;
    }
    // A file dialog has no widget in the window; the null pointer returned for it still takes up a
    // place in controls_.
    case Design::FileDialog:
        break;
    }
    return nullptr;
}

// The design's places hold captions in a small font, about 10 pixels high; the desktop's
// family at that size keeps every caption inside its box and every frame's title clear of
// the controls below it.
QFont DesignFont() {
    QFont font = QApplication::font();
    // At 96 dots per inch, 7.5 points are 7.5 * 96 / 72 = 10 pixels.
    font.setPointSizeF(7.5);
    return font;
}

ControlKind KindOf(Design design) {
    switch (design) {
    case Design::TextBox:
    case Design::RightAlignedTextBox:
        return ControlKind::TextBox;
    case Design::CheckBox:
        return ControlKind::CheckBox;
    case Design::OptionButton:
        return ControlKind::OptionButton;
    default:
        return ControlKind::Other;
    }
}

// While a tool runs the window goes on handling its events: typing, the buttons, closing.
bool RunTool(const std::string& cmdline, int32_t timeout) {
    // Handlers of this window, closeEvent among them, can therefore run before this call returns.
    return ExecCmd(cmdline, timeout, [] { QCoreApplication::processEvents(); });
}

template <class W> W& As(QWidget* widget) {
    // The cast gives null for a null pointer as well, so asking for the file dialog's empty place
    // throws like asking for a wrong kind.
    auto* control = qobject_cast<W*>(widget);
    if (control == nullptr)
        throw std::invalid_argument("control of another kind");
    return *control;
}

} // namespace

// Members are initialised in the order the class declares them: services_ takes over the parameter
// first, and the two after it must read services_, since the parameter has been moved from.
MainForm::MainForm(MainFormServices services)
    : services_(std::move(services)), CommonDialog1_(services_.ChooseFile),
      conversion_(*this, ConversionServices{RunTool, services_.EndAction}) {
    setObjectName(kMainFormName);
    setWindowTitle(kMainFormCaption);
    setWindowIcon(ApplicationIcon());
    // Set before the controls are made, because CreateControls widens check boxes and options by a
    // size hint that depends on the inherited font.
    setFont(DesignFont());
    resize(Pixels(kMainFormWidth), Pixels(kMainFormHeight));
    // The handlers are looked up by control name, so the controls must exist first. It also means
    // that the options the design selects are set before anything is connected, and no handler
    // runs for them.
    CreateControls();
    ConnectHandlers();
}

MainForm::~MainForm() = default;

void MainForm::CreateControls() {
    // Owned by the window; a frame whose style goes away falls back to the desktop's.
    auto* frameStyle = new FrameStyle;
    frameStyle->setParent(this);
    std::vector<std::pair<int, QWidget*>> focusOrder;
    for (const ControlDesign& design : MainFormDesign()) {
        // The container is looked up among the controls made so far, so the design must list a
        // frame before its contents; otherwise at() throws. Places in the design are relative to
        // that container.
        QWidget* container = design.container ? Widget(design.container) : this;
        QWidget* control = Create(design, container, frameStyle);
        // The null pointer is stored too; skipping it would shift the position of each later
        // control away from its place in the design.
        controls_.push_back(control);
        if (control == nullptr)
            continue;
        control->setObjectName(design.name);
        control->setGeometry(Pixels(design.left), Pixels(design.top), Pixels(design.width),
                             Pixels(design.height));
        control->setToolTip(QString::fromUtf8(design.toolTip));
        // A caption that the desktop's font makes wider than designed is given the room.
        if (design.kind == Design::CheckBox || design.kind == Design::OptionButton)
            control->resize(std::max(control->width(), control->sizeHint().width()),
                            control->height());
        if (design.attention)
            ShowAttentionColour(*control);
        if (control->focusPolicy() != Qt::NoFocus)
            focusOrder.emplace_back(design.tab, control);
    }
    // Pairs compare by tab number first and by pointer only for equal numbers, which would leave
    // such controls in no dependable order.
    std::sort(focusOrder.begin(), focusOrder.end());
    // The links are made from first to last: tab numbers 3, 1, 2 are sorted to 1, 2, 3 and give
    // the links 1 to 2, then 2 to 3.
    for (size_t i = 1; i < focusOrder.size(); ++i)
        setTabOrder(focusOrder[i - 1].second, focusOrder[i].second);
    // Needs at least one control in the design that takes the focus.
    focusOrder.front().second->setFocus();
}

void MainForm::ConnectHandlers() {
    const std::pair<const char*, Handler> buttons[] = {
        {"cmdStart", &MainForm::cmdStart_Click},
        {"cmdLoad", &MainForm::cmdLoad_Click},
        {"cmdSave", &MainForm::cmdSave_Click},
        {"cmdBrowseVOBFolder", &MainForm::cmdBrowseVOBFolder_Click},
        {"cmdBrowseOutputFolder", &MainForm::cmdBrowseOutputFolder_Click},
        {"cmdBrowseVirtualDubConfiguration", &MainForm::cmdBrowseVirtualDubConfiguration_Click},
    };
    // The table is local and the loop's names only refer into it, so the lambda takes its own copy
    // of the member pointer. A name missing from the design throws here, while the window is being
    // built.
    for (const auto& [name, handler] : buttons)
        connect(&As<QPushButton>(Widget(name)), &QPushButton::clicked, this,
                [this, handler = handler] { (this->*handler)(); });

    const std::pair<const char*, Handler> boxes[] = {
        {"txtTitle", &MainForm::txtTitle_KeyPress},
        {"txtTop", &MainForm::txtTop_KeyPress},
        {"txtBottom", &MainForm::txtBottom_KeyPress},
        {"txtLeft", &MainForm::txtLeft_KeyPress},
        {"txtRight", &MainForm::txtRight_KeyPress},
        {"txtStartOffset", &MainForm::txtStartOffset_KeyPress},
        {"txtStopOffset", &MainForm::txtStopOffset_KeyPress},
    };
    // The filter only brings the events to eventFilter, which finds the handler in keyHandlers_ by
    // the box's address.
    for (const auto& [name, handler] : boxes) {
        QLineEdit& box = Box(name);
        box.installEventFilter(this);
        keyHandlers_.emplace_back(&box, handler);
    }

    const std::pair<const char*, Handler> endOptions[] = {
        {"OptionNothing", &MainForm::OptionNothing_Click},
        {"OptionSuspend", &MainForm::OptionSuspend_Click},
        {"OptionHibernate", &MainForm::OptionHibernate_Click},
    };
    for (const auto& [name, handler] : endOptions) {
        auto* option = &As<QRadioButton>(Widget(name));
        // Selected by a click, the keyboard or code.
        connect(option, &QRadioButton::toggled, this, [this, handler = handler](bool on) {
            if (on)
                (this->*handler)();
        });
        // A click on the option that is already selected changes nothing, yet it is the
        // user's choice all the same.
        connect(option, &QRadioButton::pressed, this,
                [this, option] { pressedSelected_ = option->isChecked() ? option : nullptr; });
        // Clicking a selected option sets the mark on press, causes no toggle, and runs the
        // handler here. Clicking another one clears the mark on press, runs the handler from
        // toggled, and finds no match here, so each click runs it once. The exchange clears the
        // mark after use.
        connect(option, &QRadioButton::clicked, this, [this, option, handler = handler] {
            if (std::exchange(pressedSelected_, nullptr) == option)
                (this->*handler)();
        });
    }
}

int MainForm::Position(const char* name) const {
    const auto design = MainFormDesign();
    const auto found = std::find_if(design.begin(), design.end(), [name](const auto& control) {
        // Wrapped in a view so that the characters are compared and not the addresses.
        return std::string_view(control.name) == name;
    });
    if (found == design.end())
        throw std::invalid_argument("no such control");
    return static_cast<int>(found - design.begin());
}

QWidget* MainForm::Widget(const char* name) const {
    // Gives nullptr for the file dialog's place, and throws for a position whose control has not
    // been created yet.
    return controls_.at(Position(name));
}

QLineEdit& MainForm::Box(const char* name) const {
    return As<QLineEdit>(Widget(name));
}

std::string MainForm::BoxText(const char* name) const {
    return Box(name).text().toStdString();
}

bool MainForm::OptionOn(const char* name) const {
    return As<QRadioButton>(Widget(name)).isChecked();
}

std::string MainForm::Name() const {
    return kMainFormName;
}

std::vector<ControlInfo> MainForm::Controls() const {
    std::vector<ControlInfo> controls;
    // Entries without a value are listed as well, as Other, so an index in this list is the
    // position that Text, CheckState and IsSelected expect.
    for (const ControlDesign& design : MainFormDesign())
        controls.push_back({KindOf(design.kind), design.name, std::nullopt});
    return controls;
}

std::string MainForm::Text(int position) const {
    // Throws for a position out of range or one that holds no text box, so callers must go by the
    // kind that Controls() reports.
    return As<QLineEdit>(controls_.at(position)).text().toStdString();
}

void MainForm::SetText(int position, const std::string& text) {
    As<QLineEdit>(controls_.at(position)).setText(QString::fromStdString(text));
}

CheckValue MainForm::CheckState(int position) const {
    switch (As<QCheckBox>(controls_.at(position)).checkState()) {
    case Qt::Checked:
        return 1;
    case Qt::PartiallyChecked:
        return 2;
    default:
        return 0;
    }
}

void MainForm::SetCheckState(int position, CheckValue state) {
    static constexpr Qt::CheckState kStates[] = {Qt::Unchecked, Qt::Checked, Qt::PartiallyChecked};
    // The state is the index into the table, so it must be 0, 1 or 2; these are the numbers
    // CheckState returns.
    As<QCheckBox>(controls_.at(position)).setCheckState(kStates[state]);
}

bool MainForm::IsSelected(int position) const {
    return As<QRadioButton>(controls_.at(position)).isChecked();
}

void MainForm::SetSelected(int position, bool selected) {
    auto& option = As<QRadioButton>(controls_.at(position));
    // Selecting an option lets Qt clear the others of its group, and clearing one that is off
    // changes nothing. Only clearing the selected option needs the steps below. Selecting an end
    // option this way also runs its handler, through toggled.
    if (selected || !option.isChecked()) {
        option.setChecked(selected);
        return;
    }
    // A group may be left without a selection, which Qt refuses to exclusive buttons.
    option.setAutoExclusive(false);
    option.setChecked(false);
    // Exclusiveness must come back, or a later selection would leave this option on beside the new
    // one.
    option.setAutoExclusive(true);
}

JobSettings MainForm::Current() const {
    JobSettings job;
    job.Title = BoxText("txtTitle");
    job.VOBFolder = BoxText("txtVOBFolder");
    // The selection of VOB files has no control of its own: it is held in the folder box's tool
    // tip, so whatever sets that tip changes the job.
    job.VOBSelection = Box("txtVOBFolder").toolTip().toStdString();
    job.OutputFolder = BoxText("txtOutputFolder");
    job.JavaPath = BoxText("txtJavaPath");
    job.ProjectXPath = BoxText("txtProjectXPath");
    job.DGIndexPath = BoxText("txtDGIndexPath");
    job.DGDecodePath = BoxText("txtDGDecodePath");
    job.MpaSourcePath = BoxText("txtmpasourcePath");
    job.VirtualDubFolder = BoxText("txtVirtualDubFolder");
    job.VirtualDubConfiguration = BoxText("txtVirtualDubConfiguration");
    job.StartOffset = BoxText("txtStartOffset");
    job.StopOffset = BoxText("txtStopOffset");
    job.CropLeft = BoxText("txtLeft");
    job.CropTop = BoxText("txtTop");
    job.CropRight = BoxText("txtRight");
    job.CropBottom = BoxText("txtBottom");
    job.ARInput = BoxText("txtARInput");
    job.AROutput = BoxText("txtAROutput");

    // The last audio option that is on gives the type; a settings file may leave none on.
    const std::pair<const char*, AudioType> audio[] = {
        {"optMPA", AudioType::MPA},     {"optAC3", AudioType::AC3}, {"optAC3_2", AudioType::AC3_2},
        {"optAC3_3", AudioType::AC3_3}, {"optWav", AudioType::Wav},
    };
    job.Audio = AudioType::NoAudio;
    // The loop does not stop at the first match: with optAC3 and optWav both on the result is Wav,
    // and with none on it stays NoAudio.
    for (const auto& [name, type] : audio)
        if (OptionOn(name))
            job.Audio = type;

    // Besides 0 and 1, CheckState can give 2 here, for a box that a settings file has greyed.
    job.Simulate = CheckState(Position("cckSimulate"));
    job.RunDemultiplexing = CheckState(Position("cckRunDemultiplexing"));
    job.RunReindexing = CheckState(Position("cckRunReindexing"));
    job.RunCompression = CheckState(Position("cckRunCompression"));

    // Nothing is also the answer when no end option is selected, a state SetSelected can produce.
    job.AtEnd = OptionOn("OptionSuspend")     ? EndAction::Suspend
                : OptionOn("OptionHibernate") ? EndAction::Hibernate
                                              : EndAction::Nothing;
    return job;
}

VobFilesForm* MainForm::OpenVobFilesForm() const {
    // A picker that has been closed may still exist as a hidden object; it counts as not open.
    return vobFilesForm_ && vobFilesForm_->isVisible() ? vobFilesForm_.get() : nullptr;
}

void MainForm::closeEvent(QCloseEvent* event) {
    // Closed while a tool runs: the run ends with that tool, and the program with the run,
    // rather than going on without a window to show its boxes in.
    conversion_.Stop();
    // The picker writes into this window, so it goes first, before the settings are stored.
    if (VobFilesForm* picker = OpenVobFilesForm())
        picker->close();
    Form_Unload();
    event->accept();
}

bool MainForm::eventFilter(QObject* watched, QEvent* event) {
    // Characters come as key presses, or, composed with a dead key or an input method, as
    // committed text.
    const bool characterInput =
        (event->type() == QEvent::KeyPress &&
         DeliversCharacterCode(static_cast<QKeyEvent*>(event)->key(),
                               static_cast<QKeyEvent*>(event)->modifiers())) ||
        (event->type() == QEvent::InputMethod &&
         !static_cast<QInputMethodEvent*>(event)->commitString().isEmpty());
    // The event's type is tested before each cast above, as the casts themselves check nothing. An
    // input method event without committed text is still being composed and does not count.
    if (characterInput) {
        const auto found =
            std::find_if(keyHandlers_.begin(), keyHandlers_.end(),
                         [watched](const auto& entry) { return entry.first == watched; });
        // The handler runs before the box has processed the event, so the box's text does not yet
        // contain the new character.
        if (found != keyHandlers_.end())
            (this->*found->second)();
    }
    // The base class returns false, which lets the event go on to the box.
    return QWidget::eventFilter(watched, event);
}

} // namespace kestrova::ui
