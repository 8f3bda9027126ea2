#include "pipeline/conversion.h"

#include "pipeline/command_lines.h"
#include "pipeline/configuration_patch.h"
#include "pipeline/job_preparation.h"
#include "pipeline/job_text.h"
#include "pipeline/script_text.h"
#include "pipeline/title_video_format.h"
#include "platform/file_system.h"
#include "services/text_file.h"
#include "support/module_names.h"
#include "support/procedure.h"

#include <chrono>
#include <optional>
#include <utility>
#include <vector>

namespace kestrova {
namespace {
constexpr int32_t kNoTimeLimit = -1;
} // namespace

// What a run has seen that its outcome tells.
class Conversion::Report {
public:
    // Simulation as a stage's switch was read.
    void StageChecked(CheckValue simulate) {
        checkedAny_ = true;
        simulatedAll_ = simulatedAll_ && simulate != 0;
    }
    // Keeps only the first thing that went wrong.
    void WentWrong(std::string what) {
        if (whatWentWrong_.empty())
            whatWentWrong_ = std::move(what);
    }
    // The outcome once the run has come to its end.
    void Reached(const ConversionServices& services) {
        reachedEnd_ = true;
        Tell(services,
             !whatWentWrong_.empty() ? RunOutcome{RunOutcome::Ending::WentWrong, whatWentWrong_}
             : checkedAny_ && simulatedAll_ ? RunOutcome{RunOutcome::Ending::Simulated, {}}
                                            : RunOutcome{RunOutcome::Ending::Finished, {}});
    }
    // A run left before its end was stopped by the user, unless the window is going.
    void Left(const ConversionServices& services, bool stopping) const {
        if (!reachedEnd_ && !stopping)
            Tell(services, {RunOutcome::Ending::Stopped, {}});
    }

private:
    static void Tell(const ConversionServices& services, const RunOutcome& outcome) {
        if (services.RunEnded)
            services.RunEnded(outcome);
    }

    bool checkedAny_ = false;
    bool simulatedAll_ = true;
    bool reachedEnd_ = false;
    std::string whatWentWrong_;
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
    Report report;
    try {
        Steps(report);
    } catch (...) {
        // A failure that the protocol passes on (one raised while its box was shown) ends the
        // run too.
        report.Left(services_, stopping_);
        throw;
    }
    report.Left(services_, stopping_);
}

void Conversion::Steps(Report& report) {
    const PathStyle style = platform::NativePathStyle();
    const char separator = Separator(style);
    // One of the job's values as the source holds it now: job(&Job::Title).
    using Job = JobSettings;
    auto job = [this](auto field) { return source_.Read(field); };
    auto begin = [this](Stage stage) {
        if (services_.StageBegins)
            services_.StageBegins(stage);
    };
    // Whether the stage's switch lets it run; simulation is read with it.
    auto stageRuns = [&](CheckValue Job::*stageSwitch) {
        const CheckValue simulate = job(&Job::Simulate);
        report.StageChecked(simulate);
        return StageRuns(simulate, job(stageSwitch));
    };
    // Runs a stage's tool. A tool that cannot be started, or that leaves none of its outputs
    // made or changed, is what went wrong. Each output's write time is compared with its own
    // from before the tool, never with this machine's clock, which a file server's need not
    // match.
    auto runTool = [&](const std::string& cmdline, const std::string& tool,
                       const std::vector<std::string>& outputs, const std::string& noOutput) {
        std::vector<std::optional<std::chrono::system_clock::time_point>> before;
        before.reserve(outputs.size());
        for (const std::string& output : outputs)
            before.push_back(platform::LastWriteTime(output));
        if (!services_.ExecCmd(cmdline, kNoTimeLimit)) {
            report.WentWrong(tool + " could not be started");
            return;
        }
        for (size_t i = 0; i < outputs.size(); ++i) {
            const auto after = platform::LastWriteTime(outputs[i]);
            if (after && after != before[i])
                return;
        }
        report.WentWrong(noOutput);
    };

    Procedure proc(kMainFormModule, "cmdStart_Click");
    proc.Run([&] {
        std::string vobFolder, outputFolder, virtualDubFolder, workFolder;
        std::vector<std::string> vobFiles;
        std::string projectXCommand, dgIndexCommand, virtualDubCommand, commandList;

        begin(Stage::Demultiplexing);
        // Folders. From here on the work folder is used in its short form.
        proc([&] { vobFolder = NormalisedFolder(job(&Job::VOBFolder), style); });
        proc([&] { outputFolder = NormalisedFolder(job(&Job::OutputFolder), style); });
        proc([&] { virtualDubFolder = NormalisedFolder(job(&Job::VirtualDubFolder), style); });
        proc([&] { workFolder = LongWorkFolder(outputFolder, job(&Job::Title)); });
        proc([&] { CreateWorkFolderWhenMissing(workFolder); });
        proc([&] { workFolder = platform::ShortPath(workFolder); });
        const std::string inWorkFolder = workFolder + separator;

        proc([&] { vobFiles = VOBFiles(job(&Job::VOBSelection)); });

        // Demultiplexing.
        proc([&] {
            projectXCommand = ProjectXCommand(job(&Job::JavaPath), job(&Job::ProjectXPath),
                                              workFolder, vobFolder, vobFiles, style);
            commandList = projectXCommand;
        });
        if (proc.If([&] { return stageRuns(&Job::RunDemultiplexing); }))
            proc([&] {
                runTool(projectXCommand, "Java",
                        {inWorkFolder + "ProjectXOut.m2v", inWorkFolder + "ProjectXOut.mpv"},
                        "no ProjectXOut.m2v or ProjectXOut.mpv after demultiplexing");
            });
        if (stopping_)
            return;

        // Indexing, of whichever video stream the demultiplexer left.
        begin(Stage::Indexing);
        proc([&] {
            const bool mpv = platform::IsNormalFile(inWorkFolder + "ProjectXOut.mpv");
            dgIndexCommand = DGIndexCommand(job(&Job::DGIndexPath), workFolder, mpv, style);
            commandList += "\r\n" + dgIndexCommand;
        });
        if (proc.If([&] { return stageRuns(&Job::RunReindexing); }))
            proc([&] {
                runTool(dgIndexCommand, "DGIndex", {inWorkFolder + "DGIndexOut.d2v"},
                        "no DGIndexOut.d2v after indexing");
            });
        if (stopping_)
            return;

        // The frame-server script.
        begin(Stage::WritingScriptAndJobList);
        std::string scriptText;
        proc([&] {
            scriptText = ScriptText(job(&Job::DGDecodePath), job(&Job::MpaSourcePath), workFolder,
                                    job(&Job::Audio), style);
        });
        proc([&] { WriteFile(inWorkFolder + "virtualdub.avs", scriptText, false); });

        // The job list, with the configuration inside it patched for this title. The full frame
        // and the length of a frame are the title's own when its first VOB file tells them.
        std::string headerTitle, configurationText, jobText, aviTitle;
        VideoFormat format = kPalFormat;
        proc([&] { format = TitleVideoFormat(vobFolder, vobFiles).value_or(kPalFormat); });
        proc([&] {
            headerTitle = job(&Job::Title);
            configurationText = ReadFile(job(&Job::VirtualDubConfiguration));
        });
        proc([&] {
            aviTitle = job(&Job::Title);
            jobText = JobText(workFolder, headerTitle, configurationText, job(&Job::StartOffset),
                              job(&Job::StopOffset), aviTitle, style, format.rate);
        });
        configurationText.clear();
        proc([&] {
            jobText = ReplaceAll(jobText, kClippingPlaceholder,
                                 ClippingText(job(&Job::CropLeft), job(&Job::CropTop),
                                              job(&Job::CropRight), job(&Job::CropBottom)));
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
        proc([&] { jobText = ReplaceAll(jobText, kSizePlaceholder, SizeText(width, height)); });
        proc([&] { WriteFile(virtualDubFolder + "VirtualDub.jobs", jobText, false); });

        // Compression.
        begin(Stage::Compressing);
        proc([&] {
            virtualDubCommand = VirtualDubCommand(virtualDubFolder);
            commandList += "\r\n" + virtualDubCommand;
        });
        if (proc.If([&] { return stageRuns(&Job::RunCompression); }))
            proc([&] {
                const std::string avi = aviTitle + ".avi";
                runTool(virtualDubCommand, "VirtualDub", {inWorkFolder + avi},
                        "no " + avi + " after compression");
            });
        if (stopping_)
            return;

        proc([&] { WriteFile(inWorkFolder + "CommandLines.txt", commandList, false); });
        report.Reached(services_);

        proc([&] {
            const EndAction atEnd = job(&Job::AtEnd);
            if (atEnd != EndAction::Nothing)
                services_.EndAction(atEnd);
        });
    });
}

} // namespace kestrova
