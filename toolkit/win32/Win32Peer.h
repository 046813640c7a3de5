// Inside the Win32 peer: the platform object, the one trampoline window
// procedure and the native side of a control (NativePeer), which shows the
// model's state with Win32 calls and turns window messages into the model's
// Events. Texts cross into UTF-16 here only.
// Only files of toolkit/win32/ include this header (it includes windows.h).
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "text/Cp1251.h"
#include "toolkit/peer/Peer.h"

#include <cstdint>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tk::win32 {

// Texts and values at the Win32 boundary ----------------------------------------

std::wstring Wide(const Text& text);
Text WindowText(HWND hwnd);
// The ks:: shift state of the keyboard right now (Shift, Ctrl, Alt).
std::uint32_t KeyShiftState();
inline COLORREF ToColorRef(Color rgb) {
    return static_cast<COLORREF>(rgb & 0x00FFFFFFu);
}
// The font a control shows for a description: the default face and, for the
// default character set, the Cyrillic one (the captions need its glyphs
// whatever the system language).
LOGFONTW ControlLogFont(const FontSpec& f);

// Values made once per key and kept until the platform goes, found again by
// the key's bytes (plain records: a colour, a font description, style words).
template <class Key, class Value> class Cache {
  public:
    template <class Make> Value Get(const Key& key, Make&& make) {
        for (const auto& [k, v] : items_)
            if (std::memcmp(&k, &key, sizeof key) == 0)
                return v;
        const Value v = make();
        items_.push_back({key, v});
        return v;
    }
    const std::vector<std::pair<Key, Value>>& Items() const { return items_; }

  private:
    std::vector<std::pair<Key, Value>> items_;
};

// Our window classes, registered once.
inline constexpr wchar_t kWindowClass[] = L"RectifierWindow";
inline constexpr wchar_t kPaintBoxClass[] = L"RectifierPaintBox";

// The one window procedure of every window the peer makes or subclasses.
// An exception is caught here and handed to the loop: nothing unwinds
// through system frames.
LRESULT CALLBACK Trampoline(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

// Drawing (Win32Canvas.cpp) ---------------------------------------------------------

// The model paints a client area of this size on the device context.
void PaintOn(HDC dc, std::int32_t width, std::int32_t height, peer::Events& events);
// A 32-bit top-down device-independent bitmap of the pixels (with their
// alpha, for icons); none for pixels that do not fill their size.
HBITMAP MakeDib(const Pixels& px);

// The platform -----------------------------------------------------------------------

class Win32Platform final : public peer::Platform {
  public:
    Win32Platform();
    ~Win32Platform() override;

    std::string_view Name() const override { return "win32"; }
    peer::Capabilities Caps() const override { return {true}; }
    std::unique_ptr<peer::ControlPeer> NewPeer(const peer::PeerInit& init) override;
    std::unique_ptr<peer::TipPeer> NewTip() override; // Win32Tip.cpp
    std::unique_ptr<Bitmap> NewBitmap() override;     // Win32Canvas.cpp
    void Pump(bool wait) override;
    void Wake() override;
    void SetDelivery(std::function<void()> deliver) override;
    std::uintptr_t StartTimer(std::int32_t ms, std::function<void()> due) override;
    void StopTimer(std::uintptr_t timer) override;
    void ShowMessageBox(const Text& text, const Text& caption, MsgIcon icon) override;
    std::int32_t ScreenDpiY() override;
    Color SystemColor(int index) const override;
    void PointerPosition(std::int32_t& x, std::int32_t& y) const override;
    void MeasureText(const FontSpec& font, const Text& text, std::int32_t& w,
                     std::int32_t& h) const override;

    // -- for the peer's own objects
    HINSTANCE Instance() const { return instance_; }
    // Set when a key was taken (consumed, or Tab moved the focus): the
    // character the loop's TranslateMessage already queued for it is dropped.
    bool dropChar = false;
    // Runs a window, timer or wake procedure's work: an exception is kept and
    // rethrown by Pump once the system's frames are left.
    template <class Fn> void Shield(Fn&& fn) {
        try {
            fn();
        } catch (...) {
            if (!pending_)
                pending_ = std::current_exception();
        }
    }
    // One brush per colour and one font handle per description, kept until
    // the platform goes: most controls end up with the same few of each.
    HBRUSH Brush(Color rgb);
    HFONT Font(const LOGFONTW& lf);
    // The frame's width on each side for a pair of style words, as the
    // system's default frame handling has it; kept per pair, because the
    // system works it out slowly and the model asks at every client-area read.
    Rect FrameOf(DWORD style, DWORD exStyle);

  private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR id, DWORD);
    static LRESULT CALLBACK WakeProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    std::function<void()> deliver_;
    HWND wake_ = nullptr; // a message-only window the posted messages' wake goes to
    bool wakePosted_ = false;
    HINSTANCE instance_ = nullptr;
    std::exception_ptr pending_;
    std::int32_t dpi_ = 0;
    Cache<Color, HBRUSH> brushes_;
    Cache<LOGFONTW, HFONT> fonts_;
    Cache<std::uint64_t, Rect> frames_; // style words: the window style high, the extended low
    mutable HDC measureDc_ = nullptr;
    struct PendingTimer {
        UINT_PTR id;
        std::function<void()> due;
    };
    std::vector<PendingTimer> timers_;
};

Win32Platform& ThePlatform();

// The native side of one control ---------------------------------------------------
//
// A child whose top-level window has never been shown is "held": the form
// builds a control piece by piece (place, size, font, visibility, stacking),
// and each piece made native costs a round of window messages. A held child
// only notes which aspects changed; when the window is first shown, or when
// the model asks something only an up-to-date native window knows, every held
// child of the window gets its state in one SetWindowPos and one WM_SETFONT.
class NativePeer : public peer::ControlPeer {
  public:
    ~NativePeer() override;

    Handle NativeHandle() const final { return reinterpret_cast<Handle>(hwnd_); }
    void Apply(std::uint32_t aspects) final;
    void Destroy() final;
    void Raise() final;
    void Invalidate() final;
    void Focus() final;
    void Capture(bool on) final;
    Rect FrameInsets() const final;

    // The message entry of the trampoline.
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp);
    static NativePeer* From(HWND h) {
        return h ? reinterpret_cast<NativePeer*>(GetWindowLongPtrW(h, GWLP_USERDATA)) : nullptr;
    }

    // A message being handled. The model may destroy and delete the peer
    // inside an event it reports; the frame, on the trampoline's stack,
    // tells what comes after the event whether the peer is still there.
    struct Frame {
        bool gone = false;
        Frame* prev = nullptr;
    };

    // A window's first show hands every held child over to its native
    // window, those raised while held in the order they were raised.
    void EndHold();

    explicit NativePeer(const peer::PeerInit& init) : init_(init) {}
    // A peer of kind P over a new native window of the class `cls`.
    template <class P>
    static std::unique_ptr<NativePeer> Make(const peer::PeerInit& init, const wchar_t* cls) {
        auto p = std::make_unique<P>(init);
        static_cast<NativePeer&>(*p).CreateNative(cls);
        return p;
    }

  protected:
    const peer::State& S() const { return *init_.state; }
    peer::Events& Ev() const { return *init_.events; }
    bool Applying() const { return applying_ > 0; }
    // The frame of the message being handled now.
    Frame& Here() const { return *frame_; }
    // Nothing of the peer may be touched once this is true.
    bool Lost(const Frame& f) const { return f.gone || dead_; }

    // Makes the native window of a window class from the model's state and
    // attaches it to the trampoline. For a system class ("EDIT", ...) the
    // class's own procedure is kept and called for what is not ours.
    void CreateNative(const wchar_t* cls);

    // The kind's own low-word style bits for the state and the mask they
    // replace in the model's word.
    virtual DWORD ClassBits(DWORD& mask) const {
        mask = 0;
        return 0;
    }
    // Bits that only the class's own messages set (read-only, password):
    // given at creation, then kept as the native window has them.
    virtual DWORD NativeOwned() const { return 0; }
    // The style words the state asks for.
    DWORD WantedStyle() const;
    // The kind's own native calls for these aspects (edit flags, icon, ...),
    // made after the style words and before the placement.
    virtual void ApplyKind(std::uint32_t aspects) { (void)aspects; }
    // The kind's messages first; false leaves the message to the common part.
    virtual bool Process(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
        (void)msg, (void)wp, (void)lp, (void)result;
        return false;
    }
    // A child's notification through WM_COMMAND of its parent: by default a
    // click (BN_CLICKED and STN_CLICKED are both 0).
    virtual void Command(WORD code) {
        if (code == BN_CLICKED)
            Ev().Clicked();
    }
    // A system control child's colours through WM_CTLCOLOR* of its parent.
    HBRUSH CtlColor(HDC dc) const;

    // What every kind does with a message its own Process left.
    LRESULT Common(UINT msg, WPARAM wp, LPARAM lp);
    LRESULT CallDefault(UINT msg, WPARAM wp, LPARAM lp) {
        return prevProc_ ? CallWindowProcW(prevProc_, hwnd_, msg, wp, lp)
                         : DefWindowProcW(hwnd_, msg, wp, lp);
    }
    // Runs a native call of the model's own change: what the window reports
    // about it (its moves, EN_CHANGE of its text) is not reported back.
    template <class Fn> void Own(Fn&& fn) {
        ++applying_;
        struct Leave {
            int& n;
            ~Leave() { --n; }
        } leave{applying_};
        fn();
    }
    // A window that is not on screen has nothing to redraw or copy when it
    // moves; it paints in full once shown.
    UINT OffScreenFlags() const {
        return IsWindowVisible(hwnd_) ? 0u : static_cast<UINT>(SWP_NOREDRAW | SWP_NOCOPYBITS);
    }
    // The outer bounds as the native window has them, in the parent's client area.
    Rect NativeBounds() const;

    const peer::PeerInit init_;
    HWND hwnd_ = nullptr;
    bool dead_ = false;

  private:
    friend LRESULT CALLBACK Trampoline(HWND, UINT, WPARAM, LPARAM);
    NativePeer* Top() const;
    bool Held() const;
    void ApplyNow(std::uint32_t aspects);
    // Notes aspects of a held child for its hand-over.
    void Note(std::uint32_t aspects);
    // Gives a held child everything noted so far.
    void HandOver();
    // WM_PAINT of our own classes: the model paints the client area.
    void PaintNow();
    void Place(std::uint32_t aspects, bool frame);
    LRESULT PositionChanging(UINT msg, WPARAM wp, LPARAM lp);
    LRESULT Gone(UINT msg, WPARAM wp, LPARAM lp);

    WNDPROC prevProc_ = nullptr;
    Frame* frame_ = nullptr;
    int applying_ = 0;
    std::uint32_t pending_ = 0;  // aspects noted while held
    std::uint32_t raiseSeq_ = 0; // when it was last raised while held
    // A window: it holds until first shown; the children that noted something.
    bool holding_ = init_.kind == Kind::Window;
    std::vector<HWND> held_;
    HFONT sentFont_ = nullptr; // the font the native window has
    bool tracking_ = false;    // the mouse is inside (TrackMouseEvent)
};

// The top-level window's peer (Win32Window.cpp); the child controls' are made
// by Win32Platform::NewPeer (Win32Controls.cpp).
std::unique_ptr<NativePeer> MakeWindowPeer(const peer::PeerInit& init);

} // namespace tk::win32
