// SPDX-License-Identifier: GPL-2.0-or-later
#include "form/job_check.h"

#include "pipeline/job_preparation.h"
#include "pipeline/tool_checks.h"
#include "platform/file_system.h"
#include "platform/process.h"
#include "support/number_text.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace kestrova::form {
namespace {

using Found = std::optional<std::string>;

const std::string& ValueOf(const JobSettings& job, const JobTextField& field) {
    return job.*field.value;
}

// The text's characters, each as its UTF-8 sequence, every one once, in the order they first
// come; a byte that begins no sequence stands for itself.
std::vector<std::string> Characters(std::string_view text) {
    std::vector<std::string> characters;
    for (size_t at = 0; at < text.size();) {
        const auto lead = static_cast<uint8_t>(text[at]);
        const size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        std::string character(text.substr(at, length));
        at += character.size();
        if (std::find(characters.begin(), characters.end(), character) == characters.end())
            characters.push_back(std::move(character));
    }
    return characters;
}

// "a", "a and b", "a, b and c".
std::string Listed(const std::vector<std::string>& items) {
    std::string listed;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            listed += i + 1 == items.size() ? " and " : ", ";
        listed += items[i];
    }
    return listed;
}

std::string Quoted(const std::string& character) {
    return "'" + character + "'";
}

Found IsEmpty(const JobSettings& job, const JobTextField& field) {
    if (ValueOf(job, field).empty())
        return FieldLabel(field) + " is empty";
    return std::nullopt;
}

Found FolderThere(const JobSettings& job, const JobTextField& field) {
    const std::string& folder = ValueOf(job, field);
    if (folder.empty())
        return FieldLabel(field) + " is empty";
    if (platform::FileExists(folder))
        return FieldLabel(field) + " names a file";
    if (!platform::FolderExists(folder))
        return FieldLabel(field) + ": no such folder";
    return std::nullopt;
}

Found FileThere(const JobSettings& job, const JobTextField& field) {
    const std::string& file = ValueOf(job, field);
    if (file.empty())
        return FieldLabel(field) + " is empty";
    if (!platform::FileExists(file))
        return FieldLabel(field) + ": no such file";
    return std::nullopt;
}

// An empty name stands for no file at all, which the run takes as an empty one.
Found FileThereWhenNamed(const JobSettings& job, const JobTextField& field) {
    if (ValueOf(job, field).empty())
        return std::nullopt;
    return FileThere(job, field);
}

// A program may also be named without a folder, as the system finds it.
Found ProgramThere(const JobSettings& job, const JobTextField& field) {
    const std::string& program = ValueOf(job, field);
    if (program.empty())
        return FieldLabel(field) + " is empty";
    if (!platform::ProgramFound(program))
        return FieldLabel(field) + ": no such file";
    return std::nullopt;
}

// The compressor is started from the folder that receives its job list; a folder that is not
// there is told by the folder's own row.
Found VirtualDubThere(const JobSettings& job, const JobTextField& field) {
    const std::string& folder = ValueOf(job, field);
    if (!platform::FolderExists(folder))
        return std::nullopt;
    if (!platform::ProgramFound(NormalisedFolder(folder, platform::NativePathStyle()) +
                                "VirtualDub.exe"))
        return FieldLabel(field) + " holds no VirtualDub.exe";
    return std::nullopt;
}

// The title names the work folder and the AVI. A quote, which Windows allows in no name,
// is also told by the rule of the command lines where those take the title.
Found FileNameCharacters(const JobSettings& job, const JobTextField& field) {
    const std::string_view notInNames =
        platform::NativePathStyle() == PathStyle::Windows ? "\\/:*?\"<>|" : "/";
    std::vector<std::string> found;
    for (const std::string& character : Characters(ValueOf(job, field)))
        if (character.size() == 1 && notInNames.find(character[0]) != std::string_view::npos)
            found.push_back(Quoted(character));
    if (found.empty())
        return std::nullopt;
    return "The " + FieldLabel(field) + " holds " + Listed(found) +
           ", which a file name cannot hold";
}

// The work folder is made where the title's folder belongs, which a file must not take.
Found NoFileInTheWay(const JobSettings& job, const JobTextField& field) {
    const std::string& folder = ValueOf(job, field);
    if (job.Title.empty() || !platform::FolderExists(folder))
        return std::nullopt;
    if (platform::FileExists(
            LongWorkFolder(NormalisedFolder(folder, platform::NativePathStyle()), job.Title)))
        return FieldLabel(field) + " holds a file named like the " +
               FieldLabel(JobTextFieldOf("txtTitle"));
    return std::nullopt;
}

// The tools' arguments, and the strings of the script and the job list, stand in double
// quotes, which a value cannot hold without ending them.
Found QuoteFree(const JobSettings& job, const JobTextField& field) {
    if (ValueOf(job, field).find('"') == std::string::npos)
        return std::nullopt;
    return "The " + FieldLabel(field) + " holds '\"', which the tools' command lines cannot carry";
}

// The tools take their lines, and read the script and the job list, in the system's 8-bit
// text, which has no exact counterpart for some characters (on Windows those beyond its ANSI
// code page).
Found Carried(const JobSettings& job, const JobTextField& field) {
    std::vector<std::string> found;
    for (const std::string& character : Characters(ValueOf(job, field)))
        if (!platform::ToSystemText(character))
            found.push_back(character);
    if (found.empty())
        return std::nullopt;
    return "The " + FieldLabel(field) + " holds " +
           (found.size() == 1 ? "a character" : "characters") +
           " that the tools cannot receive: " + Listed(found);
}

// The picture's height is divided by the aspect ratio's input.
Found Divisor(const JobSettings& job, const JobTextField& field) {
    const std::string& value = ValueOf(job, field);
    if (value.empty())
        return FieldLabel(field) + " is empty";
    if (LeadingNumber(value) == 0)
        return FieldLabel(field) + " reads as 0, and the picture's height is divided by it";
    return std::nullopt;
}

Found VobFilesChosen(const JobSettings& job, const JobTextField& field) {
    if (!VOBFiles(job.VOBSelection).empty())
        return std::nullopt;
    return "No VOB files are chosen: choose them with the " + FieldLabel(field) +
           "'s browse button";
}

Found VobFilesThere(const JobSettings& job, const JobTextField& field) {
    const std::vector<std::string> files = VOBFiles(job.VOBSelection);
    if (files.empty())
        return std::nullopt;
    if (Found folder = FolderThere(job, field))
        return folder;
    const std::string folder = NormalisedFolder(ValueOf(job, field), platform::NativePathStyle());
    std::vector<std::string> missing;
    for (const std::string& name : files)
        if (!platform::FileExists(folder + name))
            missing.push_back(name);
    if (missing.empty())
        return std::nullopt;
    return FieldLabel(field) + (missing.size() == 1 ? ": no such file " : ": no such files ") +
           Listed(missing);
}

// What only a script for MP2 audio loads: the plug-in that reads it.
template <CheckRule rule> Found ForMp2Audio(const JobSettings& job, const JobTextField& field) {
    if (job.Audio != AudioType::MPA)
        return std::nullopt;
    return rule(job, field);
}

// A settings file may turn every audio option off, and the script then dubs an audio clip it
// never made: the frame server hands the compressor its error clip instead of the title.
Found AudioChosen(const JobSettings& job, const JobTextField&) {
    if (job.Audio != AudioType::NoAudio)
        return std::nullopt;
    return "No " + ShownCaption("Label1") + " is chosen: choose one of its options";
}

// The tools' own limits (tool_checks.h), each told for the field it names.
Found TakenByTheIndexer(const JobSettings& job, const JobTextField&) {
    return IndexerWorkFolderProblem(job.OutputFolder, job.Title, platform::NativePathStyle());
}

Found ProjectXSettingsCanBeMade(const JobSettings& job, const JobTextField&) {
    return ProjectXSettingsProblem(job.ProjectXPath, platform::NativePathStyle());
}

Found ConfigurationHasPlaceholders(const JobSettings& job, const JobTextField&) {
    return ConfigurationPlaceholderProblem(job.VirtualDubConfiguration);
}

constexpr unsigned kStages = kDemultiplexing | kIndexing | kCompression;
constexpr Severity kProblem = Severity::Problem;
constexpr Severity kWarning = Severity::Warning;

// Every run makes the work folder and writes the script, the job list and CommandLines.txt,
// which hold every path below; each stage needs its tool and that tool's inputs.
// clang-format off
constexpr CheckRow kRows[] = {
    {kEveryRun, kProblem, IsEmpty, "txtTitle"},
    {kEveryRun, kProblem, FileNameCharacters, "txtTitle"},
    {kDemultiplexing | kCompression, kProblem, QuoteFree, "txtTitle"},
    {kEveryRun, kProblem, Carried, "txtTitle"},
    {kDemultiplexing, kProblem, VobFilesChosen, "txtVOBFolder"},
    {kDemultiplexing, kProblem, VobFilesThere, "txtVOBFolder"},
    {kDemultiplexing, kProblem, QuoteFree, "txtVOBFolder"},
    {kEveryRun, kProblem, Carried, "txtVOBFolder"},
    {kEveryRun, kProblem, FolderThere, "txtOutputFolder"},
    {kEveryRun, kProblem, NoFileInTheWay, "txtOutputFolder"},
    {kIndexing, kProblem, TakenByTheIndexer, "txtOutputFolder"},
    {kDemultiplexing | kCompression, kProblem, QuoteFree, "txtOutputFolder"},
    {kEveryRun, kProblem, Carried, "txtOutputFolder"},
    {kDemultiplexing | kToolFile, kProblem, ProgramThere, "txtJavaPath"},
    {kDemultiplexing, kProblem, QuoteFree, "txtJavaPath"},
    {kEveryRun, kProblem, Carried, "txtJavaPath"},
    {kDemultiplexing | kToolFile, kProblem, FileThere, "txtProjectXPath"},
    {kDemultiplexing | kToolFile, kProblem, ProjectXSettingsCanBeMade, "txtProjectXPath"},
    {kDemultiplexing, kProblem, QuoteFree, "txtProjectXPath"},
    {kEveryRun, kProblem, Carried, "txtProjectXPath"},
    {kIndexing | kToolFile, kProblem, ProgramThere, "txtDGIndexPath"},
    {kIndexing, kProblem, QuoteFree, "txtDGIndexPath"},
    {kEveryRun, kProblem, Carried, "txtDGIndexPath"},
    {kCompression | kToolFile, kProblem, FileThere, "txtDGDecodePath"},
    {kCompression, kProblem, QuoteFree, "txtDGDecodePath"},
    {kEveryRun, kProblem, Carried, "txtDGDecodePath"},
    {kCompression | kToolFile, kProblem, ForMp2Audio<FileThere>, "txtmpasourcePath"},
    {kCompression, kProblem, ForMp2Audio<QuoteFree>, "txtmpasourcePath"},
    {kEveryRun, kProblem, ForMp2Audio<Carried>, "txtmpasourcePath"},
    // The audio options have no text box: their row stands with the box above them.
    {kCompression, kProblem, AudioChosen, "txtmpasourcePath"},
    {kEveryRun, kProblem, FolderThere, "txtVirtualDubFolder"},
    {kCompression | kToolFile, kProblem, VirtualDubThere, "txtVirtualDubFolder"},
    {kCompression, kProblem, QuoteFree, "txtVirtualDubFolder"},
    {kEveryRun, kProblem, Carried, "txtVirtualDubFolder"},
    {kEveryRun, kProblem, FileThereWhenNamed, "txtVirtualDubConfiguration"},
    {kEveryRun, kWarning, ConfigurationHasPlaceholders, "txtVirtualDubConfiguration"},
    {kEveryRun, kProblem, Carried, "txtTop"},
    {kEveryRun, kProblem, Carried, "txtLeft"},
    {kEveryRun, kProblem, Carried, "txtRight"},
    {kEveryRun, kProblem, Carried, "txtBottom"},
    {kEveryRun, kProblem, Divisor, "txtARInput"},
};
// clang-format on

bool Looked(const CheckRow& row, const JobSettings& job) {
    if ((row.needs & kToolFile) != 0 && job.Simulate != 0)
        return false;
    const unsigned stages = row.needs & kStages;
    return stages == kEveryRun || ((stages & kDemultiplexing) != 0 && job.RunDemultiplexing != 0) ||
           ((stages & kIndexing) != 0 && job.RunReindexing != 0) ||
           ((stages & kCompression) != 0 && job.RunCompression != 0);
}

std::string NothingToDo() {
    return "There is nothing to do: tick " + ShownCaption("cckRunDemultiplexing") + ", " +
           ShownCaption("cckRunReindexing") + " or " + ShownCaption("cckRunCompression") + ", or " +
           ShownCaption("cckSimulate");
}

} // namespace

std::vector<Finding> CheckJob(const JobSettings& job) {
    if (job.Simulate == 0 && job.RunDemultiplexing == 0 && job.RunReindexing == 0 &&
        job.RunCompression == 0)
        return {{Severity::NothingToDo, NothingToDo()}};
    std::vector<Finding> findings;
    for (const CheckRow& row : kRows)
        if (Looked(row, job))
            if (Found text = row.rule(job, JobTextFieldOf(row.field)))
                findings.push_back({row.severity, std::move(*text)});
    return findings;
}

} // namespace kestrova::form
