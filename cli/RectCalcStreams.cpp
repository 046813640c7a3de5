// RunRectCalc on standard streams. Kept apart so that rectcalc, which works
// on the C files, does not pull the stream library into its program file.
#include "cli/RectCalc.h"

#include <istream>
#include <ostream>

namespace {

// A stream that has gone bad is a failed read, not the end of the input.
class TStreamInput final : public TInput {
  public:
    explicit TStreamInput(std::istream& in) : In(in) {}
    std::size_t Read(char* buffer, std::size_t size) override {
        if (In.bad())
            throw TStreamError(StreamErrorText(false, 0));
        In.read(buffer, static_cast<std::streamsize>(size));
        if (In.bad())
            throw TStreamError(StreamErrorText(false, 0));
        return static_cast<std::size_t>(In.gcount());
    }

  private:
    std::istream& In;
};

class TStreamOutput final : public TOutput {
  public:
    TStreamOutput(std::ostream& out, bool report) : Out(out), Report(report) {}
    void Write(std::string_view bytes) override {
        Out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        Check();
    }
    void Flush() override {
        Out.flush();
        Check();
    }

  private:
    void Check() const {
        if (Report && !Out)
            throw TStreamError(StreamErrorText(true, 0));
    }

    std::ostream& Out;
    bool Report;
};

} // namespace

int RunRectCalc(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                std::ostream& err, TLanguage language) {
    TStreamInput input(in);
    TStreamOutput output(out, true), errors(err, false);
    try {
        return RunRectCalc(args, input, output, errors, language);
    } catch (const TStreamError& e) {
        err << e.what() << '\n';
        return kExitStream;
    }
}
