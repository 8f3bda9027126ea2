// SPDX-License-Identifier: GPL-2.0-or-later
#include "realtools/real_chain.h"

#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <map>
#include <spawn.h>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Runs outside programs for the real-tools tests and turns what they leave into values a test can
// compare. Each program goes through Spawn, which gives it a process group of its own, and
// WaitUntil, which polls it and kills that group at a deadline; Run and Background put the two
// together. WineDesk builds its surroundings in a fixed order, display first, then Wine prefix,
// then AviSynth, and publishes them through this process's environment, so programs must be
// started after the desk is made to see them. MakeTitle, Probe and LumaFrames call ffmpeg or
// ffprobe through Run and throw on any status but 0.
extern char** environ;

namespace kestrova::realtools {
namespace fs = std::filesystem;
namespace {

using Clock = std::chrono::steady_clock;

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string ReadWhole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Starts arguments in a process group of its own, standard input from the null device. It
// inherits every descriptor that is not closed on exec.
int Spawn(const std::vector<std::string>& arguments, const fs::path& output,
          const fs::path& folder) {
    // The pointers borrow the strings of arguments, which stay alive for the whole call. The list
    // must hold at least the program's name, as argv[0] is what gets looked up on PATH.
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (!output.empty())
        ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                           O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // File actions run in the order they were added, so a relative output path is opened from the
    // caller's folder, before the child changes to its own.
    if (!folder.empty())
        ::posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    // Process group 0 means a new group numbered like the child's pid. That is why the callers can
    // hand the same number to killpg and reach the children of the child too.
    posix_spawnattr_t attributes;
    ::posix_spawnattr_init(&attributes);
    ::posix_spawnattr_setpgroup(&attributes, 0);
    ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    pid_t pid = -1;
    // posix_spawnp returns the error number itself and does not report through errno.
    const int started = ::posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ);
    ::posix_spawnattr_destroy(&attributes);
    ::posix_spawn_file_actions_destroy(&actions);
    return started == 0 ? pid : -1;
}

// The exit status of pid once it has ended before the deadline, else -1 after ending its
// process group.
int WaitUntil(int pid, Clock::time_point deadline) {
    // The process is asked for before the clock is checked, so one that ended during the last
    // sleep still gives its real status, even just past the deadline.
    for (;;) {
        int status = 0;
        const pid_t ended = ::waitpid(pid, &status, WNOHANG);
        // A death by signal is reported as a shell does it: SIGKILL, 9, gives 137. It therefore
        // never looks like the -1 of a timeout.
        if (ended == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        if (ended == -1 && errno != EINTR)
            return -1;
        // The second waitpid blocks, which is fine after SIGKILL, and reaps the child so that no
        // zombie stays behind.
        if (Clock::now() > deadline) {
            ::killpg(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// The -1 of Run is not 0 either, so a program that did not start or ran out of time throws as
// well.
void Must(int status, const std::string& what) {
    if (status != 0)
        throw std::runtime_error(what + " failed with status " + std::to_string(status));
}

} // namespace

std::optional<fs::path> ToolsFolder() {
    const char* folder = std::getenv("KESTROVA_REAL_TOOLS");
    if (folder == nullptr || *folder == '\0' || !fs::is_directory(folder))
        return std::nullopt;
    // An absolute path stays right when it is used from another working folder or as the target of
    // a symbolic link.
    return fs::absolute(folder);
}

int Run(const std::vector<std::string>& arguments, std::chrono::seconds limit,
        const fs::path& output, const fs::path& folder) {
    const int pid = Spawn(arguments, output, folder);
    return pid < 0 ? -1 : WaitUntil(pid, Clock::now() + limit);
}

Background::Background(const std::vector<std::string>& arguments, const fs::path& folder)
    : pid_(Spawn(arguments, {}, folder)) {}

Background::~Background() {
    // The check skips a failed start and a process that Wait has already reaped.
    if (pid_ > 0) {
        ::killpg(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
}

int Background::Wait(std::chrono::seconds limit) {
    if (pid_ <= 0)
        return -1;
    const int status = WaitUntil(pid_, Clock::now() + limit);
    // WaitUntil has reaped the process, so its pid may be given to another one. Forgetting it
    // keeps the destructor from killing a stranger, and makes a second Wait return -1.
    pid_ = -1;
    return status;
}

WineDesk::WineDesk(const fs::path& folder, const fs::path& tools) : driveK_(folder / "k") {
    try {
        Make(folder, tools);
    } catch (...) {
        // The destructor of a desk that was never made does not run.
        End();
        throw;
    }
}

WineDesk::~WineDesk() {
    End();
}

void WineDesk::Make(const fs::path& folder, const fs::path& tools) {
    // The letters beyond ASCII of the tests' folders reach Wine and Java as they are only in
    // a UTF-8 locale.
    ::setenv("LC_ALL", "C.UTF-8", 1);
    // Wine keeps its server's socket in a folder of its own under TMPDIR, which it never
    // removes: here it goes with the tests' folder.
    const fs::path temporary = folder / "tmp";
    fs::create_directories(temporary);
    ::setenv("TMPDIR", temporary.c_str(), 1);
    // A display of its own, whose number the server tells once it listens.
    int ends[2];
    if (::pipe(ends) != 0)
        throw std::runtime_error("no pipe");
    const std::string fd = std::to_string(ends[1]);
    // The server inherits the pipe's write end under the same descriptor number, which is why the
    // number can go on its command line.
    xvfb_ = Spawn({"Xvfb", "-displayfd", fd, "-screen", "0", "1024x768x24", "-nolisten", "tcp"}, {},
                  {});
    ::close(ends[1]);
    // This process has closed its own write end, so the read ends with end of file if the server
    // dies or never started, and does not hang. The number is complete at the newline.
    std::string number;
    char c = 0;
    while (::read(ends[0], &c, 1) == 1 && c != '\n')
        number += c;
    ::close(ends[0]);
    if (xvfb_ < 0 || number.empty())
        throw std::runtime_error("no virtual display");
    display_ = std::stoi(number);
    ::setenv("DISPLAY", (":" + number).c_str(), 1);

    const fs::path prefix = folder / "prefix";
    ::setenv("WINEPREFIX", prefix.c_str(), 1);
    ::setenv("WINEDEBUG", "-all", 1);
    ::setenv("WINEDLLOVERRIDES", "mscoree,mshtml=", 1);
    // Set before the first wine command, so that a failure in any later step still makes End stop
    // the server.
    prefixSet_ = true;
    constexpr auto kSetUp = std::chrono::seconds(300);
    Must(Run({"wine", "wineboot.exe", "--init"}, kSetUp), "wineboot");
    // No window manager here: Wine draws the frames itself instead of waiting for one.
    Must(Run({"wine", "reg", "add", R"(HKCU\Software\Wine\X11 Driver)", "/v", "Managed", "/d", "N",
              "/f"},
             kSetUp),
         "reg add");
    // The folder syswow64 exists only once wineboot has made the prefix; in a 64-bit prefix it
    // holds the 32-bit DLLs.
    for (const auto& entry : fs::directory_iterator(tools / "avisynth"))
        if (entry.path().extension() == ".dll")
            fs::copy_file(entry.path(),
                          prefix / "drive_c/windows/syswow64" / entry.path().filename(),
                          fs::copy_options::overwrite_existing);
    fs::create_directories(driveK_);
    // The link keeps driveK_ as it is written, so the desk's folder has to be an absolute path: a
    // relative one would be resolved from dosdevices.
    fs::create_symlink(driveK_, prefix / "dosdevices/k:");
    // On K: the file has a Windows path that regedit can be given.
    fs::copy_file(tools / "avisynth/avisynth_install.reg", driveK_ / "avisynth_install.reg");
    Must(Run({"wine", R"(C:\windows\syswow64\regedit.exe)", "/S", R"(K:\avisynth_install.reg)"},
             kSetUp),
         "regedit");
    fs::remove(driveK_ / "avisynth_install.reg");
    // This build of AviSynth (made with GCC) loads its scripts from the folder that this value
    // names.
    const fs::path scripts = prefix / "drive_c/AviSynth scripts";
    fs::create_directories(scripts);
    fs::copy_file(KESTROVA_REALTOOLS_AVSI, scripts / "avisynth_standins.avsi");
    Must(Run({"wine", "reg", "add", R"(HKCU\Software\Avisynth)", "/v", "PluginDir+GCC", "/d",
              R"(C:\AviSynth scripts)", "/f"},
             kSetUp),
         "reg add");
}

void WineDesk::End() {
    // Only the server of this desk's own prefix: another one may serve other tests.
    if (prefixSet_) {
        // The first call tells the server to end and the second waits until it has. This comes
        // before the display is stopped, and the statuses are ignored because the destructor also
        // runs this.
        Run({"wineserver", "-k"}, std::chrono::seconds(30));
        Run({"wineserver", "-w"}, std::chrono::seconds(30));
    }
    if (xvfb_ > 0) {
        // Asked to end, the display removes its lock and socket files.
        ::killpg(xvfb_, SIGTERM);
        // A display that ignores the request for 30 seconds is killed by WaitUntil.
        WaitUntil(xvfb_, Clock::now() + std::chrono::seconds(30));
        xvfb_ = -1;
    }
}

std::vector<std::string> MakeTitle(const fs::path& folder, const TitleKind& kind) {
    const std::string seconds = std::to_string(kind.seconds);
    std::vector<std::string> arguments = {
        "ffmpeg",
        "-v",
        "error",
        "-y",
        "-f",
        "lavfi",
        "-i",
        std::string("testsrc2=size=") +
            (kind.ntsc ? "720x480:rate=30000/1001" : "720x576:rate=25") + ":duration=" + seconds};
    // Each track gets its own pitch, so three tracks sound at 440, 550 and 660 Hz.
    for (int track = 0; track < kind.audioTracks; ++track) {
        arguments.insert(arguments.end(), {"-f", "lavfi", "-i",
                                           "sine=frequency=" + std::to_string(440 + 110 * track) +
                                               ":sample_rate=48000:duration=" + seconds});
    }
    arguments.insert(arguments.end(), {"-map", "0:v"});
    // Input 0 is the video, so track 0 is input 1. Without explicit maps ffmpeg would take just
    // one audio stream.
    for (int track = 0; track < kind.audioTracks; ++track)
        arguments.insert(arguments.end(), {"-map", std::to_string(track + 1) + ":a"});
    const fs::path whole = folder / "whole.vob";
    arguments.insert(arguments.end(), {"-target", kind.ntsc ? "ntsc-dvd" : "pal-dvd", "-c:a",
                                       kind.audio, "-b:a", "192k", whole.string()});
    Must(Run(arguments, std::chrono::seconds(120)), "ffmpeg");
    // A title longer than a VOB file goes on in the next one, cut at a pack of 2048 bytes.
    const std::string bytes = ReadWhole(whole);
    fs::remove(whole);
    const size_t packs = bytes.size() / 2048;
    std::vector<std::string> names;
    // Each file starts where the one before it ended, so no pack is lost or doubled: 1001 packs in
    // 2 files give packs 0 to 499 and 500 to 1000. Bytes after the last whole pack are dropped.
    for (int file = 0; file < kind.files; ++file) {
        const size_t from = packs * static_cast<size_t>(file) / static_cast<size_t>(kind.files);
        const size_t to = file + 1 == kind.files ? bytes.size() / 2048
                                                 : packs * static_cast<size_t>(file + 1) /
                                                       static_cast<size_t>(kind.files);
        names.push_back("VTS_01_" + std::to_string(file + 1) + ".VOB");
        std::ofstream(folder / names.back(), std::ios::binary)
            << bytes.substr(from * 2048, (to - from) * 2048);
    }
    return names;
}

VideoFacts Probe(const fs::path& file) {
    const fs::path answer = file.string() + ".probe";
    Must(Run({"ffprobe", "-v", "error", "-select_streams", "v:0", "-count_frames", "-show_entries",
              "stream=width,height,r_frame_rate,nb_read_frames", "-of", "default=nw=1",
              file.string()},
             std::chrono::seconds(120), answer),
         "ffprobe");
    std::map<std::string, std::string> values;
    std::istringstream lines(ReadWhole(answer));
    fs::remove(answer);
    std::string line;
    while (std::getline(lines, line))
        if (const size_t equals = line.find('='); equals != std::string::npos)
            values[line.substr(0, equals)] = line.substr(equals + 1);
    // A key that ffprobe did not print counts as 0, and a missing rate as an empty string.
    auto number = [&](const char* key) {
        return values.count(key) ? std::atoi(values[key].c_str()) : 0;
    };
    return {number("width"), number("height"), values["r_frame_rate"], number("nb_read_frames")};
}

std::vector<std::string> LumaFrames(const std::vector<fs::path>& files, const std::string& filter,
                                    int width, int height, const fs::path& work) {
    // The concat protocol joins the files byte by byte, which suits a title cut into pieces, and
    // splits its list at each bar, so no path may contain one.
    std::string input = files.size() == 1 ? files[0].string() : "concat:";
    if (files.size() > 1)
        for (size_t i = 0; i < files.size(); ++i)
            input += (i == 0 ? "" : "|") + files[i].string();
    // The name is fixed, so two calls at the same time need different work folders.
    const fs::path raw = work / "luma.raw";
    std::vector<std::string> arguments = {"ffmpeg", "-v", "error", "-y", "-i", input};
    if (!filter.empty())
        arguments.insert(arguments.end(), {"-vf", filter});
    arguments.insert(arguments.end(), {"-f", "rawvideo", "-pix_fmt", "gray", raw.string()});
    Must(Run(arguments, std::chrono::seconds(120)), "ffmpeg");
    const std::string bytes = ReadWhole(raw);
    fs::remove(raw);
    const size_t size = static_cast<size_t>(width) * static_cast<size_t>(height);
    std::vector<std::string> frames;
    // The raw output has no frame headers: width and height must be those after the filter, or
    // every cut falls in the wrong place. An incomplete last frame is left out.
    for (size_t at = 0; size > 0 && at + size <= bytes.size(); at += size)
        frames.push_back(bytes.substr(at, size));
    return frames;
}

double Psnr(const std::string& a, const std::string& b) {
    // Frames that cannot be compared score 0, the worst result, so a check for a minimum fails.
    if (a.size() != b.size() || a.empty())
        return 0;
    double squares = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        // The bytes go through unsigned char because char may be signed, which would turn a luma
        // of 200 into -56.
        const double difference = static_cast<unsigned char>(a[i]) -
                                  static_cast<double>(static_cast<unsigned char>(b[i]));
        squares += difference * difference;
    }
    const double mean = squares / static_cast<double>(a.size());
    // Equal frames would divide by zero, so they get 99. A mean squared error of 1 gives about
    // 48.1 dB, and one of 6.5 about 40 dB.
    return mean == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mean);
}

} // namespace kestrova::realtools
