// SPDX-License-Identifier: GPL-2.0-or-later
#include "pipeline/conversion.h"

#include "pipeline/command_lines.h"
#include "pipeline/configuration_patch.h"
#include "pipeline/job_list_state.h"
#include "pipeline/job_preparation.h"
#include "pipeline/job_text.h"
#include "pipeline/run_report.h"
#include "pipeline/script_text.h"
#include "pipeline/stage_verdicts.h"
#include "pipeline/stage_watches.h"
#include "pipeline/title_video_format.h"
#include "pipeline/tool_view.h"
#include "platform/file_system.h"
#include "platform/growing_file.h"
#include "platform/process.h"
#include "platform/whole_file.h"
#include "services/text_file.h"
#include "support/module_names.h"
#include "support/number_text.h"
#include "support/procedure.h"

#include <chrono>
#include <cmath>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace kestrova {
namespace {

// How often at most a running tool's stage is measured.
constexpr std::chrono::milliseconds kMeasureEvery{250};

// A file the tools wrote, as it stands; the empty text when it is not there.
std::string WrittenText(const std::string& path) {
    return WholeFile::Read(path).value_or(std::string());
}

// The frames that the compressor makes of the title: the index's, less the two offsets. The
// job list gives the offsets in milliseconds at the rate read from the VOB files, which the
// compressor turns back into frames at the clip's own rate.
std::optional<int64_t> FramesToMake(const IndexFile& index, const std::string& startOffset,
                                    const std::string& stopOffset, FrameRate vobRate) {
    if (index.frames <= 0)
        return std::nullopt;
    const FrameRate clip = index.rate.value_or(vobRate);
    const double scale = static_cast<double>(vobRate.denominator) * clip.numerator /
                         (static_cast<double>(vobRate.numerator) * clip.denominator);
    const double cut = (LeadingNumber(startOffset) + LeadingNumber(stopOffset)) * scale;
    if (!std::isfinite(cut))
        return std::nullopt;
    return std::max<int64_t>(index.frames - std::llround(cut), 0);
}

// Which tool stages the switches let run now.
StagesThatRun StagesRunning(const JobSource& job) {
    const CheckValue simulate = job.Read(&JobSettings::Simulate);
    return {StageRuns(simulate, job.Read(&JobSettings::RunDemultiplexing)),
            StageRuns(simulate, job.Read(&JobSettings::RunReindexing)),
            StageRuns(simulate, job.Read(&JobSettings::RunCompression))};
}

} // namespace

// The tool that a stage runs now: where what it prints goes, how far it has come, how it
// ended.
struct Conversion::RunningTool {
    Stage stage;
    std::function<void(std::string_view)> output;
    std::function<std::optional<double>()> done;
    bool heard = false;
    std::optional<int> exitCode = std::nullopt;
    std::optional<std::chrono::steady_clock::time_point> measured = std::nullopt;
    // The stages that the switches let run, for the run's share: read as the tool starts, not
    // at each wake of its wait, where each would cost a call to a control of the window (under
    // Wine several round trips to its server) for a figure that the next tool reads anew.
    StagesThatRun stages{};
};

Conversion::Conversion(const JobSource& source, ConversionServices services)
    : source_(source), services_(std::move(services)) {}

void Conversion::Run() {
    if (running_)
        return;
    running_ = true;
    stopping_ = false;
    struct Finished {
        bool& running;
        ~Finished() { running = false; }
    } finished{running_};
    RunReport report;
    report_ = &report;
    struct Forget {
        RunReport*& report;
        ~Forget() { report = nullptr; }
    } forget{report_};
    try {
        Steps(report);
    } catch (...) {
        // A failure that the protocol passes on (one raised while its box was shown) ends the
        // run too.
        report.Left(services_, stopping_, true);
        throw;
    }
    report.Left(services_, stopping_, false);
}

void Conversion::Steps(RunReport& report) {
    const PathStyle style = platform::NativePathStyle();
    const char separator = Separator(style);
    // One of the job's values as the source holds it now: job(&Job::Title).
    using Job = JobSettings;
    auto job = [this](auto field) { return source_.Read(field); };
    auto begin = [this](Stage stage) {
        if (services_.StageBegins)
            services_.StageBegins(stage);
    };
    ToolViews views([this](int32_t milliseconds) {
        if (services_.Pause)
            services_.Pause(milliseconds);
        else
            platform::Pause(milliseconds);
    });
    // Whether the stage's switch lets it run; simulation is read with it. From the first tool
    // that runs the machine is kept awake.
    std::shared_ptr<void> awake;
    bool keptAwake = false;
    auto stageRuns = [&](CheckValue Job::*stageSwitch) {
        const CheckValue simulate = job(&Job::Simulate);
        report.StageChecked(simulate);
        const bool runs = StageRuns(simulate, job(stageSwitch));
        if (runs && !keptAwake && services_.StayAwake) {
            awake = services_.StayAwake("Converting " + job(&Job::Title));
            keptAwake = true;
        }
        return runs;
    };
    // Runs a stage's tool, which tells running what it prints and how it ended; what went
    // wrong, a tool that could not be started or what judge finds, is the run's. The first
    // tool of the run begins its log, closed with the run, so that nothing holds the work
    // folder once the run has ended.
    RunLog log;
    bool logBegun = false;
    auto runTool = [&](const std::string& workFolder, const std::string& cmdline,
                       const std::string& tool, const std::vector<std::string>& outputs,
                       RunningTool& running, const ToolJudge& judge) {
        // A stop asked while the stage was being prepared: the window may be gone already.
        if (stopping_)
            return;
        running.stages = StagesRunning(source_);
        if (!logBegun)
            log.Begin(workFolder + separator + RunLog::kFileName);
        logBegun = true;
        tool_ = &running;
        struct Forget {
            RunningTool*& tool;
            ~Forget() { tool = nullptr; }
        } forget{tool_};
        const ToolHearing hearing{[&running](std::string_view piece) {
                                      running.heard = true;
                                      if (running.output)
                                          running.output(piece);
                                  },
                                  [&running](int exitCode) { running.exitCode = exitCode; }};
        if (std::optional<std::string> wrong = RunTool(services_.ExecCmd, log, services_.ToolWaits,
                                                       cmdline, tool, outputs, hearing, judge))
            report.WentWrong(std::move(*wrong));
    };

    // Abort, wherever it is answered in the run (writing the job list, starting a tool), ends
    // the run: the user who answers it for a step of the run means the run.
    Procedure proc(kMainFormModule, "cmdStart_Click");
    proc.RunEndingAtAnyAbort([&] {
        std::string vobFolder, outputFolder, virtualDubFolder, workFolder;
        std::vector<std::string> vobFiles;
        std::string projectXCommand, dgIndexCommand, virtualDubCommand, commandList;

        begin(Stage::Demultiplexing);
        // Folders. From here on the work folder is used in the form the tools are given.
        proc([&] { vobFolder = NormalisedFolder(job(&Job::VOBFolder), style); });
        proc([&] { outputFolder = NormalisedFolder(job(&Job::OutputFolder), style); });
        proc([&] { virtualDubFolder = NormalisedFolder(job(&Job::VirtualDubFolder), style); });
        proc([&] { workFolder = LongWorkFolder(outputFolder, job(&Job::Title)); });
        proc([&] { CreateWorkFolderWhenMissing(workFolder); });
        proc([&] { workFolder = platform::PathForTools(workFolder); });
        const std::string inWorkFolder = workFolder + separator;

        proc([&] { vobFiles = VOBFiles(job(&Job::VOBSelection)); });

        // Demultiplexing.
        // Each tool's line, and each file a tool reads, names the files as that tool sees them.
        std::string projectXSettings;
        proc([&] {
            const std::string javaPath = job(&Job::JavaPath);
            const std::string projectXPath = job(&Job::ProjectXPath);
            projectXSettings = ProjectXSettingsFile(projectXPath, style);
            const ToolView view =
                views.For(javaPath, {javaPath, projectXPath, workFolder, vobFolder});
            projectXCommand = ProjectXCommand(view.paths[0], view.paths[1], view.paths[2],
                                              view.paths[3], vobFiles, view.style);
        });
        commandList = projectXCommand;
        if (proc.If([&] { return stageRuns(&Job::RunDemultiplexing); })) {
            proc([&] { CreateProjectXSettingsWhenMissing(projectXSettings); });
            proc([&] {
                const std::vector<std::string> videos = {inWorkFolder + "ProjectXOut.m2v",
                                                         inWorkFolder + "ProjectXOut.mpv",
                                                         inWorkFolder + "ProjectXOut.m1v"};
                std::vector<uint64_t> sizes;
                sizes.reserve(vobFiles.size());
                for (const std::string& name : vobFiles)
                    sizes.push_back(platform::GrowingFileSize(vobFolder + name).value_or(0));
                DemultiplexingWatch watch(sizes, videos);
                RunningTool running{Stage::Demultiplexing,
                                    [&](std::string_view piece) { watch.Output(piece); },
                                    [&] { return watch.Done(); }};
                runTool(workFolder, projectXCommand, "Java", videos, running,
                        [&](bool made) -> std::optional<std::string> {
                            std::string verdict = DemultiplexingVerdict(
                                {running.exitCode, running.heard ? &watch.Said() : nullptr});
                            if (!verdict.empty())
                                return verdict;
                            if (!made)
                                return "no ProjectXOut.m2v, ProjectXOut.mpv or ProjectXOut.m1v "
                                       "after demultiplexing";
                            return std::nullopt;
                        });
            });
        }
        if (stopping_)
            return;

        // Indexing, of whichever video stream the demultiplexer left.
        begin(Stage::Indexing);
        std::string indexerInput;
        proc([&] {
            const std::string input = IndexerInput([&](const std::string& name) {
                return platform::IsNormalFile(inWorkFolder + name);
            });
            indexerInput = input;
            const std::string dgIndexPath = job(&Job::DGIndexPath);
            const ToolView view = views.For(dgIndexPath, {dgIndexPath, workFolder});
            dgIndexCommand = DGIndexCommand(view.paths[0], view.paths[1], input, view.style);
        });
        commandList += "\r\n" + dgIndexCommand;
        if (proc.If([&] { return stageRuns(&Job::RunReindexing); }))
            proc([&] {
                const std::string index = inWorkFolder + "DGIndexOut.d2v";
                IndexingWatch watch(index, inWorkFolder + indexerInput);
                RunningTool running{Stage::Indexing,
                                    [&](std::string_view piece) { watch.Output(piece); },
                                    [&] { return watch.Done(); }};
                runTool(workFolder, dgIndexCommand, "DGIndex", {index}, running,
                        [&](bool made) -> std::optional<std::string> {
                            if (!made)
                                return "no DGIndexOut.d2v after indexing";
                            std::string verdict =
                                IndexingVerdict(ReadIndexFile(WrittenText(index)));
                            if (verdict.empty())
                                return std::nullopt;
                            return verdict;
                        });
            });
        if (stopping_)
            return;

        // The frame-server script, which the frame server reads inside the compressor.
        begin(Stage::WritingScriptAndJobList);
        const std::string virtualDubProgram = virtualDubFolder + "VirtualDub.exe";
        std::string scriptText;
        proc([&] {
            const AudioType audio = job(&Job::Audio);
            const TrackNaming naming =
                platform::IsNormalFile(inWorkFolder + AudioFileName(audio, TrackNaming::Numbered))
                    ? TrackNaming::Numbered
                    : TrackNaming::Bracketed;
            // With the compressor's folder, which its line names: one question to Wine for
            // the compressor's paths.
            const ToolView view =
                views.For(virtualDubProgram, {job(&Job::DGDecodePath), job(&Job::MpaSourcePath),
                                              workFolder, virtualDubFolder});
            scriptText = TextFor(view, ScriptText(view.paths[0], view.paths[1], view.paths[2],
                                                  audio, view.style, naming));
        });
        proc([&] { WriteFile(inWorkFolder + "virtualdub.avs", scriptText, false); });

        // The job list, with the configuration inside it patched for this title. The full frame
        // and the length of a frame are the title's own when its first VOB file tells them.
        std::string headerTitle, configurationText, jobText, aviTitle, startOffset, stopOffset;
        VideoFormat format = kPalFormat;
        proc([&] { format = TitleVideoFormat(vobFolder, vobFiles).value_or(kPalFormat); });
        proc([&] {
            headerTitle = job(&Job::Title);
            configurationText = ReadFile(job(&Job::VirtualDubConfiguration));
        });
        ToolView jobView{style, {workFolder}, std::nullopt};
        proc([&] { jobView = views.For(virtualDubProgram, {workFolder}); });
        proc([&] {
            aviTitle = job(&Job::Title);
            startOffset = job(&Job::StartOffset);
            stopOffset = job(&Job::StopOffset);
            jobText = JobText(jobView.paths[0], headerTitle, configurationText, startOffset,
                              stopOffset, aviTitle, jobView.style, format.rate);
        });
        configurationText.clear();
        proc([&] {
            jobText = WithClipping(jobText, job(&Job::CropLeft), job(&Job::CropTop),
                                   job(&Job::CropRight), job(&Job::CropBottom));
        });
        int32_t width = 0;
        int32_t height = 0;
        proc([&] { width = ResizeWidth(job(&Job::CropLeft), job(&Job::CropRight), format.width); });
        proc([&] {
            height = CroppedHeight(job(&Job::CropTop), job(&Job::CropBottom), format.height);
        });
        proc([&] {
            height = AspectCorrectedHeight(height, job(&Job::AROutput), job(&Job::ARInput));
        });
        proc([&] { height = MultipleOf4(height); });
        proc([&] { jobText = WithSize(jobText, width, height); });
        proc([&] {
            WriteFile(virtualDubFolder + "VirtualDub.jobs", TextFor(jobView, jobText), false);
        });

        // Compression.
        begin(Stage::Compressing);
        proc([&] {
            const ToolView view = views.For(virtualDubProgram, {virtualDubFolder});
            virtualDubCommand = VirtualDubCommand(view.paths[0]);
        });
        commandList += "\r\n" + virtualDubCommand;
        if (proc.If([&] { return stageRuns(&Job::RunCompression); }))
            proc([&] {
                const std::string avi = aviTitle + ".avi";
                const IndexFile index = ReadIndexFile(WrittenText(inWorkFolder + "DGIndexOut.d2v"));
                const TitleToMake title{FramesToMake(index, startOffset, stopOffset, format.rate),
                                        index.rate};
                CompressionWatch watch(inWorkFolder + avi, title.frames);
                RunningTool running{Stage::Compressing, nullptr, [&] { return watch.Done(); }};
                runTool(workFolder, virtualDubCommand, "VirtualDub", {inWorkFolder + avi}, running,
                        [&](bool made) -> std::optional<std::string> {
                            const JobListState jobList =
                                ReadJobListState(WrittenText(virtualDubFolder + "VirtualDub.jobs"));
                            // Without an AVI, a job list that tells nothing of the job says less
                            // than the missing file does.
                            const bool told = jobList.state == JobListState::kFailed ||
                                              jobList.state == JobListState::kAborted ||
                                              jobList.state == JobListState::kRunning;
                            if (!made && !told)
                                return "no " + avi + " after compression";
                            const AviFrames& frames = watch.Frames();
                            std::string verdict = CompressionVerdict(
                                jobList, {avi, frames.Frames(), frames.Rate()}, title);
                            if (verdict.empty())
                                return std::nullopt;
                            return verdict;
                        });
            });
        if (stopping_)
            return;

        proc([&] { WriteFile(inWorkFolder + "CommandLines.txt", commandList, false); });
        report.Reached(services_);
        // Kept awake no longer: the end action puts the machine to sleep.
        awake.reset();

        // A simulated run only writes what a run would; it never puts the machine to sleep.
        proc([&] {
            const EndAction atEnd = job(&Job::AtEnd);
            if (atEnd != EndAction::Nothing && job(&Job::Simulate) == 0)
                services_.EndAction(atEnd);
        });
    });
}

void Conversion::ToolCycle() {
    if (!tool_ || !services_.Progress)
        return;
    // A tool that prints a flood of pieces wakes the wait for each; its files and the window's
    // values are looked at a few times a second at most.
    const auto now = std::chrono::steady_clock::now();
    if (tool_->measured && now - *tool_->measured < kMeasureEvery)
        return;
    tool_->measured = now;
    const std::optional<double> done = tool_->done ? tool_->done() : std::nullopt;
    services_.Progress({tool_->stage, done, RunShare(tool_->stage, done.value_or(0), tool_->stages),
                        report_ && report_->AnythingWentWrong()});
}

} // namespace kestrova
