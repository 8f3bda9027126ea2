/*
 * Holds the real window against a design table kept in a tab-separated file. DesignRows turns the
 * file into rows, and the fixture builds a fresh window on a scripted desktop for each test. One
 * test walks the rows and the window's controls in step and compares order, kind, caption,
 * container, place and size. The other follows Qt's focus chain once round and compares it with
 * the tab numbers. Both look controls up by object name, so the names in the file have to be the
 * object names.
 */
#include "ui/main_form.h"

#include "scripted_desktop.h"
#include "window_driver.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace kestrova::ui {
namespace {

using testing::CaptionOf;

// One row of the window's design as written down in golden/main_form_controls.tsv, apart from
// the table the window is built from, so that a slip in either shows.
struct Row {
    std::string name, kind, caption, container;
    // Places and sizes are in the design's units, 15 to a pixel. A row without numbers keeps these
    // defaults.
    int left = 0, top = 0, width = 0, height = 0, tab = -1;
};

std::vector<Row> DesignRows() {
    // A file that cannot be opened gives no rows, which the count of 64 in the first test then
    // catches.
    std::ifstream in(KESTROVA_UI_GOLDEN_DIR "/main_form_controls.tsv");
    std::vector<Row> rows;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string> cells;
        std::stringstream cellStream(line);
        for (std::string cell; std::getline(cellStream, cell, '\t');)
            cells.push_back(cell);
        // Cells missing at the end of a line become empty strings, so that the indexes up to 8 are
        // valid.
        cells.resize(9);
        Row row{cells[0], cells[1], cells[2], cells[3]};
        // The left cell decides for all five numbers: if it is filled the other four must be too,
        // since std::stoi throws on an empty string.
        if (!cells[4].empty()) {
            row.left = std::stoi(cells[4]);
            row.top = std::stoi(cells[5]);
            row.width = std::stoi(cells[6]);
            row.height = std::stoi(cells[7]);
            row.tab = std::stoi(cells[8]);
        }
        rows.push_back(row);
    }
    return rows;
}

// Whether control is of the kind the design names.
bool IsOfKind(QWidget& control, const std::string& kind) {
    const auto* label = qobject_cast<QLabel*>(&control);
    const auto* box = qobject_cast<QLineEdit*>(&control);
    const auto* button = qobject_cast<QPushButton*>(&control);
    // The whole map is worked out for any control before the lookup, so the entries test their
    // pointer before they use it. The mask removes the vertical part of the alignment, which the
    // design does not name.
    const std::map<std::string, bool> kinds = {
        {"frame", qobject_cast<QGroupBox*>(&control) != nullptr},
        {"label", label && (label->alignment() & Qt::AlignHorizontal_Mask) == Qt::AlignLeft},
        {"label, centred",
         label && (label->alignment() & Qt::AlignHorizontal_Mask) == Qt::AlignHCenter},
        {"text box", box && (box->alignment() & Qt::AlignHorizontal_Mask) == Qt::AlignLeft},
        {"text box, right-aligned",
         box && (box->alignment() & Qt::AlignHorizontal_Mask) == Qt::AlignRight},
        {"check box", qobject_cast<QCheckBox*>(&control) != nullptr},
        {"option button", qobject_cast<QRadioButton*>(&control) != nullptr},
        {"button", button && button->icon().isNull() && !button->text().isEmpty()},
        {"picture button", button && !button->icon().isNull() && button->text().isEmpty()},
    };
    // A kind that is not in the map counts as a mismatch, so a misspelt one in the file fails the
    // test.
    const auto found = kinds.find(kind);
    return found != kinds.end() && found->second;
}

class MainFormDesignTest : public ::testing::Test {
protected:
    // Declared before form, which is built from its services and has to be destroyed first.
    testing::ScriptedDesktop desktop;
    MainForm form{desktop.Services()};
    const std::vector<Row> rows = DesignRows();
};

TEST_F(MainFormDesignTest, EveryControlStandsAsDesigned) {
    // The two counts are asserted because the loop indexes both lists with the same i.
    ASSERT_EQ(rows.size(), 64u);
    const std::vector<ControlInfo> controls = form.Controls();
    ASSERT_EQ(controls.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(row.name);
        EXPECT_EQ(controls[i].name, row.name) << "the window's order";
        auto* control = form.findChild<QWidget*>(QString::fromStdString(row.name));
        // The file dialog has a row and a place in Controls(), but no widget to find.
        if (row.kind == "file-dialog component") {
            EXPECT_EQ(control, nullptr);
            continue;
        }
        ASSERT_NE(control, nullptr);
        EXPECT_TRUE(IsOfKind(*control, row.kind)) << row.kind;
        EXPECT_EQ(CaptionOf(*control).toStdString(), row.caption);
        EXPECT_EQ(control->parentWidget()->objectName().toStdString(),
                  row.container == "window" ? "MainForm" : row.container);
        // Both places are relative to the container. The division drops any remainder: a left of
        // 240 or of 250 gives 16.
        EXPECT_EQ(control->pos(), QPoint(row.left / 15, row.top / 15));
        EXPECT_EQ(control->height(), row.height / 15);
        // Only a caption too wide for its box in the desktop's font widens it.
        if (row.kind == "check box" || row.kind == "option button")
            EXPECT_GE(control->width(), row.width / 15);
        else
            EXPECT_EQ(control->width(), row.width / 15);
    }
}

TEST_F(MainFormDesignTest, TheKeyboardGoesRoundInTheDesignedTabOrder) {
    std::map<const QWidget*, int> tabs;
    std::vector<int> focusable;
    // Controls that are not found or do not take focus by Tab are left out of both the map and the
    // expected order.
    for (const Row& row : rows)
        if (auto* control = form.findChild<QWidget*>(QString::fromStdString(row.name));
            control && (control->focusPolicy() & Qt::TabFocus)) {
            tabs[control] = row.tab;
            focusable.push_back(row.tab);
        }
    std::sort(focusable.begin(), focusable.end());

    std::vector<int> visited;
    QWidget* start = form.findChild<QWidget*>("cmdStart");
    QWidget* widget = start;
    // The focus chain is a ring, so the walk ends when it is back at its start. It also passes
    // widgets that have no tab number here, and those are skipped.
    do {
        if (tabs.count(widget))
            visited.push_back(tabs[widget]);
        widget = widget->nextInFocusChain();
    } while (widget != start);
    EXPECT_EQ(visited, focusable);
    EXPECT_EQ(visited.front(), 0);
}

} // namespace
} // namespace kestrova::ui
