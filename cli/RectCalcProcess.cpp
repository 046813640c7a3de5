// rectcalc's process: the same set-up as the window program, in the same
// order, then the command itself. The platform entries (main.cpp,
// win32/wmain.cpp) only turn their arguments into UTF-8 texts.
#include "cli/RectCalc.h"

#include "err/err.h"
#include "share/Share.h"

#include <cerrno>
#include <cstdio>
#include <exception>
#include <new>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {

// Standard output and error through the C library: stdout keeps its buffer
// until Flush, stderr writes at once.
class TFileOutput final : public TOutput {
  public:
    explicit TFileOutput(std::FILE* file) : File(file) {}
    void Write(std::string_view bytes) override {
        std::fwrite(bytes.data(), 1, bytes.size(), File);
    }
    void Flush() override { std::fflush(File); }

  private:
    std::FILE* File;
};

// Standard input from the descriptor itself: one read gives what has come
// so far (a typed line), where fread would wait to fill the whole block.
class TStandardInput final : public TInput {
  public:
    std::size_t Read(char* buffer, std::size_t size) override {
        for (;;) {
#ifdef _WIN32
            const int got = _read(0, buffer, static_cast<unsigned>(size));
#else
            const ssize_t got = read(STDIN_FILENO, buffer, size);
#endif
            if (got > 0)
                return static_cast<std::size_t>(got);
            if (got == 0 || errno != EINTR)
                return 0;
        }
    }
};

} // namespace

int RectCalcProcess(const std::vector<std::string>& args) {
    InitFpu();
    StartErrorModule();
    EnableLinks();
    TStandardInput in;
    TFileOutput out(stdout), err(stderr);
    int code = kExitFault;
    try {
        code = RunRectCalc(args, in, out, err);
    } catch (const std::bad_alloc&) {
        out.Flush();
        err.Write("Out of memory\n");
    } catch (const std::exception& e) {
        out.Flush();
        err.Write(e.what());
        err.Write("\n");
    }
    out.Flush();
    StopErrorModule();
    return code;
}
