// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/preview_widget.h"

#include "common/temp_folder.h"
#include "form/main_form_design.h"
#include "video/test_titles.h"
#include "window_driver.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include <stdexcept>

namespace kestrova::ui {
namespace {

using ::testing::ElementsAre;
using testing::TempFolder;
using testing::WriteBytes;
using video::testing::LetterboxedTitle;

// The main window with a VOB folder of a letterboxed title, and its preview opened with
// Alt+W as a person would.
class PreviewWidgetTest : public ::testing::Test, public testing::WindowDriver {
protected:
    // The folder and both aspect numbers are filled in before Alt+W, so the preview opens on a
    // complete set of values. The ratio of 1 to 1 is also what gives the aspect error that a later
    // test expects.
    PreviewWidgetTest() {
        // 5 MB, most of it audio: a slider of 9 positions.
        WriteBytes(dvd / "VTS_01_1.VOB", LetterboxedTitle(60, 352, 288, 40));
        SetText("txtVOBFolder", dvd.Path().string());
        SetText("txtARInput", "1");
        SetText("txtAROutput", "1");
        KeysTo(window, Qt::Key_W, Qt::AltModifier);
        // A button's access key clicks it a moment later, as its press shows.
        EXPECT_TRUE(QTest::qWaitFor(
            [this] { return mainForm.OpenPreviewForm() && mainForm.OpenPreviewForm()->Shown(); }));
    }

    // A key to a window that is the active one, as the user's keys are.
    static void KeysTo(QWidget& target, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        // Qt gives a shortcut such as Alt+D only to the active window. The tests send keys to both
        // the main window and the preview, so the window that holds the target is made active
        // before each key.
        QApplication::setActiveWindow(target.window());
        QTest::keyClick(&target, key, modifiers);
    }

    // Lets the window handle its events, the preview's idle work among them, until none is
    // left.
    static void Settle() {
        // Pumps events for 200 ms in turns limited to 20 ms. A turn ends early when nothing is
        // waiting, but the loop goes on, so work queued a little later is handled too. Tests that
        // know which text to expect use qWaitFor instead.
        QElapsedTimer elapsed;
        elapsed.start();
        while (elapsed.elapsed() < 200)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    // Searches the top-level windows on each call, because a preview that was closed and opened
    // again may be another object. A hidden one does not count, so this throws after a close,
    // which the last test relies on.
    PreviewWidget& Preview() {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* preview = dynamic_cast<PreviewWidget*>(top); preview && preview->isVisible())
                return *preview;
        throw std::runtime_error("no preview is shown");
    }
    // findChild gives null for an unknown name and also for a control of another type than W. The
    // exception ends the test with the name in its message.
    template <class W = QWidget> W& InPreview(const char* name) {
        W* found = Preview().findChild<W*>(name);
        if (found == nullptr)
            throw std::runtime_error(std::string("no control ") + name);
        return *found;
    }
    QSlider& Slider() { return InPreview<QSlider>("sldPosition"); }
    std::string Line(const char* label) { return InPreview<QLabel>(label).text().toStdString(); }

    TempFolder dvd;
};

TEST_F(PreviewWidgetTest, IsAFixedWindowOfItsOwnMadeFromTheDesign) {
    PreviewWidget& preview = Preview();
    EXPECT_EQ(preview.windowTitle(), "Preview");
    // Without a parent the preview is a window of its own, so closing the main window does not
    // take it along by Qt's rules of ownership.
    EXPECT_EQ(preview.parent(), nullptr);
    EXPECT_TRUE(window.isEnabled()) << "the preview leaves the main window usable";
    EXPECT_EQ(preview.size(), QSize(660, 529));
    // Equal smallest and largest sizes are what keep the user from resizing the window.
    EXPECT_EQ(preview.minimumSize(), preview.maximumSize());
    // The margins are 8 on both sides: 8 + 644 + 8 makes the window's width of 660. The picture
    // ends at 368, which leaves 6 above the slider at 374.
    EXPECT_EQ(InPreview("picPicture").geometry(), QRect(8, 8, 644, 360));
    EXPECT_EQ(Slider().geometry(), QRect(8, 374, 644, 30));
    EXPECT_EQ(Slider().orientation(), Qt::Horizontal);
    EXPECT_EQ(InPreview<QPushButton>("cmdDetect").text(), "&Detect borders");
    EXPECT_EQ(InPreview<QPushButton>("cmdAspect").text(), "&Aspect from the stream");
    EXPECT_EQ(Find<QPushButton>("cmdPreview").text(), "Previe&w ...");
    EXPECT_EQ(preview.focusWidget(), &Slider());
    std::vector<QString> tabOrder;
    // Follows the focus chain from the slider and skips widgets that Tab does not reach. The chain
    // is a ring, so if fewer than three took the Tab key, names would repeat and the comparison
    // would fail.
    for (QWidget* widget = &Slider(); tabOrder.size() < 3; widget = widget->nextInFocusChain())
        if (widget->focusPolicy() & Qt::TabFocus)
            tabOrder.push_back(widget->objectName());
    EXPECT_THAT(tabOrder, ElementsAre("sldPosition", "cmdDetect", "cmdAspect"));
}

TEST_F(PreviewWidgetTest, ShowsThePictureWithTheCropShadedAndItsLines) {
    const QPixmap shown = InPreview<QLabel>("picPicture").pixmap();
    // The pixel compared below, at (4, 180), needs a picture of this size. It lies halfway down,
    // away from the title's black bars, which could hardly get darker.
    ASSERT_EQ(shown.size(), QSize(644, 360));
    EXPECT_EQ(Line("lblPosition"), "Frame 0, 0:00:00");
    // The error follows from square pixels: 352 / 288 is 1.222, the stream's 16:9 is 1.778, and
    // 1.222 / 1.778 is 0.6875, which is 31.3 % too narrow.
    EXPECT_EQ(Line("lblOutput"),
              "352 × 288, 16:9, 25 fps → 352 × 288 after crop and resize (aspect error −31.3 %)");
    EXPECT_TRUE(InPreview<QPushButton>("cmdDetect").isEnabled());

    // Typing a margin redraws the picture with it: the left edge goes dark.
    const QRgb before = shown.toImage().pixel(4, 180);
    Box("txtLeft").setFocus();
    KeysTo(Box("txtLeft"), Qt::Key_9);
    KeysTo(Box("txtLeft"), Qt::Key_0);
    Settle();
    const QRgb after = InPreview<QLabel>("picPicture").pixmap().toImage().pixel(4, 180);
    EXPECT_NE(after, before);
    EXPECT_LT(qGray(after), qGray(before));
    // The keys 9 and 0 make a left margin of 90, and 352 − 90 leaves 262 columns. The rows stay at
    // 288.
    EXPECT_TRUE(Line("lblOutput").starts_with("352 × 288, 16:9, 25 fps → 262 × 288 "));
}

TEST_F(PreviewWidgetTest, AltDDetectsAndAltAWritesTheAspect) {
    KeysTo(Preview(), Qt::Key_D, Qt::AltModifier);
    // Detection may go on after the key returns, so the status line is awaited before the main
    // window's boxes are read.
    EXPECT_TRUE(QTest::qWaitFor([this] { return Line("lblStatus").starts_with("Borders"); }));
    EXPECT_EQ(Text("txtTop"), "36");
    EXPECT_EQ(Text("txtBottom"), "36");
    EXPECT_EQ(Text("txtLeft"), "0");
    EXPECT_EQ(Line("lblStatus"),
              "Borders left 0, top 36, right 0, bottom 36 from 10 of 10 samples kept.");
    KeysTo(Preview(), Qt::Key_A, Qt::AltModifier);
    Settle();
    // This is the shape of one pixel, not of the picture: 16/9 divided by 352/288 is 1.4545, or
    // 16/11. Cropping 36 rows above and below does not change it.
    EXPECT_EQ(Text("txtARInput"), "16");
    EXPECT_EQ(Text("txtAROutput"), "11");
}

// The keys move the slider as the preview says, the same as in the Win32 window; a move of
// the mouse is the toolkit's own.
TEST_F(PreviewWidgetTest, TheSlidersKeysAndTheMouse) {
    QSlider& slider = Slider();
    const int last = slider.maximum();
    // A page is a share of all positions, last + 1 of them, and never less than one.
    const int page = std::max(1, (last + 1) / form::kPreviewPagesPerTitle);
    // Page Down must not run into the end, or its step could not be told from a clamp. With nine
    // positions last is 8, so page may be 2 at most.
    ASSERT_GT(last, 2 * page + 2);
    struct Press {
        Qt::Key key;
        int position;
    };
    // The presses build on each other: the second Left comes at 0 and must stay there, and Page Up
    // returns from page to 0. Down and Page Down go forward here, while a plain QSlider goes back
    // on them.
    const Press presses[] = {
        {Qt::Key_Right, 1},  {Qt::Key_Down, 2},   {Qt::Key_Up, 1},
        {Qt::Key_Left, 0},   {Qt::Key_Left, 0},   {Qt::Key_PageDown, page},
        {Qt::Key_PageUp, 0}, {Qt::Key_End, last}, {Qt::Key_Home, 0},
    };
    for (const Press& press : presses) {
        KeysTo(slider, press.key);
        EXPECT_EQ(slider.value(), press.position) << QTest::toString(press.key);
    }
    KeysTo(slider, Qt::Key_End);
    // The line has to leave frame 0 first, or the wait after the move back would be met at once by
    // the old text.
    EXPECT_TRUE(QTest::qWaitFor([this] { return Line("lblPosition") != "Frame 0, 0:00:00"; }));
    slider.triggerAction(QAbstractSlider::SliderToMinimum);
    EXPECT_TRUE(QTest::qWaitFor([this] { return Line("lblPosition") == "Frame 0, 0:00:00"; }));
}

TEST_F(PreviewWidgetTest, EscapeTheCloseBoxAndTheMainWindowCloseIt) {
    KeysTo(Preview(), Qt::Key_Escape);
    // Nothing is settled before this check, so the key itself must have closed the preview and
    // cleared the form's pointer to it.
    EXPECT_EQ(mainForm.OpenPreviewForm(), nullptr);
    EXPECT_THROW(Preview(), std::runtime_error);

    Click("cmdPreview");
    Settle();
    Preview().close();
    EXPECT_EQ(mainForm.OpenPreviewForm(), nullptr);
    EXPECT_THROW(Preview(), std::runtime_error);

    Click("cmdPreview");
    Settle();
    window.close();
    EXPECT_EQ(mainForm.OpenPreviewForm(), nullptr);
    EXPECT_THROW(Preview(), std::runtime_error);
}

} // namespace
} // namespace kestrova::ui
