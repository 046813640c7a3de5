// RunRectCalc on standard streams. Kept apart so that rectcalc, which works
// on the C files, does not pull the stream library into its program file.
#include "cli/RectCalc.h"

#include <istream>
#include <ostream>

namespace {

class TStreamInput final : public TInput {
  public:
    explicit TStreamInput(std::istream& in) : In(in) {}
    std::size_t Read(char* buffer, std::size_t size) override {
        In.read(buffer, static_cast<std::streamsize>(size));
        return static_cast<std::size_t>(In.gcount());
    }

  private:
    std::istream& In;
};

class TStreamOutput final : public TOutput {
  public:
    explicit TStreamOutput(std::ostream& out) : Out(out) {}
    void Write(std::string_view bytes) override {
        Out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    void Flush() override { Out.flush(); }

  private:
    std::ostream& Out;
};

} // namespace

int RunRectCalc(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                std::ostream& err) {
    TStreamInput input(in);
    TStreamOutput output(out), errors(err);
    return RunRectCalc(args, input, output, errors);
}
