// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "form/main_form.h"
#include "settings/form_settings.h"

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kestrova::testing {

// The world around a form under test: dialogs answered from scripts, end actions and
// settings commands recorded. The settings go to the file named here, never to the default
// file beside the test program.
class ScriptedServices {
public:
    std::deque<std::string> folderAnswers;              // "" cancels
    std::deque<std::optional<std::string>> fileAnswers; // nothing cancels
    std::vector<std::string> foldersAsked;              // the initial folder of each
    std::vector<form::WindowHandle> folderOwners;       // the owner of each
    std::vector<form::FileRequest> filesAsked;
    std::vector<EndAction> endActions;
    std::string settingsFile;                    // empty: restore and store nothing
    std::function<void()> onUnload;              // runs as the window stores
    std::chrono::steady_clock::time_point now{}; // the clock, moved on by the test
    // When not 0, the clock runs on by itself instead, that many times faster than real time.
    int clockSpeed = 0;
    std::vector<std::string> awakeAsked; // why, each time the machine was kept awake
    int awakeHeld = 0;                   // of those, the ones still kept

    form::MainFormServices Services() {
        started_ = std::chrono::steady_clock::now();
        return {
            [this](FormWindow& window) {
                if (!settingsFile.empty())
                    IniFile::LoadFormSettings(window, settingsFile);
            },
            [this](FormWindow& window) {
                if (onUnload)
                    onUnload();
                if (!settingsFile.empty())
                    IniFile::SaveFormSettings(window, settingsFile);
            },
            [this](const std::string& initialFolder, form::WindowHandle owner, const std::string&) {
                foldersAsked.push_back(initialFolder);
                folderOwners.push_back(owner);
                if (folderAnswers.empty()) {
                    ADD_FAILURE() << "the folder dialog has no answer";
                    return std::string();
                }
                std::string answer = folderAnswers.front();
                folderAnswers.pop_front();
                return answer;
            },
            [this](const form::FileRequest& request) -> std::optional<std::string> {
                filesAsked.push_back(request);
                if (fileAnswers.empty()) {
                    ADD_FAILURE() << "the file dialog has no answer";
                    return std::nullopt;
                }
                std::optional<std::string> answer = fileAnswers.front();
                fileAnswers.pop_front();
                return answer;
            },
            [this](EndAction action) { endActions.push_back(action); },
            [this]() -> std::chrono::steady_clock::time_point {
                if (clockSpeed == 0)
                    return now;
                return now + (std::chrono::steady_clock::now() - started_) * clockSpeed;
            },
            [this](const std::string& why) {
                awakeAsked.push_back(why);
                ++awakeHeld;
                return std::shared_ptr<void>(nullptr, [this](void*) { --awakeHeld; });
            },
        };
    }

private:
    std::chrono::steady_clock::time_point started_;
};

} // namespace kestrova::testing
