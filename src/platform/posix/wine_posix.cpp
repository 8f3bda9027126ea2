// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/wine.h"

#include "platform/posix/launch.h"
#include "platform/posix/tool_environment.h"
#include "support/error_info.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <iconv.h>
#include <optional>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace kestrova::platform {
namespace {

// Wine sets itself up on its first start for a user, which takes seconds, tens of them on a
// slow machine; an answer that takes longer than this will not come.
constexpr auto kLongestAnswer = std::chrono::minutes(2);
constexpr int32_t kAnswerPause = 10;

Failure NoAnswer(const std::string& program) {
    return Failure(75, "Wine gave no Windows names for the files of " + program);
}

// Both ends of a pipe, closed when it goes.
class Pipe {
public:
    Pipe() {
        if (::pipe2(ends_, O_CLOEXEC) != 0)
            ends_[0] = ends_[1] = -1;
    }
    ~Pipe() {
        CloseWriteEnd();
        if (ends_[0] >= 0)
            ::close(ends_[0]);
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;

    bool Open() const { return ends_[0] >= 0; }
    int ReadEnd() const { return ends_[0]; }
    int WriteEnd() const { return ends_[1]; }
    void CloseWriteEnd() {
        if (ends_[1] >= 0)
            ::close(ends_[1]);
        ends_[1] = -1;
    }

private:
    int ends_[2] = {-1, -1};
};

// Starts the launcher with its standard output into the pipe and its input from the null
// device; its own process group, so that giving up on it ends Wine's processes with it.
std::optional<pid_t> StartAsking(const Launch& launch, const Pipe& pipe) {
    std::vector<char*> argv;
    for (const std::string& argument : launch.arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    ::posix_spawn_file_actions_adddup2(&actions, pipe.WriteEnd(), STDOUT_FILENO);
    posix_spawnattr_t attributes;
    ::posix_spawnattr_init(&attributes);
    ::posix_spawnattr_setpgroup(&attributes, 0);
    ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    // Wine takes the launcher's arguments in the character set of the locale.
    const ToolEnvironmentBlock environment(environ);
    pid_t pid = 0;
    const int started = ::posix_spawn(&pid, launch.file.c_str(), &actions, &attributes, argv.data(),
                                      environment.Get());
    ::posix_spawnattr_destroy(&attributes);
    ::posix_spawn_file_actions_destroy(&actions);
    if (started != 0)
        return std::nullopt;
    return pid;
}

// Moves what the pipe holds now into answer; false once it is closed and empty.
bool ReadAvailable(int readEnd, std::string& answer) {
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(readEnd, buffer, sizeof buffer);
        if (got > 0)
            answer.append(buffer, static_cast<size_t>(got));
        else if (got == 0)
            return false;
        else if (errno != EINTR)
            return errno == EAGAIN;
    }
}

// The launcher's whole answer, its exit status 0; nothing when it failed or did not answer
// in time, after which its process group is ended.
std::optional<std::string> Answer(const Launch& launch, const std::function<void(int32_t)>& pause) {
    Pipe pipe;
    if (!pipe.Open())
        return std::nullopt;
    const std::optional<pid_t> pid = StartAsking(launch, pipe);
    pipe.CloseWriteEnd();
    if (!pid)
        return std::nullopt;
    ::fcntl(pipe.ReadEnd(), F_SETFL, O_NONBLOCK);
    std::string answer;
    const auto deadline = std::chrono::steady_clock::now() + kLongestAnswer;
    bool open = true;
    int status = 0;
    for (;;) {
        if (open)
            open = ReadAvailable(pipe.ReadEnd(), answer);
        const pid_t ended = ::waitpid(*pid, &status, WNOHANG);
        if (ended == *pid || (ended == -1 && errno != EINTR))
            break;
        if (std::chrono::steady_clock::now() > deadline) {
            ::killpg(*pid, SIGKILL);
            ::waitpid(*pid, &status, 0);
            return std::nullopt;
        }
        pause(kAnswerPause);
    }
    // Wine's own processes may hold the pipe open after the launcher has ended; what the
    // launcher wrote is in it already.
    ReadAvailable(pipe.ReadEnd(), answer);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return answer;
}

// The pieces of text ended by a NUL, in order; what follows the last NUL is dropped.
std::vector<std::string> Records(const std::string& text) {
    std::vector<std::string> records;
    size_t start = 0;
    for (size_t end = text.find('\0'); end != std::string::npos; end = text.find('\0', start)) {
        records.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return records;
}

// The length of the UTF-8 sequence at the start of text, 0 when none begins there.
size_t Utf8SequenceLength(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    const size_t length = lead < 0x80                   ? 1
                          : lead >= 0xC2 && lead < 0xE0 ? 2
                          : lead >= 0xE0 && lead < 0xF0 ? 3
                          : lead >= 0xF0 && lead < 0xF5 ? 4
                                                        : 0;
    if (length == 0 || length > text.size())
        return 0;
    for (size_t i = 1; i < length; ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            return 0;
    const auto second = static_cast<unsigned char>(text[1]);
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second >= 0xA0) ||
        (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second >= 0x90))
        return 0; // too long a form, a surrogate, or beyond U+10FFFF
    return length;
}

// One converter from UTF-8, closed when it goes.
class Converter {
public:
    explicit Converter(const std::string& to) : handle_(::iconv_open(to.c_str(), "UTF-8")) {}
    ~Converter() {
        if (Open())
            ::iconv_close(handle_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool Open() const { return handle_ != reinterpret_cast<iconv_t>(-1); }

    // The whole sequence converted; false when the code page has no such character.
    bool Convert(std::string_view sequence, std::string& out) {
        char buffer[16];
        char* in = const_cast<char*>(sequence.data());
        size_t inLeft = sequence.size();
        char* to = buffer;
        size_t toLeft = sizeof buffer;
        if (::iconv(handle_, &in, &inLeft, &to, &toLeft) == static_cast<size_t>(-1) ||
            ::iconv(handle_, nullptr, nullptr, &to, &toLeft) == static_cast<size_t>(-1))
            return false;
        out.append(buffer, sizeof buffer - toLeft);
        return true;
    }

private:
    iconv_t handle_;
};

} // namespace

// The process start's own rule, so that a program is given Wine's names exactly when Wine
// runs it, also when it is found on the PATH or named by its Windows name.
bool RunsUnderWine(const std::string& program) {
    return LaunchesUnderWine(program);
}

WineView AskWine(const std::string& program, const std::vector<std::string>& paths,
                 const std::function<void(int32_t)>& pause) {
    std::vector<std::string> arguments = {"--names"};
    arguments.insert(arguments.end(), paths.begin(), paths.end());
    std::string whyNot;
    const std::optional<Launch> launch = LauncherUnderWine(program, std::move(arguments), whyNot);
    if (!launch)
        throw NoAnswer(program);
    const std::optional<std::string> answer = Answer(*launch, pause);
    if (!answer)
        throw NoAnswer(program);
    std::vector<std::string> records = Records(*answer);
    if (records.size() != paths.size() + 1 || records[0].empty() ||
        records[0].find_first_not_of("0123456789") != std::string::npos || records[0].size() > 5)
        throw NoAnswer(program);
    WineView view;
    view.codePage = static_cast<uint32_t>(std::stoul(records[0]));
    for (size_t i = 1; i < records.size(); ++i) {
        if (records[i].empty() && !paths[i - 1].empty())
            throw NoAnswer(program);
        view.names.push_back(std::move(records[i]));
    }
    return view;
}

std::string InCodePage(std::string_view text, uint32_t codePage) {
    Converter converter(codePage == 65001 ? "UTF-8" : "CP" + std::to_string(codePage));
    if (!converter.Open())
        throw Failure(5, "Invalid procedure call or argument: no code page " +
                             std::to_string(codePage));
    std::string converted;
    converted.reserve(text.size());
    while (!text.empty()) {
        const size_t length = Utf8SequenceLength(text);
        if (length == 1 || length == 0) {
            // ASCII, which every Windows code page holds as it is, or a byte of no UTF-8.
            converted.push_back(text[0]);
            text.remove_prefix(1);
            continue;
        }
        if (!converter.Convert(text.substr(0, length), converted))
            throw Failure(5, "Invalid procedure call or argument: Wine's code page " +
                                 std::to_string(codePage) + " has no " +
                                 std::string(text.substr(0, length)));
        text.remove_prefix(length);
    }
    return converted;
}

} // namespace kestrova::platform
