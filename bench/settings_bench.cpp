// SPDX-License-Identifier: GPL-2.0-or-later
// Times a restore and a store of the main window's 30 keys in a settings file of 1 MB that
// holds many other sections, the window's own section last; then stores into a file of the
// window's keys alone, about 1 KB as a user's is, with every key changed and with one.

#include "settings/form_settings.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using kestrova::CheckValue;
using kestrova::ControlInfo;
using kestrova::ControlKind;

// A window of 18 text boxes, 4 check boxes and 8 option buttons.
class BenchWindow : public kestrova::FormWindow {
public:
    // Positions follow the order of adding: the text boxes take 0 to 17, the check boxes 18 to 21
    // and the option buttons 22 to 29, so position 0 is a text box, which the one-key store below
    // relies on.
    BenchWindow() {
        for (int i = 0; i < 18; ++i)
            Add(ControlKind::TextBox, "txtField" + std::to_string(i));
        for (int i = 0; i < 4; ++i)
            Add(ControlKind::CheckBox, "cckSwitch" + std::to_string(i));
        for (int i = 0; i < 8; ++i)
            Add(ControlKind::OptionButton, "optChoice" + std::to_string(i));
    }

    std::string Name() const override { return "MainForm"; }
    std::vector<ControlInfo> Controls() const override { return controls_; }
    std::string Text(int position) const override { return texts_[At(position)]; }
    void SetText(int position, const std::string& text) override { texts_[At(position)] = text; }
    CheckValue CheckState(int position) const override { return checks_[At(position)]; }
    void SetCheckState(int position, CheckValue state) override { checks_[At(position)] = state; }
    bool IsSelected(int position) const override { return selected_[At(position)]; }
    void SetSelected(int position, bool selected) override { selected_[At(position)] = selected; }

    // Gives every control a value that differs from the one of the previous round.
    void Change(int round) {
        // All three values are set whatever the control's kind, since the vectors run in parallel
        // and the getters look only at the position.
        for (size_t i = 0; i < controls_.size(); ++i) {
            texts_[i] =
                "/home/user/videos/title " + std::to_string(round) + "/" + std::to_string(i);
            // Goes round 0, 1, 2, so two rounds in a row never give the same state.
            checks_[i] = static_cast<CheckValue>(round % 3);
            // Neighbouring controls alternate, and each flips with the round: in round 1 control 0
            // is off and control 1 on, in round 2 the other way about.
            selected_[i] = (static_cast<size_t>(round) + i) % 2 == 0;
        }
    }

private:
    // Grows the four vectors together, so that one position finds a control's name and its values
    // in all of them.
    void Add(ControlKind kind, std::string name) {
        controls_.push_back({kind, std::move(name), std::nullopt});
        texts_.emplace_back();
        checks_.push_back(0);
        selected_.push_back(false);
    }
    // Takes no bounds check: position must lie between 0 and the number of controls less one.
    static size_t At(int position) { return static_cast<size_t>(position); }

    std::vector<ControlInfo> controls_;
    std::vector<std::string> texts_;
    std::vector<CheckValue> checks_;
    std::vector<bool> selected_;
};

std::string LargeSettingsText() {
    std::string text;
    // The size is tested before each section, so the text ends with a whole section and passes
    // 1,048,576 bytes by less than one section.
    for (int section = 0; text.size() < (1 << 20); ++section) {
        text += "[OtherWindow" + std::to_string(section) + "]\r\n";
        for (int key = 0; key < 12; ++key)
            text += "txtSomeField" + std::to_string(key) + "=C:\\Some\\Path\\" +
                    std::to_string(section) + "\\" + std::to_string(key) + "\r\n";
        text += "\r\n";
    }
    return text;
}

double Milliseconds(std::chrono::steady_clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

} // namespace

int main() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "kestrova-bench-XXXXXX").string();
    // mkdtemp writes the folder's real name over the X's in pattern itself, so pattern is usable
    // as a path only after this call.
    if (::mkdtemp(pattern.data()) == nullptr)
        return 1;
    const std::filesystem::path folder = pattern;
    const std::string file = (folder / "Kestrova.ini").string();
    {
        // The inner block closes the stream, which flushes it, before the window is stored into
        // the same file. Binary mode keeps the \r\n line ends as written.
        std::ofstream out(file, std::ios::binary);
        out << LargeSettingsText();
    }

    BenchWindow window;
    // Round 0 is stored untimed, so that the restore of round 1 finds the window's keys in the
    // file.
    window.Change(0);
    kestrova::IniFile::SaveFormSettings(window, file);
    std::printf("settings file: %ju bytes\n",
                static_cast<uintmax_t>(std::filesystem::file_size(file)));

    std::vector<double> totals;
    for (int round = 1; round <= 9; ++round) {
        const auto start = std::chrono::steady_clock::now();
        kestrova::IniFile::LoadFormSettings(window, file);
        const auto restored = std::chrono::steady_clock::now();
        // Without new values the store would write back what was just restored. The filling falls
        // into the store's time, which is counted from restored.
        window.Change(round);
        kestrova::IniFile::SaveFormSettings(window, file);
        const auto stored = std::chrono::steady_clock::now();
        std::printf("round %d: restore %.2f ms, store %.2f ms, together %.2f ms\n", round,
                    Milliseconds(restored - start), Milliseconds(stored - restored),
                    Milliseconds(stored - start));
        totals.push_back(Milliseconds(stored - start));
    }
    std::sort(totals.begin(), totals.end());
    // Of the nine sorted totals this is index 4, the fifth, with four on each side.
    std::printf("median of restore and store together: %.2f ms\n", totals[totals.size() / 2]);

    const std::string own = (folder / "Own.ini").string();
    // Makes the file with the values of round 9 first, so that each timed store below meets an
    // existing file with all the keys.
    kestrova::IniFile::SaveFormSettings(window, own);
    std::printf("own settings file: %ju bytes\n",
                static_cast<uintmax_t>(std::filesystem::file_size(own)));
    // Takes its own copy, so sorting leaves the caller's vector in order. With the 20 times of
    // each series it picks index 10, the upper of the two middle ones.
    const auto median = [](std::vector<double> times) {
        std::sort(times.begin(), times.end());
        return times[times.size() / 2];
    };
    std::vector<double> everyKey;
    std::vector<double> oneKey;
    // Counts on from the rounds above, so that even the first change, round 10, differs from the
    // stored round 9.
    for (int round = 10; round < 30; ++round) {
        window.Change(round);
        auto start = std::chrono::steady_clock::now();
        kestrova::IniFile::SaveFormSettings(window, own);
        everyKey.push_back(Milliseconds(std::chrono::steady_clock::now() - start));
        // The store just before wrote "/home/user/videos/title 10/0" for this box in round 10, so
        // "title 10" is the only difference between the window and the file.
        window.SetText(0, "title " + std::to_string(round));
        start = std::chrono::steady_clock::now();
        kestrova::IniFile::SaveFormSettings(window, own);
        oneKey.push_back(Milliseconds(std::chrono::steady_clock::now() - start));
    }
    std::printf("median store into the own file: every key changed %.2f ms, one key %.2f ms\n",
                median(everyKey), median(oneKey));
    std::filesystem::remove_all(folder);
}
