#include "pipeline/conversion.h"

#include "pipeline/command_lines.h"
#include "pipeline/configuration_patch.h"
#include "pipeline/job_preparation.h"
#include "pipeline/job_text.h"
#include "pipeline/run_report.h"
#include "pipeline/script_text.h"
#include "pipeline/title_video_format.h"
#include "pipeline/tool_view.h"
#include "platform/file_system.h"
#include "platform/process.h"
#include "services/text_file.h"
#include "support/module_names.h"
#include "support/procedure.h"

#include <optional>
#include <utility>
#include <vector>

namespace kestrova {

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
    auto job = [this] { return source_.Current(); };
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
    // Whether the stage's switch lets it run; simulation is read with it.
    auto stageRuns = [&](CheckValue JobSettings::*stageSwitch) {
        const JobSettings now = job();
        report.StageChecked(now.Simulate);
        return StageRuns(now.Simulate, now.*stageSwitch);
    };
    // Runs a stage's tool; a tool that cannot be started, or that leaves none of its outputs
    // made or changed, is what went wrong. The first tool of the run begins its log.
    // Closed with the run, so that nothing holds the work folder once the run has ended.
    RunLog log;
    bool logBegun = false;
    auto runTool = [&](const std::string& workFolder, const std::string& cmdline,
                       const std::string& tool, const std::vector<std::string>& outputs,
                       const std::string& noOutput) {
        if (!logBegun)
            log.Begin(workFolder + separator + RunLog::kFileName);
        logBegun = true;
        if (std::optional<std::string> wrong = RunTool(services_.ExecCmd, log, services_.ToolWaits,
                                                       cmdline, tool, outputs, noOutput))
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
        proc([&] { vobFolder = NormalisedFolder(job().VOBFolder, style); });
        proc([&] { outputFolder = NormalisedFolder(job().OutputFolder, style); });
        proc([&] { virtualDubFolder = NormalisedFolder(job().VirtualDubFolder, style); });
        proc([&] { workFolder = LongWorkFolder(outputFolder, job().Title); });
        proc([&] { CreateWorkFolderWhenMissing(workFolder); });
        proc([&] { workFolder = platform::PathForTools(workFolder); });
        const std::string inWorkFolder = workFolder + separator;

        proc([&] { vobFiles = VOBFiles(job().VOBSelection); });

        // Demultiplexing.
        // Each tool's line, and each file a tool reads, names the files as that tool sees them.
        std::string projectXSettings;
        proc([&] {
            const JobSettings now = job();
            projectXSettings = ProjectXSettingsFile(now.ProjectXPath, style);
            const ToolView view =
                views.For(now.JavaPath, {now.JavaPath, now.ProjectXPath, workFolder, vobFolder});
            projectXCommand = ProjectXCommand(view.paths[0], view.paths[1], view.paths[2],
                                              view.paths[3], vobFiles, view.style);
        });
        commandList = projectXCommand;
        if (proc.If([&] { return stageRuns(&JobSettings::RunDemultiplexing); })) {
            proc([&] { CreateProjectXSettingsWhenMissing(projectXSettings); });
            proc([&] {
                runTool(workFolder, projectXCommand, "Java",
                        {inWorkFolder + "ProjectXOut.m2v", inWorkFolder + "ProjectXOut.mpv",
                         inWorkFolder + "ProjectXOut.m1v"},
                        "no ProjectXOut.m2v, ProjectXOut.mpv or ProjectXOut.m1v after "
                        "demultiplexing");
            });
        }
        if (stopping_)
            return;

        // Indexing, of whichever video stream the demultiplexer left.
        begin(Stage::Indexing);
        proc([&] {
            const std::string input = IndexerInput([&](const std::string& name) {
                return platform::IsNormalFile(inWorkFolder + name);
            });
            const std::string dgIndexPath = job().DGIndexPath;
            const ToolView view = views.For(dgIndexPath, {dgIndexPath, workFolder});
            dgIndexCommand = DGIndexCommand(view.paths[0], view.paths[1], input, view.style);
        });
        commandList += "\r\n" + dgIndexCommand;
        if (proc.If([&] { return stageRuns(&JobSettings::RunReindexing); }))
            proc([&] {
                runTool(workFolder, dgIndexCommand, "DGIndex", {inWorkFolder + "DGIndexOut.d2v"},
                        "no DGIndexOut.d2v after indexing");
            });
        if (stopping_)
            return;

        // The frame-server script, which the frame server reads inside the compressor.
        begin(Stage::WritingScriptAndJobList);
        const std::string virtualDubProgram = virtualDubFolder + "VirtualDub.exe";
        std::string scriptText;
        proc([&] {
            const JobSettings now = job();
            const TrackNaming naming =
                platform::IsNormalFile(inWorkFolder +
                                       AudioFileName(now.Audio, TrackNaming::Numbered))
                    ? TrackNaming::Numbered
                    : TrackNaming::Bracketed;
            // With the compressor's folder, which its line names: one question to Wine for
            // the compressor's paths.
            const ToolView view = views.For(virtualDubProgram, {now.DGDecodePath, now.MpaSourcePath,
                                                                workFolder, virtualDubFolder});
            scriptText = TextFor(view, ScriptText(view.paths[0], view.paths[1], view.paths[2],
                                                  now.Audio, view.style, naming));
        });
        proc([&] { WriteFile(inWorkFolder + "virtualdub.avs", scriptText, false); });

        // The job list, with the configuration inside it patched for this title. The full frame
        // and the length of a frame are the title's own when its first VOB file tells them.
        std::string headerTitle, configurationText, jobText, aviTitle;
        VideoFormat format = kPalFormat;
        proc([&] { format = TitleVideoFormat(vobFolder, vobFiles).value_or(kPalFormat); });
        proc([&] {
            const JobSettings now = job();
            headerTitle = now.Title;
            configurationText = ReadFile(now.VirtualDubConfiguration);
        });
        ToolView jobView{style, {workFolder}, std::nullopt};
        proc([&] { jobView = views.For(virtualDubProgram, {workFolder}); });
        proc([&] {
            const JobSettings now = job();
            aviTitle = now.Title;
            jobText = JobText(jobView.paths[0], headerTitle, configurationText, now.StartOffset,
                              now.StopOffset, aviTitle, jobView.style, format.rate);
        });
        configurationText.clear();
        proc([&] {
            const JobSettings now = job();
            jobText =
                WithClipping(jobText, now.CropLeft, now.CropTop, now.CropRight, now.CropBottom);
        });
        int32_t width = 0;
        int32_t height = 0;
        proc([&] { width = ResizeWidth(job().CropLeft, job().CropRight, format.width); });
        proc([&] { height = CroppedHeight(job().CropTop, job().CropBottom, format.height); });
        proc([&] {
            const JobSettings now = job();
            height = AspectCorrectedHeight(height, now.AROutput, now.ARInput);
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
        if (proc.If([&] { return stageRuns(&JobSettings::RunCompression); }))
            proc([&] {
                const std::string avi = aviTitle + ".avi";
                runTool(workFolder, virtualDubCommand, "VirtualDub", {inWorkFolder + avi},
                        "no " + avi + " after compression");
            });
        if (stopping_)
            return;

        proc([&] { WriteFile(inWorkFolder + "CommandLines.txt", commandList, false); });
        report.Reached(services_);

        // A simulated run only writes what a run would; it never puts the machine to sleep.
        proc([&] {
            const JobSettings now = job();
            if (now.Simulate == 0 && now.AtEnd != EndAction::Nothing)
                services_.EndAction(now.AtEnd);
        });
    });
}

} // namespace kestrova
