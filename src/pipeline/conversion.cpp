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

#include <utility>
#include <vector>

namespace kestrova {
namespace {
constexpr int32_t kNoTimeLimit = -1;
}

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
    Steps();
}

void Conversion::Steps() {
    const PathStyle style = platform::NativePathStyle();
    const char separator = Separator(style);
    auto job = [this] { return source_.Current(); };

    Procedure proc(kMainFormModule, "cmdStart_Click");
    proc.Run([&] {
        std::string vobFolder, outputFolder, virtualDubFolder, workFolder;
        std::vector<std::string> vobFiles;
        std::string projectXCommand, dgIndexCommand, virtualDubCommand, commandList;

        // Folders. From here on the work folder is used in its short form.
        proc([&] { vobFolder = NormalisedFolder(job().VOBFolder, style); });
        proc([&] { outputFolder = NormalisedFolder(job().OutputFolder, style); });
        proc([&] { virtualDubFolder = NormalisedFolder(job().VirtualDubFolder, style); });
        proc([&] { workFolder = LongWorkFolder(outputFolder, job().Title); });
        proc([&] { CreateWorkFolderWhenMissing(workFolder); });
        proc([&] { workFolder = platform::ShortPath(workFolder); });
        const std::string inWorkFolder = workFolder + separator;

        proc([&] { vobFiles = VOBFiles(job().VOBSelection); });

        // Demultiplexing.
        proc([&] {
            const JobSettings now = job();
            projectXCommand = ProjectXCommand(now.JavaPath, now.ProjectXPath, workFolder, vobFolder,
                                              vobFiles, style);
            commandList = projectXCommand;
        });
        if (proc.If([&] { return StageRuns(job().Simulate, job().RunDemultiplexing); }))
            proc([&] { services_.ExecCmd(projectXCommand, kNoTimeLimit); });
        if (stopping_)
            return;

        // Indexing, of whichever video stream the demultiplexer left.
        proc([&] {
            const bool mpv = platform::IsNormalFile(inWorkFolder + "ProjectXOut.mpv");
            dgIndexCommand = DGIndexCommand(job().DGIndexPath, workFolder, mpv, style);
            commandList += "\r\n" + dgIndexCommand;
        });
        if (proc.If([&] { return StageRuns(job().Simulate, job().RunReindexing); }))
            proc([&] { services_.ExecCmd(dgIndexCommand, kNoTimeLimit); });
        if (stopping_)
            return;

        // The frame-server script.
        std::string scriptText;
        proc([&] {
            const JobSettings now = job();
            scriptText =
                ScriptText(now.DGDecodePath, now.MpaSourcePath, workFolder, now.Audio, style);
        });
        proc([&] { WriteFile(inWorkFolder + "virtualdub.avs", scriptText, false); });

        // The job list, with the configuration inside it patched for this title. The full frame
        // and the length of a frame are the title's own when its first VOB file tells them.
        std::string headerTitle, configurationText, jobText;
        VideoFormat format = kPalFormat;
        proc([&] { format = TitleVideoFormat(vobFolder, vobFiles).value_or(kPalFormat); });
        proc([&] {
            const JobSettings now = job();
            headerTitle = now.Title;
            configurationText = ReadFile(now.VirtualDubConfiguration);
        });
        proc([&] {
            const JobSettings now = job();
            jobText = JobText(workFolder, headerTitle, configurationText, now.StartOffset,
                              now.StopOffset, now.Title, style, format.rate);
        });
        configurationText.clear();
        proc([&] {
            const JobSettings now = job();
            jobText =
                ReplaceAll(jobText, kClippingPlaceholder,
                           ClippingText(now.CropLeft, now.CropTop, now.CropRight, now.CropBottom));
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
        proc([&] { jobText = ReplaceAll(jobText, kSizePlaceholder, SizeText(width, height)); });
        proc([&] { WriteFile(virtualDubFolder + "VirtualDub.jobs", jobText, false); });

        // Compression.
        proc([&] {
            virtualDubCommand = VirtualDubCommand(virtualDubFolder);
            commandList += "\r\n" + virtualDubCommand;
        });
        if (proc.If([&] { return StageRuns(job().Simulate, job().RunCompression); }))
            proc([&] { services_.ExecCmd(virtualDubCommand, kNoTimeLimit); });
        if (stopping_)
            return;

        proc([&] { WriteFile(inWorkFolder + "CommandLines.txt", commandList, false); });

        proc([&] {
            const EndAction atEnd = job().AtEnd;
            if (atEnd != EndAction::Nothing)
                services_.EndAction(atEnd);
        });
    });
}

} // namespace kestrova
