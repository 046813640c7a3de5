// The headless recording double of the toolkit: every control lives in memory
// (texts, selections, geometry, style words, focus, handlers), nothing is drawn
// and no display is needed. Tests drive it through the inspector operations
// below (clicks, keys, closes, paints, timers) and read its log of calls.
// It imitates the platform only as far as the components rely on it: raw
// messages around moves, sizes and focus, change notifications, Tab navigation.
#pragma once

#include "toolkit/ControlCommon.h"
#include "toolkit/Toolkit.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tk::headless {

class HeadlessBackend;

// The text metrics of the double, the same for every face: an em of E pixels
// (E = -height, or 11 for height 0, or height * 4 / 5 for a positive cell
// height) gives characters (E + 1) / 2 wide and lines E * 4 / 3 high, bold adds
// one pixel per character. Tests compute expected label sizes from these.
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

class RecordingCanvas final : public Canvas {
  public:
    RecordingCanvas(std::int32_t w, std::int32_t h) : w_(w), h_(h) {}
    std::int32_t Width() const override { return w_; }
    std::int32_t Height() const override { return h_; }
    void FillRect(const Rect& r, Color color) override;
    void SetStretchMode(int mode) override;
    int StretchMode() const override { return mode_; }
    void StretchDraw(const Bitmap& bitmap, const Rect& r) override;
    void Draw(const Bitmap& bitmap, std::int32_t x, std::int32_t y) override;
    const std::vector<PaintOp>& Ops() const { return ops_; }

  private:
    std::int32_t w_, h_;
    int mode_ = 0;
    std::vector<PaintOp> ops_;
};

struct MessageBoxRecord {
    Text text;
    Text caption;
    MsgIcon icon = MsgIcon::Plain;
};

class HeadlessBackend final : public Backend {
  public:
    HeadlessBackend();
    ~HeadlessBackend() override;

    // The process-wide double (the object CreateBackend returns).
    static HeadlessBackend& Get();

    // --- tk::Backend
    std::string_view Name() const override { return "headless"; }
    bool HasApplication() const override { return app_ != nullptr; }
    Application& App() override;
    Window* NewWindow(Control* parent, const Text& title) override;
    Edit* NewEdit(Control& parent, bool password, bool readOnly) override;
    Label* NewLabel(Control& parent, const Text& text) override;
    Button* NewButton(Control& parent, const Text& caption) override;
    PaintBox* NewPaintBox(Control& parent) override;
    std::unique_ptr<Bitmap> NewBitmap() override;
    std::unique_ptr<Timer> NewTimer() override;
    std::unique_ptr<TipWindow> NewTipWindow() override;
    void ShowMessageBox(const Text& text, const Text& caption, MsgIcon icon) override;
    std::int32_t ScreenDpiY() override;
    Color ResolveColor(Color color) const override;
    std::uint32_t RegisterMessage(std::string_view name) override;
    void PostTo(Handle window, std::uint32_t id, std::uintptr_t wParam,
                std::intptr_t lParam) override;
    Control* FromHandle(Handle h) const override;
    Control* FocusedControl() const override { return focused_; }
    void PointerPosition(std::int32_t& x, std::int32_t& y) const override;
    void SetExceptionHandler(ExceptionHandler h) override { onException_ = std::move(h); }

    // --- inspector: state
    // Back to a fresh double: every control, the application object, the log,
    // the records and the settings are dropped.
    void Reset();
    // Every control ever created and not dropped by Reset, in creation order.
    std::vector<Control*> AllControls() const;
    // A log of the calls that changed something, one line each, such as
    // "Edit#3 SetText 12,5" or "Window#1 SetVisible 1" (texts shown as bytes).
    const std::vector<std::string>& Log() const { return log_; }
    void ClearLog() { log_.clear(); }
    // The id used in the log.
    int IdOf(const Control& c) const;
    // The screen's pixels per inch answered by ScreenDpiY (96 at start; 0
    // imitates a screen that cannot be asked) and how often it was asked.
    void SetDpi(std::int32_t dpi) { dpi_ = dpi; }
    int DpiQueries() const { return dpiQueries_; }
    const std::vector<MessageBoxRecord>& MessageBoxes() const { return boxes_; }
    // Called inside ShowMessageBox, standing for the user who reads it.
    void SetOnMessageBox(std::function<void(const MessageBoxRecord&)> h) { onBox_ = std::move(h); }
    // Whether the native window of a control was created (GetHandle, CreateStep).
    bool Created(const Control& c) const;
    // The control whose native window a pointer capture holds, if any.
    Control* Captured() const { return captured_; }
    void SetPointer(std::int32_t x, std::int32_t y) { pointerX_ = x, pointerY_ = y; }

    // --- inspector: the user and the system. Each runs the program's handlers
    // the way the event loop would: exceptions go to the exception handler,
    // or, without one, straight to the caller.
    void Click(Control& c);
    void MouseDown(Control& c, const MouseData& m);
    void MouseUp(Control& c, const MouseData& m);
    void MouseMove(Control& c, const MouseData& m);
    void MouseWheel(Control& c, const MouseData& m);
    void DblClick(Control& c, const MouseData& m);
    void MouseEnter(Control& c);
    void MouseLeave(Control& c);
    // One key press on `target` (focus it first if it should have it): Tab
    // navigation of its window when switched on, else the key-down handler,
    // then, unless the key was consumed and when `ch` is not 0, the character
    // handler, then the control's own handling of what is left (an edit inserts
    // the character or deletes on backspace 8, a focused button clicks on Space,
    // Enter presses the window's default button).
    void PressKey(Control& target, std::int32_t key, char ch = 0, std::uint32_t shift = 0);
    void KeyUp(Control& target, std::int32_t key, std::uint32_t shift = 0);
    // Key 0 with a character stands for a character without a key of its own:
    // the key-down handler sees vk::Packet, then the character handler runs.
    // PressKey for each byte: letters give their upper-case key code, digits
    // theirs, ',' '-' '.' their Windows OEM codes, anything else vk::Packet.
    void Type(Control& target, const Text& text);
    // The user closes the window (close button, Alt+F4): wm::Close through the
    // raw handler; unless consumed, the window closes. Answers whether it closed.
    bool RequestClose(Window& w);
    void Activate(Window& w, bool active);
    // Paints the control as the system would (background unless wm::EraseBkgnd
    // is consumed, then the paint handler) on a fresh recording canvas.
    std::vector<PaintOp> Paint(Control& c);
    // Moves the virtual clock on, running due timers in order.
    void AdvanceTime(std::int32_t ms);
    // Work for Application::Run: it delivers posted messages and runs these
    // actions in order, and returns when both are exhausted or the loop ends.
    void QueueAction(std::function<void()> action) { actions_.push_back(std::move(action)); }
    std::int64_t Now() const { return now_; }

    // --- used by the double's own objects
    void Record(const Control* c, const std::string& what);
    void Record(const std::string& what) { log_.push_back(what); }
    // Runs `fn` as the event loop would (see the inspector operations above).
    void Deliver(const std::function<void()>& fn);
    // Which mouse handler DeliverMouse runs.
    enum class MouseEvent : std::uint8_t { Down, Up, Move, Wheel, DblClick };
    void DeliverMouse(Control& c, const MouseData& m, MouseEvent which);
    void SetFocusTo(Control* c);
    void SetCapture(Control* c) { captured_ = c; }
    void Forget(Control* c);
    void Post(Control& c, std::uint32_t id, std::uintptr_t wParam, std::intptr_t lParam);
    void MainWindowClosed();
    bool LoopRunning() const { return running_; }
    void RunLoop();
    void QuitLoop() { quit_ = true; }
    bool QuitRequested() const { return quit_; }
    Window* MainWindow() const { return mainWindow_; }

    struct TimerSlot {
        std::int64_t due = 0;
        std::int32_t interval = 0;
        bool repeat = false;
        bool active = false;
        std::function<void()> fn;
    };
    std::shared_ptr<TimerSlot> AddTimer();

  private:
    template <class T> T* Adopt(std::unique_ptr<T> c);

    std::vector<std::unique_ptr<Control>> controls_;
    std::unique_ptr<Application> app_;
    Window* mainWindow_ = nullptr;
    Control* focused_ = nullptr;
    Control* captured_ = nullptr;
    std::vector<std::string> log_;
    std::vector<MessageBoxRecord> boxes_;
    std::function<void(const MessageBoxRecord&)> onBox_;
    std::vector<std::string> registered_;
    ExceptionHandler onException_;
    std::exception_ptr pending_;
    struct Posted {
        Control* target;
        std::uint32_t id;
        std::uintptr_t wParam;
        std::intptr_t lParam;
    };
    std::deque<Posted> posted_;
    std::deque<std::function<void()>> actions_;
    std::vector<std::weak_ptr<TimerSlot>> timers_;
    std::int64_t now_ = 0;
    std::int32_t dpi_ = 96;
    int dpiQueries_ = 0;
    std::int32_t pointerX_ = 0, pointerY_ = 0;
    bool running_ = false;
    bool quit_ = false;
};

} // namespace tk::headless
