// rectcalc's process: the same set-up as the window program, in the same
// order, then the command itself. The platform entries (main.cpp,
// win32/wmain.cpp) only turn their arguments into UTF-8 texts.
#include "cli/RectCalc.h"

#include "err/err.h"
#include "share/Share.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>

#ifdef _WIN32
#include <io.h>
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <poll.h>
#include <unistd.h>
#endif

namespace {

// The C library's errno for a failed write or read; on Windows the system's
// own code tells more (a closed pipe leaves errno at EINVAL).
int FailureCause() {
    const int error = errno;
#ifdef _WIN32
    switch (GetLastError()) {
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:
    case ERROR_PIPE_NOT_CONNECTED:
        return EPIPE;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_INVALID_HANDLE:
        return EBADF;
    default:
        break;
    }
#endif
    return error;
}

// Standard output and error through the C library: stdout keeps its buffer
// until Flush (or until the buffer is full), stderr writes at once. Only
// standard output reports its failures: a message about a broken standard
// error would have nowhere to go.
class TFileOutput final : public TOutput {
  public:
    TFileOutput(std::FILE* file, bool report) : File(file), Report(report) {}
    void Write(std::string_view bytes) override {
        Clear();
        if (std::fwrite(bytes.data(), 1, bytes.size(), File) != bytes.size())
            Failed();
    }
    void Flush() override {
        Clear();
        if (std::fflush(File) != 0)
            Failed();
    }

  private:
    static void Clear() {
        errno = 0;
#ifdef _WIN32
        SetLastError(0);
#endif
    }
    void Failed() const {
        if (Report)
            throw TStreamError(StreamErrorText(true, FailureCause()));
    }

    std::FILE* File;
    bool Report;
};

// Standard input from the descriptor itself: one read gives what has come
// so far (a typed line), where fread would wait to fill the whole block.
class TStandardInput final : public TInput {
  public:
    std::size_t Read(char* buffer, std::size_t size) override {
        for (;;) {
#ifdef _WIN32
            SetLastError(0);
            const int got = _read(0, buffer, static_cast<unsigned>(size));
#else
            const ssize_t got = read(STDIN_FILENO, buffer, size);
#endif
            if (got >= 0)
                return static_cast<std::size_t>(got);
            const int error = FailureCause();
            if (error == EINTR)
                continue;
#ifndef _WIN32
            // A descriptor left non-blocking by whoever started us: wait for
            // the input as a blocking one would.
            if (error == EAGAIN
#if EWOULDBLOCK != EAGAIN
                || error == EWOULDBLOCK
#endif
            ) {
                pollfd ready{STDIN_FILENO, POLLIN, 0};
                poll(&ready, 1, -1);
                continue;
            }
#endif
            throw TStreamError(StreamErrorText(false, error));
        }
    }
};

// Flushes what can still be flushed before a last message; a standard output
// that has failed once is not reported twice.
void FlushBeforeMessage(TOutput& out) {
    try {
        out.Flush();
    } catch (const TStreamError&) {
    }
}

} // namespace

std::string StreamErrorText(bool writing, int error) {
    std::string text =
        writing ? "rectcalc: cannot write standard output" : "rectcalc: cannot read standard input";
    const char* why = nullptr;
    switch (error) {
    case 0:
        return text;
    case EPIPE:
        why = "the pipe has no reader any more";
        break;
    case ENOSPC:
        why = "no space left on the device";
        break;
    case EBADF:
        why = writing ? "it is not open for writing" : "it is not open for reading";
        break;
    case EISDIR:
        why = "it is a directory";
        break;
    default:
        why = std::strerror(error);
        break;
    }
    return text + ": " + why;
}

int RectCalcProcess(const std::vector<std::string>& args, TLanguage language) {
    InitFpu();
    StartErrorModule();
    EnableLinks();
    TStandardInput in;
    // Whole blocks, on a terminal too: the answers so far are flushed before
    // every read and every warning, so a typed line still gets its answer at
    // once. The browser build's C library would otherwise buffer lines even
    // into a pipe (it takes every descriptor for a terminal), two system
    // writes an answer in a batch.
    std::setvbuf(stdout, nullptr, _IOFBF, 1 << 16);
    TFileOutput out(stdout, true), err(stderr, false);
    int code = kExitFault;
    try {
        code = RunRectCalc(args, in, out, err, language);
        // The last answers are still in the buffer: their write can fail too.
        out.Flush();
    } catch (const TStreamError& e) {
        code = kExitStream;
        FlushBeforeMessage(out);
        err.Write(e.what());
        err.Write("\n");
    } catch (const std::bad_alloc&) {
        FlushBeforeMessage(out);
        err.Write("Out of memory\n");
    } catch (const std::exception& e) {
        FlushBeforeMessage(out);
        err.Write(e.what());
        err.Write("\n");
    }
    StopErrorModule();
    return code;
}
