// The recording platform: the native side of every control is a line in a
// log ("Edit#3 SetText 12,5"), written for each thing the model asks of a
// platform, with the values read from the model's state. Its only widget of
// its own is the edit box's text and selection, as Fl_Input is FLTK's.
// Nothing is drawn and no display is needed; time is a virtual clock.
#pragma once

#include "toolkit/peer/Peer.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace tk::headless {

// The text metrics of the recording platform, the same for every face: an em
// of E pixels (E = -height, or 11 for height 0, or height * 4 / 5 for a
// positive cell height) gives characters (E + 1) / 2 wide and lines E * 4 / 3
// high, bold adds one pixel per character. Tests compute expected label sizes
// from these.
std::int32_t EmPixels(const FontSpec& font);
std::int32_t TextWidth(const FontSpec& font, const Text& text);
std::int32_t LineHeight(const FontSpec& font);

// One drawing operation seen by a recording canvas.
struct PaintOp {
    enum class What { Fill, StretchMode, Stretch, Draw } what = What::Fill;
    Rect rect;       // Fill, Stretch; Draw: left/top only
    Color color = 0; // Fill: the colour as given
    int mode = 0;    // StretchMode; Stretch: the mode in force
    const Bitmap* bitmap = nullptr;
};

// Records what is drawn; no mode is in force until one is set (0).
class RecordingCanvas final : public peer::CanvasBase {
  public:
    RecordingCanvas(std::int32_t w, std::int32_t h) : CanvasBase(w, h, 0) {}
    void FillRect(const Rect& r, Color color) override;
    void SetStretchMode(int mode) override;
    void StretchDraw(const Bitmap& bitmap, const Rect& r) override;
    void Draw(const Bitmap& bitmap, std::int32_t x, std::int32_t y) override;
    const std::vector<PaintOp>& Ops() const { return ops_; }

  private:
    std::vector<PaintOp> ops_;
};

struct MessageBoxRecord {
    Text text;
    Text caption;
    MsgIcon icon = MsgIcon::Plain;
};

class RecordingPlatform;

// One control's native side: its log lines and, for an edit box, the text the
// user types into it.
class RecordingPeer final : public peer::ControlPeer {
  public:
    RecordingPeer(RecordingPlatform& p, const peer::PeerInit& init);
    Handle NativeHandle() const override;
    Rect FrameInsets() const override;
    void Realize() override;
    void Apply(std::uint32_t aspects) override;
    void Destroy() override;
    void Raise() override;
    void Invalidate() override { ++invalidations_; }
    void Focus() override;
    void Capture(bool on) override;
    void BeginUserMove() override;
    Text ReadText() const override { return text_; }
    void Selection(std::int32_t& start, std::int32_t& end) const override {
        start = selStart_, end = selEnd_;
    }
    void SetSelection(std::int32_t start, std::int32_t end) override;
    void ReplaceSelection(const Text& text) override;

    peer::Events& Events() const { return *init_.events; }
    // The native edit's own handling of a key the model left to it: insert
    // the character, or delete on backspace and Delete.
    void NativeKey(std::int32_t key, char ch);
    int Invalidations() const { return invalidations_; }

  private:
    void Record(const std::string& what);
    const peer::State& S() const { return *init_.state; }
    RecordingPlatform& p_;
    peer::PeerInit init_;
    Text text_;
    std::int32_t selStart_ = 0, selEnd_ = 0;
    int invalidations_ = 0;
};

class RecordingPlatform final : public peer::Platform {
  public:
    // --- peer::Platform
    std::string_view Name() const override { return "headless"; }
    peer::Capabilities Caps() const override { return caps_; }
    std::unique_ptr<peer::ControlPeer> NewPeer(const peer::PeerInit& init) override;
    std::unique_ptr<peer::TipPeer> NewTip() override;
    std::unique_ptr<Bitmap> NewBitmap() override;
    // Runs the next queued action; with none left the program's loop ends.
    void Pump(bool wait) override;
    std::uintptr_t StartTimer(std::int32_t ms, std::function<void()> due) override;
    void StopTimer(std::uintptr_t timer) override;
    void ShowMessageBox(const Text& text, const Text& caption, MsgIcon icon) override;
    std::int32_t ScreenDpiY() override;
    void PointerPosition(std::int32_t& x, std::int32_t& y) const override {
        x = pointerX_, y = pointerY_;
    }
    void MeasureText(const FontSpec& font, const Text& text, std::int32_t& w,
                     std::int32_t& h) const override;
    void SetAppTitle(const Text& title) override { Record("App SetTitle " + title); }
    void SetAppIcon(const Pixels& icon) override;

    // --- what the inspector reads and sets
    void Reset();
    void Record(const std::string& line) { log_.push_back(line); }
    const std::vector<std::string>& Log() const { return log_; }
    void ClearLog() { log_.clear(); }
    bool Realized(std::uint32_t id) const { return realized_.count(id) != 0; }
    void MarkRealized(std::uint32_t id) { realized_.insert(id); }
    void SetDpi(std::int32_t dpi) { dpi_ = dpi; }
    int DpiQueries() const { return dpiQueries_; }
    const std::vector<MessageBoxRecord>& MessageBoxes() const { return boxes_; }
    void SetOnMessageBox(std::function<void(const MessageBoxRecord&)> h) { onBox_ = std::move(h); }
    void SetPointer(std::int32_t x, std::int32_t y) { pointerX_ = x, pointerY_ = y; }
    void QueueAction(std::function<void()> action) { actions_.push_back(std::move(action)); }
    void AdvanceTime(std::int32_t ms);
    // Whether the recording edit box claims the editing rules as its own
    // (off, as on FLTK and the page); on, the model leaves them to it.
    void SetNativeEditRules(bool on) { caps_.nativeEditRules = on; }
    // Whether showing a window reports its activation at once, from inside
    // the show (as Win32's ShowWindow does), rather than not at all.
    void SetActivatesOnShow(bool on) { activatesOnShow_ = on; }
    // The exception handler runs from the loop, as on the page.
    void SetExceptionsFromLoop(bool on) { caps_.exceptionsFromLoop = on; }
    // Whether a realized control has a native handle of its own (0x10000 +
    // its number), as an HWND, rather than none.
    void SetNativeHandles(bool on) { nativeHandles_ = on; }
    bool NativeHandles() const { return nativeHandles_; }
    // The frame of every top-level window, per side (none at start).
    void SetWindowFrame(const Rect& insets) { windowFrame_ = insets; }
    const Rect& WindowFrame() const { return windowFrame_; }
    // Runs inside every Apply, after its lines: a platform that reports
    // something while it shows a change (the peer's number, the aspects).
    void SetOnApply(std::function<void(std::uint32_t, std::uint32_t)> h) {
        onApply_ = std::move(h);
    }
    void Applied(std::uint32_t id, std::uint32_t aspects) {
        if (onApply_)
            onApply_(id, aspects);
    }
    bool ActivatesOnShow() const { return activatesOnShow_; }
    std::int64_t Now() const { return now_; }

  private:
    peer::Capabilities caps_;
    bool activatesOnShow_ = false;
    bool nativeHandles_ = false;
    Rect windowFrame_;
    std::function<void(std::uint32_t, std::uint32_t)> onApply_;
    std::vector<std::string> log_;
    std::set<std::uint32_t> realized_;
    std::vector<MessageBoxRecord> boxes_;
    std::function<void(const MessageBoxRecord&)> onBox_;
    std::deque<std::function<void()>> actions_;
    struct TimerSlot {
        std::uintptr_t id;
        std::int64_t due;
        std::function<void()> fn;
    };
    std::vector<TimerSlot> timers_;
    std::uintptr_t nextTimer_ = 1;
    std::int64_t now_ = 0;
    std::int32_t dpi_ = 96;
    int dpiQueries_ = 0;
    std::int32_t pointerX_ = 0, pointerY_ = 0;
};

} // namespace tk::headless
