#include "pipeline/tool_view.h"

#include "platform/file_system.h"
#include "platform/wine.h"

namespace kestrova {

ToolView ViewFor(const std::string& program, const std::vector<std::string>& paths,
                 const std::function<void(int32_t)>& pause) {
    if (!platform::RunsUnderWine(program))
        return {platform::NativePathStyle(), paths, std::nullopt};
    std::vector<std::string> asked;
    for (const std::string& path : paths)
        if (!path.empty())
            asked.push_back(path);
    const platform::WineView wine = platform::AskWine(program, asked, pause);
    ToolView view{PathStyle::Windows, {}, wine.codePage};
    auto name = wine.names.begin();
    for (const std::string& path : paths)
        view.paths.push_back(path.empty() ? path : *name++);
    return view;
}

std::string TextFor(const ToolView& view, std::string_view text) {
    return view.codePage ? platform::InCodePage(text, *view.codePage) : std::string(text);
}

} // namespace kestrova
