// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/file_chooser.h"

#include "common/temp_folder.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <optional>
#include <string>

namespace kestrova::ui {
namespace {

using form::FileRequest;
using testing::TempFolder;
using testing::WriteBytes;

// Descriptions and patterns alternate, separated by bars: two entries, with the settings first.
constexpr const char* kSettings = "Kestrova settings (*.ini)|*.ini|All files (*.*)|*.*";

// Answers the dialogs that come up, in turn, as a person would, once each is shown.
void Answer(std::vector<std::function<bool(QWidget&)>> answers) {
    // The list is shared with the timer's lambda, which goes on using it after this function has
    // returned.
    auto pending = std::make_shared<std::vector<std::function<bool(QWidget&)>>>(std::move(answers));
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, pending] {
        QWidget* modal = QApplication::activeModalWidget();
        // No dialog yet, or one not shown yet: the next tick, 10 ms on, looks again.
        if (modal == nullptr || !modal->isVisible())
            return;
        // An answer that returns false met a dialog of another kind, and the timer ends. With no
        // answers left it ends at the next dialog it sees, which it leaves alone, so a later call
        // to Answer can deal with that one.
        if (pending->empty() || !pending->front()(*modal)) {
            timer->deleteLater();
            return;
        }
        pending->erase(pending->begin());
    });
    timer->start(10);
}

// Types name into the file dialog and confirms it.
std::function<bool(QWidget&)> Type(const QString& name) {
    return [name](QWidget& modal) {
        auto* dialog = qobject_cast<QFileDialog*>(&modal);
        if (dialog == nullptr)
            return false;
        // fileNameEdit is the object name of the input line in Qt's own file dialog.
        dialog->findChild<QLineEdit*>("fileNameEdit")->setText(name);
        // Queued, so that the timer's slot returns and drops this answer first. Called directly,
        // accept would wait in there for the question about replacing while this answer still
        // stood at the front.
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        return true;
    };
}

// Answers the question whether to replace the file.
std::function<bool(QWidget&)> Replace(bool yes) {
    return [yes](QWidget& modal) {
        auto* box = qobject_cast<QMessageBox*>(&modal);
        if (box == nullptr)
            return false;
        box->button(yes ? QMessageBox::Yes : QMessageBox::No)->click();
        return true;
    };
}

std::function<bool(QWidget&)> Cancel() {
    return [](QWidget& modal) {
        auto* dialog = qobject_cast<QFileDialog*>(&modal);
        if (dialog == nullptr)
            return false;
        QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
        return true;
    };
}

class FileChooserTest : public ::testing::Test {
protected:
    // This blocks until the dialog closes, so Answer has to be called before it. The result is
    // empty when the dialog is cancelled.
    std::optional<std::string> Save() {
        return ChooseFileWithQt({FileRequest::Save, kSettings, folder / "Film.ini"});
    }
    TempFolder folder;
};

TEST_F(FileChooserTest, SavingAddsTheSettingsExtensionToANameWithoutOne) {
    Answer({Type("film settings")});
    EXPECT_EQ(Save(), folder / "film settings.ini");
    Answer({Type("film.cfg")});
    EXPECT_EQ(Save(), folder / "film.cfg") << "a name with an extension keeps it";
}

TEST_F(FileChooserTest, SavingAsksBeforeReplacingAFile) {
    // The name typed is "film" but the file is film.ini, so the extension must be added before the
    // dialog looks for an existing file.
    WriteBytes(folder / "film.ini", "");
    // After a No the file dialog is up again, which is why a third answer is needed to end it.
    Answer({Type("film"), Replace(false), Cancel()});
    EXPECT_EQ(Save(), std::nullopt) << "not replaced, then cancelled";
    Answer({Type("film"), Replace(true)});
    EXPECT_EQ(Save(), folder / "film.ini");
}

TEST_F(FileChooserTest, TheDialogOffersItsEntriesAndAllFiles) {
    QStringList filters;
    Answer({[&](QWidget& modal) {
        auto* dialog = qobject_cast<QFileDialog*>(&modal);
        if (dialog == nullptr)
            return false;
        filters = dialog->nameFilters();
        QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
        return true;
    }});
    EXPECT_EQ(Save(), std::nullopt);
    // The *.* of kSettings is expected as *, which as a wildcard also matches names without a dot.
    EXPECT_EQ(filters, QStringList({"Kestrova settings (*.ini)", "All files (*)"}));
}

} // namespace
} // namespace kestrova::ui
