// SPDX-License-Identifier: GPL-2.0-or-later
#include "pipeline/tool_view.h"

#include "platform/file_system.h"
#include "platform/wine.h"

namespace kestrova {

// Gives a program its paths and its files' text in the form it reads. For keeps Wine's answers in
// wineNames_ and codePage_ and builds each view from them; TextFor goes by the view's code page
// alone.
ToolView ToolViews::For(const std::string& program, const std::vector<std::string>& paths) {
    if (!platform::RunsUnderWine(program))
        return {platform::NativePathStyle(), paths, std::nullopt};
    std::vector<std::string> asked;
    for (const std::string& path : paths)
        if (!path.empty() && !wineNames_.contains(path))
            asked.push_back(path);
    // An unknown code page is reason enough to ask, even without new paths: TextFor would
    // otherwise leave the text unconverted.
    if (!asked.empty() || !codePage_) {
        platform::WineView wine = platform::AskWine(program, asked, pause_);
        for (size_t i = 0; i < asked.size(); ++i)
            wineNames_[asked[i]] = std::move(wine.names[i]);
        codePage_ = wine.codePage;
    }
    ToolView view{PathStyle::Windows, {}, codePage_};
    for (const std::string& path : paths)
        view.paths.push_back(path.empty() ? path : wineNames_.at(path));
    return view;
}

std::string TextFor(const ToolView& view, std::string_view text) {
    return view.codePage ? platform::InCodePage(text, *view.codePage) : std::string(text);
}

} // namespace kestrova
