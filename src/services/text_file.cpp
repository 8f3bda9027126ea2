// SPDX-License-Identifier: GPL-2.0-or-later
#include "services/text_file.h"

#include "platform/file_system.h"
#include "support/error_info.h"
#include "support/module_names.h"
#include "support/procedure.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>
#include <optional>

namespace kestrova {
namespace {

// One open file; closed when it goes out of scope, also after an Abort.
class OpenFile {
public:
    // False, with nothing open, when the name stands for something that is no regular file.
    [[nodiscard]] bool Open(const std::string& name, const char* mode) {
        // Stored before any check, since failures raised later by Read, PrintLine, Close and
        // Checked take the file's name from here.
        name_ = name;
        if (name.empty())
            throw failures::BadFileName(name);
        const platform::OpenedFile opened = platform::OpenFile(name, mode);
        if (opened.noRegularFile)
            return false;
        if (opened.file == nullptr)
            throw failures::FromErrno(opened.error, name);
        // From here the pointer belongs to file_, so a failure in a later step still closes the
        // file through Closer.
        file_.reset(opened.file);
        return true;
    }

    // Reads at most length bytes from the current position. The memory check comes before the cast
    // to size_t, which on a 32-bit system would cut a larger length down to a wrong small one.
    std::string Read(uint64_t length) {
        if (!platform::MemoryHolds(length))
            throw failures::OutOfMemory();
        std::string bytes(static_cast<size_t>(length), '\0');
        const size_t got = std::fread(bytes.data(), 1, bytes.size(), Checked());
        // A short count alone is no failure: with length 100 and a file that has shrunk to 60
        // bytes, fread gives 60 without an error and the text is cut to 60.
        if (got != bytes.size() && std::ferror(file_.get()))
            throw failures::FromErrno(errno, name_);
        bytes.resize(got);
        return platform::FromSystemText(bytes);
    }

    // Converts the whole value before the first write, so one that the code page cannot hold
    // leaves no part of itself in the file. An empty value writes just the line break.
    void PrintLine(const std::string& value) {
        std::FILE* file = Checked();
        const std::optional<std::string> converted = platform::ToSystemText(value);
        if (!converted)
            throw failures::NotInCodePage(name_);
        const std::string& text = *converted;
        if (std::fwrite(text.data(), 1, text.size(), file) != text.size() ||
            std::fwrite("\r\n", 1, 2, file) != 2)
            throw failures::FromErrno(errno, name_);
    }

    void Close() {
        // Buffered output may reach the disk only in fclose, so a full disk can first show here.
        // The pointer is released beforehand because it is invalid after fclose, even a failed
        // one, and Closer must not close it again.
        if (file_ && std::fclose(file_.release()) != 0)
            throw failures::FromErrno(errno, name_);
    }

private:
    std::FILE* Checked() {
        if (!file_)
            throw failures::BadFileName(name_);
        return file_.get();
    }

    struct Closer {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    std::unique_ptr<std::FILE, Closer> file_;
    std::string name_;
};

void PrintList(Procedure& proc, OpenFile& file, const std::vector<std::string>& list) {
    // The list is counted with a 16-bit index, as the settings and job files always were.
    constexpr int32_t kLast = std::numeric_limits<int16_t>::max();
    int32_t upper = kLast;
    int16_t index = 0;
    const bool enter = proc.If([&] {
        if (list.size() > static_cast<size_t>(kLast) + 1)
            throw failures::Overflow();
        // The size is made signed before the subtraction, so an empty list gives -1 and the loop,
        // which prints before it tests, is not entered. Three values give 2, and indexes 0 to 2
        // are printed.
        upper = static_cast<int32_t>(list.size()) - 1;
        return upper >= 0;
    });
    if (!enter)
        return;
    do {
        proc([&] { file.PrintLine(list[static_cast<size_t>(index)]); });
    } while (proc.Again([&] {
        // Tested before the increment because 32767 + 1 does not fit the 16-bit index.
        if (index == kLast)
            throw failures::Overflow();
        ++index;
        return index <= upper;
    }));
}

} // namespace

std::string ReadFile(const std::string& FileName) {
    std::string result;
    Procedure proc(kMainFormModule, "ReadFile");
    return proc.Run(result, [&] {
        if (proc.If([&] { return FileName.empty() || !platform::IsNormalFile(FileName); }))
            return;
        uint64_t length = 0;
        OpenFile file;
        // A return inside a step leaves only that step's lambda, so this flag carries the result
        // out to where ReadFile itself can stop.
        bool noFile = false;
        proc([&] { length = platform::FileLength(FileName); });
        // What was swapped in for the file since the lookup reads as no file, as at the lookup.
        proc([&] { noFile = !file.Open(FileName, "rb"); });
        if (noFile)
            return;
        proc([&] { result = file.Read(length); });
        proc([&] { file.Close(); });
    });
}

void WriteFile(const std::string& FileName, const WriteBody& Body, bool Append) {
    Procedure proc(kMainFormModule, "WriteFile");
    proc.Run([&] {
        OpenFile file;
        proc([&] {
            // Both modes are binary, so the CR LF that PrintLine writes is not translated again.
            if (!file.Open(FileName, Append ? "ab" : "wb"))
                throw failures::PathFileAccess(FileName);
        });
        if (const auto* list = std::get_if<std::vector<std::string>>(&Body))
            PrintList(proc, file, *list);
        else if (const auto* text = std::get_if<std::string>(&Body))
            proc([&] { file.PrintLine(*text); });
        proc([&] { file.Close(); });
    });
}

} // namespace kestrova
