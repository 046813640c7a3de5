// The unit tests' view of the toolkit on the recording platform: the model's
// backend as components see it, the log of what it asked of the platform, and
// the user and the system as a platform would report them (clicks, keys, close
// requests, activation, paints, the clock) through the peers' events.
#pragma once

#include "toolkit/Toolkit.h"
#include "toolkit/headless/RecordingPlatform.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tk::model {
class ModelBackend;
}

namespace tk::headless {

class HeadlessBackend final : public Backend {
  public:
    // The one inspector, over the process-wide backend (CreateBackend).
    static HeadlessBackend& Get();

    // --- tk::Backend, answered by the model
    std::string_view Name() const override;
    bool HasApplication() const override;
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
    Control* FocusedControl() const override;
    void PointerPosition(std::int32_t& x, std::int32_t& y) const override;
    void SetExceptionHandler(ExceptionHandler h) override;

    // --- state
    // Back to a fresh start: every control, the application object, the log,
    // the records and the settings are dropped.
    void Reset();
    // Every control ever created and not dropped by Reset, in creation order.
    std::vector<Control*> AllControls() const;
    // What the program asked of the platform, one line each, such as
    // "Edit#3 SetText 12,5" or "Window#1 SetVisible 1" (texts shown as bytes).
    const std::vector<std::string>& Log() const { return platform_.Log(); }
    void ClearLog() { platform_.ClearLog(); }
    // The number used in the log.
    int IdOf(const Control& c) const;
    // The screen's pixels per inch answered by ScreenDpiY (96 at start; 0
    // imitates a screen that cannot be asked) and how often it was asked.
    void SetDpi(std::int32_t dpi) { platform_.SetDpi(dpi); }
    int DpiQueries() const { return platform_.DpiQueries(); }
    const std::vector<MessageBoxRecord>& MessageBoxes() const { return platform_.MessageBoxes(); }
    // Called inside ShowMessageBox, standing for the user who reads it.
    void SetOnMessageBox(std::function<void(const MessageBoxRecord&)> h) {
        platform_.SetOnMessageBox(std::move(h));
    }
    // Whether the native window of a control was created (GetHandle, CreateStep).
    bool Created(const Control& c) const;
    // The control whose native window a pointer capture holds, if any.
    Control* Captured() const;
    void SetPointer(std::int32_t x, std::int32_t y) { platform_.SetPointer(x, y); }
    // Whether the loop was told to end (the main window closed, Quit).
    bool QuitRequested() const;

    // --- the user and the system, reported as a platform does. Outside
    // Application::Run an exception from a handler goes to the exception
    // handler or, without one, to the caller.
    void Click(Control& c);
    void MouseDown(Control& c, const MouseData& m);
    void MouseUp(Control& c, const MouseData& m);
    void MouseMove(Control& c, const MouseData& m);
    void MouseWheel(Control& c, const MouseData& m);
    void DblClick(Control& c, const MouseData& m);
    void MouseEnter(Control& c);
    void MouseLeave(Control& c);
    // One key press on `target` (focused first if it should take the focus):
    // the model's key route, then the native edit's handling of what is left
    // (it inserts the character, deletes on backspace 8 and on Delete).
    void PressKey(Control& target, std::int32_t key, char ch = 0, std::uint32_t shift = 0);
    void KeyUp(Control& target, std::int32_t key, std::uint32_t shift = 0);
    // PressKey for each byte: letters give their upper-case key code, digits
    // theirs, ',' '-' '.' their Windows OEM codes, anything else vk::Packet.
    void Type(Control& target, const Text& text);
    // The user closes the window (close button, Alt+F4). Answers whether it closed.
    bool RequestClose(Window& w);
    void Activate(Window& w, bool active);
    // Paints the control as the system would, on a fresh recording canvas.
    std::vector<PaintOp> Paint(Control& c);
    // Moves the virtual clock on, running due timers in order.
    void AdvanceTime(std::int32_t ms) { platform_.AdvanceTime(ms); }
    // Work for Application::Run: it delivers posted messages and runs these
    // actions in order, and returns when both are exhausted or the loop ends.
    void QueueAction(std::function<void()> action) { platform_.QueueAction(std::move(action)); }
    std::int64_t Now() const { return platform_.Now(); }

  private:
    HeadlessBackend();
    RecordingPeer* PeerOf(const Control& c) const;

    model::ModelBackend& model_;
    RecordingPlatform& platform_;
};

} // namespace tk::headless
