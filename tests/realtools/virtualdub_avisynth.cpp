// SPDX-License-Identifier: GPL-2.0-or-later
// Stands in for VirtualDub, as far as a run of Kestrova needs it, over the real AviSynth:
//
//     <folder>\VirtualDub.exe /x /r
//
// reads VirtualDub.jobs from its own folder as VirtualDub reads a job list, and runs each job
// that waits ("// $state 0"): its script's VirtualDub.Open("...") names the source, which it
// opens through Video for Windows (AVIFileOpen), as VirtualDub does, so that AviSynth
// evaluates it; a filter's SetClipping(left,top,right,bottom[,...]) crops the frame, a
// filter's Config(width,height[,...]) resizes it (bilinear), and
// VirtualDub.video.SetRange(start,end) leaves out start milliseconds at the beginning and end
// at the end. VirtualDub.SaveAVI("...") names the AVI it writes: the frames in 24-bit RGB,
// uncompressed, at the source's rate. It then rewrites the job list with the job's state as
// VirtualDub does, "// $state 2" when it is done, or "// $state 5" and a line
// "// $error "..."" when it failed, and ends with status 0 either way, as VirtualDub does.
//
// A 32-bit Windows program, since the AviSynth it drives is one. Texts in the job list are in
// the ANSI code page.

#include <windows.h>

#include <vfw.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Why a job failed, as its "$error" line tells it.
struct JobFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Pixels to take off each edge, not coordinates: with right = 8 the last 8 columns go. All zeros,
// the default, keep the whole frame.
struct Crop {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// What one job asks for.
struct Job {
    std::string source;
    std::string avi;
    Crop crop;
    // Stays empty when no Config line is found, and RunJob then keeps the size that the crop
    // leaves.
    std::optional<std::pair<int, int>> size;
    // Both times stay in milliseconds here, because turning them into frame numbers needs the
    // source's rate, which RunJob knows only once the source is open.
    double startMilliseconds = 0;
    double endMilliseconds = 0;
};

// A frame in 24-bit RGB, top row first.
struct Frame {
    int width = 0, height = 0;
    // Holds width * height * 3 bytes in the order R, G, B, with no padding between rows, so a
    // pixel starts at (row * width + column) * 3. The crop, the resize and the AVI writer all
    // index it this way.
    std::vector<uint8_t> rgb;
};

std::string FolderOfThisProgram() {
    char file[MAX_PATH * 4] = {};
    const DWORD length = ::GetModuleFileNameA(nullptr, file, sizeof file);
    std::string path(file, length);
    // Keeps the trailing backslash, so main can append a file name directly. Without a backslash
    // in the path, npos + 1 wraps to 0 and the result is empty, which makes the name relative to
    // the current folder.
    return path.substr(0, path.find_last_of('\\') + 1);
}

// Reads in binary, so the carriage returns stay in the text and Lines has to strip them. On
// failure it returns false and leaves text as it was.
bool ReadWhole(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// The lines of a text, without their line ends.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    // A line end at the very end of the text adds no empty line, while blank lines in between are
    // kept as empty strings, so that main can write the list back with its layout. "a\r\n\r\nb"
    // gives "a", "" and "b".
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// The string argument of the call "name(" on line, its doubled backslashes undone.
std::optional<std::string> StringArgument(const std::string& line, const std::string& name) {
    // The opening quote is part of what is searched for, so a call whose first argument is not a
    // string gives nullopt. The + 2 in the loop below skips the bracket and that quote.
    const size_t at = line.find(name + "(\"");
    if (at == std::string::npos)
        return std::nullopt;
    std::string value;
    for (size_t i = at + name.size() + 2; i < line.size(); ++i) {
        if (line[i] == '"')
            return value;
        // A backslash is dropped and the character after it is taken as it is: C:\\clips\\a.avs in
        // the script becomes C:\clips\a.avs, and an escaped quote does not end the string.
        if (line[i] == '\\' && i + 1 < line.size())
            ++i;
        value += line[i];
    }
    // The closing quote never came, so the line counts as not having the call at all.
    return std::nullopt;
}

// The numbers inside the call "name(" on line.
std::optional<std::vector<double>> NumberArguments(const std::string& line,
                                                   const std::string& name) {
    // The dot in front makes the whole method name match: "Config" is not found in a call such as
    // ".SetConfig(". It also accounts for the + 2 below, one for the dot and one for the bracket.
    const size_t at = line.find("." + name + "(");
    if (at == std::string::npos)
        return std::nullopt;
    const size_t open = at + name.size() + 2;
    const size_t close = line.find(')', open);
    if (close == std::string::npos)
        return std::nullopt;
    std::vector<double> numbers;
    const std::string inside = line.substr(open, close - open);
    size_t start = 0;
    // The test is <= so that an empty last piece is seen too. "1,2," gives the pieces "1", "2" and
    // "", and the empty one throws, as does a call with nothing between its brackets.
    while (start <= inside.size()) {
        size_t comma = inside.find(',', start);
        if (comma == std::string::npos)
            comma = inside.size();
        const std::string piece = inside.substr(start, comma - start);
        char* end = nullptr;
        numbers.push_back(std::strtod(piece.c_str(), &end));
        // strtod leaves end at the start of the piece when it finds no number there. Throwing
        // makes the job fail with the line in its error, rather than run with a value of 0.
        if (piece.empty() || end == piece.c_str())
            throw JobFailure("cannot read the arguments of " + name + " in: " + line);
        start = comma + 1;
    }
    return numbers;
}

// Goes through the script once and tries the known calls on each line in a fixed order; lines with
// none of them are skipped. When a call occurs more than once, the last one counts. Throws
// JobFailure when arguments are too few or unreadable, or when the source or the output is not
// named.
Job ReadJob(const std::vector<std::string>& script) {
    Job job;
    bool opened = false;
    bool saved = false;
    for (const std::string& line : script) {
        if (auto source = StringArgument(line, "VirtualDub.Open")) {
            job.source = *source;
            opened = true;
        } else if (auto avi = StringArgument(line, "VirtualDub.SaveAVI")) {
            job.avi = *avi;
            saved = true;
        } else if (auto range = NumberArguments(line, "SetRange")) {
            if (range->size() != 2)
                throw JobFailure("SetRange takes two values: " + line);
            job.startMilliseconds = (*range)[0];
            job.endMilliseconds = (*range)[1];
        } else if (auto clipping = NumberArguments(line, "SetClipping")) {
            // Values after the fourth are accepted and ignored, and fractions are cut off by the
            // casts, so 8.9 becomes 8. Whether the crop fits the picture is checked in Cropped,
            // since the frame size is not known here.
            if (clipping->size() < 4)
                throw JobFailure("SetClipping takes four values or more: " + line);
            job.crop = {static_cast<int>((*clipping)[0]), static_cast<int>((*clipping)[1]),
                        static_cast<int>((*clipping)[2]), static_cast<int>((*clipping)[3])};
        } else if (auto config = NumberArguments(line, "Config")) {
            if (config->size() < 2)
                throw JobFailure("Config takes two values or more: " + line);
            job.size = {static_cast<int>((*config)[0]), static_cast<int>((*config)[1])};
        }
    }
    // Flags rather than a test for empty names: what counts is that both calls were found,
    // whatever text they hold.
    if (!opened || !saved)
        throw JobFailure("the job opens or saves nothing");
    return job;
}

uint8_t Clamped(double value) {
    // Rounds before limiting, and limits before narrowing. A result of 278 becomes 255; cast
    // directly to eight bits it would wrap to 22. The bounds are long because lround returns long.
    return static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

// A frame as AviSynth delivers it through Video for Windows: planar YV12 (Y, then V, then
// U), packed 24-bit RGB bottom-up, or packed 32-bit RGB bottom-up.
Frame ToRgb(const std::vector<uint8_t>& data, const BITMAPINFOHEADER& format) {
    // The height can be negative in a bitmap header, so its absolute value is used for the frame
    // and for the buffer arithmetic below.
    Frame frame{static_cast<int>(format.biWidth), std::abs(static_cast<int>(format.biHeight)), {}};
    const size_t w = static_cast<size_t>(frame.width);
    const size_t h = static_cast<size_t>(frame.height);
    frame.rgb.resize(w * h * 3);
    if (format.biCompression == MAKEFOURCC('Y', 'V', '1', '2')) {
        const uint8_t* y = data.data();
        // The three planes follow each other without gaps, and V and U have half the width and
        // half the height of Y. For 720x576, V starts at byte 414720 and U another 103680 bytes
        // later.
        const uint8_t* v = y + w * h;
        const uint8_t* u = v + (w / 2) * (h / 2);
        for (size_t row = 0; row < h; ++row)
            for (size_t column = 0; column < w; ++column) {
                // Luma 16 maps to black and 235 to white when both chroma values are 128: 1.164 *
                // 219 is about 254.9, which rounds to 255. Values outside that range are caught by
                // Clamped.
                const double luma = 1.164 * (y[row * w + column] - 16);
                // Each block of 2x2 pixels shares one chroma sample. With w = 8, the pixel at row
                // 3, column 5 uses sample 1 * 4 + 2 = 6, and so does its neighbour at row 2,
                // column 4.
                const size_t chroma = (row / 2) * (w / 2) + column / 2;
                const double cb = u[chroma] - 128.0;
                const double cr = v[chroma] - 128.0;
                uint8_t* out = &frame.rgb[(row * w + column) * 3];
                out[0] = Clamped(luma + 1.596 * cr);
                out[1] = Clamped(luma - 0.392 * cb - 0.813 * cr);
                out[2] = Clamped(luma + 2.017 * cb);
            }
        return frame;
    }
    if (format.biCompression == BI_RGB && (format.biBitCount == 24 || format.biBitCount == 32)) {
        const size_t bytes = format.biBitCount / 8u;
        // DIB rows are padded to a multiple of four bytes: 5 pixels of 24 bits take 15 bytes and a
        // stride of 16. With 32 bits a pixel the rounding changes nothing.
        const size_t stride = (w * bytes + 3) / 4 * 4;
        for (size_t row = 0; row < h; ++row)
            for (size_t column = 0; column < w; ++column) {
                // The last row in memory is the top of the picture, hence h - 1 - row. The bytes
                // of a pixel lie there as B, G, R, so the first and third are swapped; a fourth
                // byte is skipped.
                const uint8_t* in = &data[(h - 1 - row) * stride + column * bytes];
                uint8_t* out = &frame.rgb[(row * w + column) * 3];
                out[0] = in[2];
                out[1] = in[1];
                out[2] = in[0];
            }
        return frame;
    }
    throw JobFailure("the source delivers frames in a format this stand-in does not read");
}

// Cuts the given margins off and returns a new frame. 720x576 with left = 8 and right = 8 gives
// 704x576.
Frame Cropped(const Frame& frame, const Crop& crop) {
    const int width = frame.width - crop.left - crop.right;
    const int height = frame.height - crop.top - crop.bottom;
    // Has to come before the allocation and the copy: a negative margin would read outside the
    // source frame, and a negative size would turn into a huge count when cast to size_t.
    if (crop.left < 0 || crop.top < 0 || crop.right < 0 || crop.bottom < 0 || width <= 0 ||
        height <= 0)
        throw JobFailure("the clipping leaves no picture");
    Frame out{width, height, std::vector<uint8_t>(static_cast<size_t>(width * height) * 3)};
    for (int row = 0; row < height; ++row)
        std::copy_n(
            &frame.rgb[static_cast<size_t>(((row + crop.top) * frame.width + crop.left) * 3)],
            width * 3, &out.rgb[static_cast<size_t>(row * width * 3)]);
    return out;
}

// Bilinear, with pixel centres on both grids aligned.
Frame Resized(const Frame& frame, int width, int height) {
    if (width <= 0 || height <= 0)
        throw JobFailure("the resize asks for no picture");
    if (width == frame.width && height == frame.height)
        return frame;
    Frame out{width, height, std::vector<uint8_t>(static_cast<size_t>(width * height) * 3)};
    for (int row = 0; row < height; ++row) {
        // Maps the centre of the output row to a position in the source. From 4 rows to 2, row 0
        // falls at 0.5 * 4 / 2 - 0.5 = 0.5, halfway between source rows 0 and 1. When enlarging,
        // positions beyond the outer centres are clamped, so the edge pixels are repeated: from 2
        // rows to 4, row 0 would be at -0.25 and becomes 0.
        const double y =
            std::clamp((row + 0.5) * frame.height / height - 0.5, 0.0, frame.height - 1.0);
        const int y0 = static_cast<int>(y);
        // On the last source row there is no next one, so y1 equals y0 and the blend gives that
        // row itself. x1 does the same for columns.
        const int y1 = std::min(y0 + 1, frame.height - 1);
        const double fy = y - y0;
        for (int column = 0; column < width; ++column) {
            const double x =
                std::clamp((column + 0.5) * frame.width / width - 0.5, 0.0, frame.width - 1.0);
            const int x0 = static_cast<int>(x);
            const int x1 = std::min(x0 + 1, frame.width - 1);
            const double fx = x - x0;
            for (int c = 0; c < 3; ++c) {
                auto at = [&](int yy, int xx) {
                    return static_cast<double>(
                        frame.rgb[static_cast<size_t>((yy * frame.width + xx) * 3 + c)]);
                };
                // Blends along the two source rows first and then between them. The values stay
                // double until Clamped, so rounding happens once.
                const double top = at(y0, x0) * (1 - fx) + at(y0, x1) * fx;
                const double bottom = at(y1, x0) * (1 - fx) + at(y1, x1) * fx;
                out.rgb[static_cast<size_t>((row * width + column) * 3 + c)] =
                    Clamped(top * (1 - fy) + bottom * fy);
            }
        }
    }
    return out;
}

// Releases an AVIFile object when it goes.
template <class T, ULONG (*release)(T)> class Held {
public:
    // Starts with a null object, so when the opening call fails without setting it, the destructor
    // has nothing to release.
    Held() = default;
    ~Held() {
        if (object_)
            release(object_);
    }
    // A copy would release the same object twice.
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    // For the call that fills the object in. It does not release an object already held, so it is
    // meant for one use on an empty Held.
    T* Out() { return &object_; }
    T Get() const { return object_; }

private:
    T object_ = nullptr;
};
// AVIFileRelease is a __stdcall function, and on 32-bit Windows that is part of its type, so it
// does not fit the plain function pointer Held takes. This wrapper and ReleaseStream bridge the
// difference.
ULONG ReleaseFile(PAVIFILE file) {
    return ::AVIFileRelease(file);
}
ULONG ReleaseStream(PAVISTREAM stream) {
    return ::AVIStreamRelease(stream);
}

// Little-endian writing of the AVI file, RIFF chunk by chunk.
class RiffWriter {
public:
    void U32(uint32_t value) {
        for (int i = 0; i < 4; ++i)
            bytes_.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
    void U16(uint16_t value) {
        bytes_.push_back(static_cast<char>(value & 0xFF));
        bytes_.push_back(static_cast<char>(value >> 8));
    }
    void Code(const char* code) { bytes_.append(code, 4); }
    // Opens a chunk (or a list, with its type); returns where its size goes.
    size_t Open(const char* code, const char* listType = nullptr) {
        Code(code);
        const size_t at = bytes_.size();
        U32(0);
        if (listType)
            Code(listType);
        return at;
    }
    void Close(size_t at) {
        // Counts what follows the size field, including a list's type, but not the eight bytes of
        // code and size themselves.
        const uint32_t size = static_cast<uint32_t>(bytes_.size() - at - 4);
        for (int i = 0; i < 4; ++i)
            bytes_[at + static_cast<size_t>(i)] = static_cast<char>((size >> (8 * i)) & 0xFF);
        // RIFF chunks start at even offsets. The padding byte is added after the size is taken, so
        // the chunk's own size leaves it out while the list around it counts it.
        if (bytes_.size() % 2 != 0)
            bytes_.push_back('\0');
    }
    void Append(const std::string& data) { bytes_ += data; }
    size_t Size() const { return bytes_.size(); }
    const std::string& Bytes() const { return bytes_; }

private:
    std::string bytes_;
};

// An uncompressed AVI of 24-bit frames, bottom-up as a DIB.
void WriteAvi(const std::string& path, const std::vector<Frame>& frames, int width, int height,
              DWORD rate, DWORD scale) {
    const uint32_t stride = (static_cast<uint32_t>(width) * 3 + 3) / 4 * 4;
    const uint32_t image = stride * static_cast<uint32_t>(height);
    const uint32_t count = static_cast<uint32_t>(frames.size());
    RiffWriter avi;
    const size_t riff = avi.Open("RIFF", "AVI ");
    const size_t hdrl = avi.Open("LIST", "hdrl");
    const size_t avih = avi.Open("avih");
    // The rate is the fraction rate / scale, so a frame lasts scale / rate seconds: 30000 / 1001
    // gives 33367 microseconds after rounding. Starting with 1e6 makes the arithmetic floating
    // point.
    avi.U32(static_cast<uint32_t>(std::llround(1e6 * scale / rate))); // microseconds a frame
    avi.U32(0);
    avi.U32(0);
    avi.U32(0x10); // AVIF_HASINDEX
    avi.U32(count);
    avi.U32(0);
    avi.U32(1);
    avi.U32(image);
    avi.U32(static_cast<uint32_t>(width));
    avi.U32(static_cast<uint32_t>(height));
    for (int i = 0; i < 4; ++i)
        avi.U32(0);
    avi.Close(avih);
    const size_t strl = avi.Open("LIST", "strl");
    const size_t strh = avi.Open("strh");
    avi.Code("vids");
    avi.U32(0); // uncompressed
    avi.U32(0);
    avi.U16(0);
    avi.U16(0);
    avi.U32(0);
    // The stream header keeps the source's fraction as it is, so a rate such as 30000 / 1001 is
    // not rounded here as it is in the main header.
    avi.U32(scale);
    avi.U32(rate);
    avi.U32(0);
    avi.U32(count);
    avi.U32(image);
    avi.U32(0xFFFFFFFF);
    avi.U32(0);
    avi.U16(0);
    avi.U16(0);
    avi.U16(static_cast<uint16_t>(width));
    avi.U16(static_cast<uint16_t>(height));
    avi.Close(strh);
    const size_t strf = avi.Open("strf");
    avi.U32(40);
    avi.U32(static_cast<uint32_t>(width));
    avi.U32(static_cast<uint32_t>(height));
    avi.U16(1);
    avi.U16(24);
    avi.U32(BI_RGB);
    avi.U32(image);
    for (int i = 0; i < 4; ++i)
        avi.U32(0);
    avi.Close(strf);
    avi.Close(strl);
    avi.Close(hdrl);
    const size_t movi = avi.Open("LIST", "movi");
    std::vector<uint32_t> offsets;
    // One buffer serves all frames. The padding bytes at the end of a row are never written in the
    // loop and so stay zero.
    std::string dib(image, '\0');
    for (const Frame& frame : frames) {
        for (int row = 0; row < height; ++row)
            for (int column = 0; column < width; ++column) {
                const uint8_t* in = &frame.rgb[static_cast<size_t>((row * width + column) * 3)];
                // The reverse of what ToRgb does: the top row goes to the end of the buffer, and
                // R, G, B becomes B, G, R.
                char* out = &dib[static_cast<size_t>(height - 1 - row) * stride +
                                 static_cast<size_t>(column) * 3];
                out[0] = static_cast<char>(in[2]);
                out[1] = static_cast<char>(in[1]);
                out[2] = static_cast<char>(in[0]);
            }
        // Index offsets count from the "movi" type, which lies 4 bytes after the position that
        // Open returned. The first frame's chunk therefore gets 4, and the second 4 + 8 + image.
        // It has to be taken before the chunk is opened.
        offsets.push_back(static_cast<uint32_t>(avi.Size() - movi - 4));
        const size_t chunk = avi.Open("00db");
        avi.Append(dib);
        avi.Close(chunk);
    }
    avi.Close(movi);
    const size_t idx1 = avi.Open("idx1");
    for (uint32_t offset : offsets) {
        avi.Code("00db");
        avi.U32(0x10); // a key frame
        avi.U32(offset);
        avi.U32(image);
    }
    avi.Close(idx1);
    avi.Close(riff);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << avi.Bytes();
    // Closing before the test flushes what is still buffered, so a write that fails only then, as
    // on a full disk, is reported too. A file that could not be opened ends up in the same test.
    out.close();
    if (!out)
        throw JobFailure("cannot write " + path);
}

// Opens the source, turns the time range into frame numbers, takes each frame through ToRgb,
// Cropped and, when asked, Resized, and passes them all to WriteAvi. Any failure leaves as a
// JobFailure, which main turns into the job's state.
void RunJob(const Job& job) {
    Held<PAVIFILE, ReleaseFile> file;
    const HRESULT opened =
        ::AVIFileOpenA(file.Out(), job.source.c_str(), OF_READ | OF_SHARE_DENY_WRITE, nullptr);
    if (opened != 0)
        throw JobFailure("cannot open " + job.source);
    // Declared after file so that it is destroyed first: the stream is released before the file it
    // came from, also when an exception leaves the function.
    Held<PAVISTREAM, ReleaseStream> video;
    if (::AVIFileGetStream(file.Get(), video.Out(), streamtypeVIDEO, 0) != 0)
        throw JobFailure(job.source + " has no video");
    AVISTREAMINFOA info{};
    ::AVIStreamInfoA(video.Get(), &info, sizeof info);
    BITMAPINFOHEADER format{};
    LONG formatSize = sizeof format;
    ::AVIStreamReadFormat(video.Get(), 0, &format, &formatSize);

    // The cast comes first so that the division is not done in integers. 25 / 1 gives 0.025 frames
    // a millisecond.
    const double framesPerMillisecond = static_cast<double>(info.dwRate) / info.dwScale / 1000;
    const long length = static_cast<long>(info.dwLength);
    const long first = std::lround(job.startMilliseconds * framesPerMillisecond);
    // One past the last frame to keep. With 100 frames at 25 a second, a start of 1000 and an end
    // of 2000 give first = 25 and last = 50, so frames 25 to 49 are written. Signed numbers let an
    // end longer than the clip go below zero, where the next test catches it.
    const long last = length - std::lround(job.endMilliseconds * framesPerMillisecond);
    // A negative start or end would reach outside the clip and fails here as well. After this test
    // there is at least one frame, so width and height are set by the time WriteAvi gets them.
    if (first < 0 || last <= first || last > length)
        throw JobFailure("the range leaves no frame");

    // An uncompressed format may give its image size as 0; the buffer is then 64 MiB. It is reused
    // for each frame, which ToRgb copies out of it before the next read.
    std::vector<uint8_t> data(format.biSizeImage != 0 ? format.biSizeImage : 64u << 20);
    std::vector<Frame> frames;
    int width = 0, height = 0;
    for (long i = first; i < last; ++i) {
        LONG bytes = 0;
        LONG samples = 0;
        if (::AVIStreamRead(video.Get(), i, 1, data.data(), static_cast<LONG>(data.size()), &bytes,
                            &samples) != 0)
            throw JobFailure("cannot read frame " + std::to_string(i));
        // The crop comes before the resize whatever the order of their lines in the script, so its
        // margins are in pixels of the source.
        Frame frame = Cropped(ToRgb(data, format), job.crop);
        if (job.size)
            frame = Resized(frame, job.size->first, job.size->second);
        width = frame.width;
        height = frame.height;
        frames.push_back(std::move(frame));
    }
    // Runs only after every frame has been read, so a frame that fails leaves the output file
    // untouched.
    WriteAvi(job.avi, frames, width, height, info.dwRate, info.dwScale);
}

// The job list with the state of the job whose "$state" line is at stateLine set, and its
// error after it when it failed.
void SetState(std::vector<std::string>& lines, size_t stateLine, const std::string& error) {
    // An empty error means success, so a failure must come with a text. The inserted error line
    // moves all later lines down by one, and any index the caller holds beyond stateLine is then
    // out of date.
    lines[stateLine] = error.empty() ? "// $state 2" : "// $state 5";
    if (!error.empty())
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(stateLine) + 1,
                     "// $error \"" + error + "\"");
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    // Both this return and the one for an unreadable list come before any job is touched, so the
    // waiting jobs keep their state in the file.
    if (arguments != std::vector<std::string>{"/x", "/r"}) {
        std::fprintf(stderr, "VirtualDub stand-in: expected /x /r\n");
        return 0;
    }
    const std::string jobsFile = FolderOfThisProgram() + "VirtualDub.jobs";
    std::string text;
    if (!ReadWhole(jobsFile, text)) {
        std::fprintf(stderr, "VirtualDub stand-in: cannot read %s\n", jobsFile.c_str());
        return 0;
    }
    std::vector<std::string> lines = Lines(text);
    ::CoInitialize(nullptr);
    ::AVIFileInit();
    // The size is read anew on each turn because SetState may insert a line. An inserted error
    // line is the next one looked at, and as it is no state line, the loop passes over it.
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] != "// $state 0")
            continue;
        std::vector<std::string> script;
        size_t end = i;
        // Copies from the state line up to the end mark, or to the end of the list when there is
        // none. The copy is complete before SetState changes the lines.
        while (end < lines.size() && lines[end] != "// $endjob")
            script.push_back(lines[end++]);
        std::string error;
        // Catches every standard exception, not just JobFailure, so one failed job, even for lack
        // of memory, is recorded and the next still runs. What RunJob held is released on the way
        // out, before AVIFileExit.
        try {
            RunJob(ReadJob(script));
        } catch (const std::exception& failure) {
            error = failure.what();
            std::fprintf(stderr, "VirtualDub stand-in: %s\n", error.c_str());
        }
        SetState(lines, i, error);
    }
    ::AVIFileExit();
    std::string rewritten;
    // Ends each line with a carriage return and line feed, the last one included, whichever line
    // ends the file had before.
    for (const std::string& line : lines)
        rewritten += line + "\r\n";
    // The list is written once, after the last job, so while jobs run the file still shows their
    // old states.
    std::ofstream(jobsFile, std::ios::binary | std::ios::trunc) << rewritten;
    return 0;
}
