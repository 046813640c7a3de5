// The web backend object: creation of everything, the application object and
// its message loop, posted messages, timers, bitmaps and the canvas, tip
// windows, the report box and the entry points the page calls with events.
// The loop and the report box wait with the program's stack suspended, so the
// program runs the same start-up, loop and teardown as on the desktop.
#include "toolkit/web/WebBackend.h"

#include "text/Stretch.h"
#include "toolkit/core/Ids.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <span>
#include <strings.h>

namespace tk::web {

namespace {

// Connects the toolkit's interfaces to the page. Events, timer ticks and paint requests come in
// through the extern "C" functions at the end, which look up the control or timer slot by id and
// run program code under WebBackend::Guard. Guard stores an exception in pending_ and wakes the
// loop, so the handler runs from RunLoop instead of inside the page's call. RunLoop alternates
// between delivering posted messages, calling the idle hook and waiting. Output goes the other way
// through the rectdom_ functions, with text converted from CP1251 to UTF-8 first. Ids are
// one-based indexes, so 0 means none.
class WApp final : public Application {
  public:
    explicit WApp(WebBackend& b) : b_(b) {}
    void SetTitle(const Text& title) override { title_ = title; }
    Text Title() const override { return title_; }
    void SetIcon(const Pixels& icon) override { SetPageIcon(icon); }
    // A page has no taskbar entry of its own: these are kept only.
    void SetVisible(bool visible) override { visible_ = visible; }
    bool Visible() const override { return visible_; }
    void SetBounds(const Rect& r) override { bounds_ = r; }
    Rect Bounds() const override { return bounds_; }
    void SetExStyle(std::uint32_t exStyle) override { exStyle_ = exStyle; }
    std::uint32_t ExStyle() const override { return exStyle_; }
    // Both hooks live on the backend, not here, because RunLoop reads idleHook from there.
    void SetOnShutdownQuery(std::function<bool()> h) override { b_.shutdownQuery = std::move(h); }
    void SetIdleHook(std::function<void()> h) override { b_.idleHook = std::move(h); }
    void Run() override {
        // RunLoop clears quit_ when it starts, so an earlier Quit would be forgotten. The
        // terminated flag is not reset, and it is what keeps a program that ended during start-up
        // from entering the loop.
        if (!b_.Terminated())
            b_.RunLoop();
    }
    void Quit() override { b_.Quit(); }
    bool Terminated() const { return b_.Terminated(); }
    void Terminate() override {
        b_.SetTerminated();
        b_.Quit();
        // TopWindows returns a separate list, so handlers that run during Destroy may create or
        // destroy windows without disturbing this iteration. A window that is already gone ignores
        // the second Destroy.
        for (Window* w : b_.TopWindows())
            w->Destroy();
    }

  private:
    WebBackend& b_;
    Text title_;
    Rect bounds_;
    std::uint32_t exStyle_ = 0;
    bool visible_ = false;
};

class WBitmap final : public Bitmap {
  public:
    // Takes ownership of a BGRA block of exactly width * height * 4 bytes. The old picture is
    // cleared first, so a block of any other size leaves the bitmap empty, not unchanged.
    void TakePixels(Pixels pixels) override {
        Clear();
        if (pixels.Empty() || pixels.bgra.size() != static_cast<std::size_t>(pixels.width) *
                                                        static_cast<std::size_t>(pixels.height) *
                                                        4u)
            return;
        px_ = std::move(pixels);
    }
    void Clear() {
        px_ = Pixels{};
        // The cached copies were scaled from the old pixels and must go with them.
        cache_.clear();
    }
    bool Empty() const override { return px_.Empty(); }
    std::int32_t Width() const override { return px_.width; }
    std::int32_t Height() const override { return px_.height; }
    const Pixels& GetPixels() const { return px_; }

    // RGBA pixels at a size and stretch mode, scaled once and kept.
    const std::vector<std::uint8_t>& Scaled(int w, int h, int mode) const {
        for (const auto& c : cache_)
            if (c.w == w && c.h == h && c.mode == mode)
                return c.rgba;
        const PixelView src{px_.bgra, px_.width, px_.height, 4};
        // At the bitmap's own size the pixels are copied without scaling, whatever the mode.
        // Otherwise HalfTone picks the halftone scaler and every other mode the plain one.
        std::vector<std::uint8_t> bgra = (w == px_.width && h == px_.height) ? px_.bgra
                                         : mode == stretch::HalfTone
                                             ? StretchHalftone(src, w, h)
                                             : StretchColorOnColor(src, w, h);
        // Swaps blue and red to turn BGRA into RGBA and forces alpha to 255, so the source's alpha
        // never reaches the canvas.
        for (std::size_t i = 0; i + 3 < bgra.size(); i += 4) {
            std::swap(bgra[i], bgra[i + 2]);
            bgra[i + 3] = 255;
        }
        cache_.push_back({w, h, mode, std::move(bgra)});
        return cache_.back().rgba;
    }

  private:
    struct Cached {
        int w, h, mode;
        std::vector<std::uint8_t> rgba;
    };
    Pixels px_;
    mutable std::vector<Cached> cache_;
};

class WTimer final : public Timer {
  public:
    explicit WTimer(WebBackend& b) : b_(b) {}
    // The registered callback holds a raw this pointer, so the slot must be emptied before the
    // object goes away.
    ~WTimer() override { Stop(); }
    // Restarting is allowed, also from inside the callback: the old slot is released first, so one
    // object never holds two. An empty fn still ticks but does nothing.
    void Start(std::int32_t ms, bool repeat, std::function<void()> fn) override {
        Stop();
        repeat_ = repeat;
        fn_ = std::move(fn);
        id_ = b_.AddTimer([this] {
            // A one-shot timer is stopped before its callback runs, so the callback sees Active()
            // as false and may call Start again without that new run being cancelled afterwards.
            if (!repeat_)
                Stop();
            if (fn_) {
                // The call goes through a copy because the callback may replace fn_ by calling
                // Start, or destroy this timer. Nothing may touch members after copy() returns.
                std::function<void()> copy = fn_;
                copy();
            }
        });
        // A negative delay counts as 0.
        rectdom_timer_start(id_, std::max(0, ms), repeat ? 1 : 0);
    }
    void Stop() override {
        if (id_ == 0)
            return;
        rectdom_timer_stop(id_);
        b_.RemoveTimer(id_);
        id_ = 0;
    }
    bool Active() const override { return id_ != 0; }

  private:
    WebBackend& b_;
    std::function<void()> fn_;
    int id_ = 0;
    bool repeat_ = false;
};

// A tip window is one floating element of the page.
class WTip final : public TipWindow {
  public:
    explicit WTip(int id) : id_(id) {}
    ~WTip() override { rectdom_tip(id_, -1, 0, 0, ""); }
    void SetText(const Text& text) override { text_ = text; }
    Text GetText() const override { return text_; }
    void SetFont(const FontSpec& font) override { font_ = font; }
    void SetColors(Color, Color) override {}
    void SetMargin(std::int32_t pixels) override { margin_ = pixels; }
    void SetMaxWidth(std::int32_t) override {}
    // Text, font and margin are only stored by their setters; the page gets the text here, so a
    // change to a visible tip needs another ShowAt. The bounds are computed from the measured
    // text: 50 by 13 pixels with margin 3 at (100, 200) gives {100, 200, 158, 221}.
    void ShowAt(std::int32_t x, std::int32_t y) override {
        int w = 0, h = 0;
        MeasureText(font_, text_, w, h);
        bounds_ = {x, y, x + w + 2 * margin_ + 2, y + h + 2 * margin_ + 2};
        visible_ = true;
        rectdom_tip(id_, 1, x, y, Cp1251ToUtf8(text_).c_str());
    }
    void Hide() override {
        visible_ = false;
        rectdom_tip(id_, 0, 0, 0, "");
    }
    bool Visible() const override { return visible_; }
    Rect Bounds() const override { return bounds_; }

  private:
    int id_;
    Text text_;
    FontSpec font_;
    std::int32_t margin_ = 0;
    Rect bounds_;
    bool visible_ = false;
};

} // namespace

// Canvas on a paint box: fills and pixel blocks go to its <canvas>.
class WCanvas final : public Canvas {
  public:
    WCanvas(int id, int w, int h) : id_(id), w_(w), h_(h) {}
    std::int32_t Width() const override { return w_; }
    std::int32_t Height() const override { return h_; }
    void FillRect(const Rect& r, Color color) override {
        if (r.Width() <= 0 || r.Height() <= 0)
            return;
        const Color c = ResolveColorValue(color);
        // Color keeps red in the low byte while the page takes red in the high one, so the outer
        // bytes trade places: 0x336699 becomes 0x996633.
        const int rgb = static_cast<int>(((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu));
        rectdom_canvas_fill(id_, r.left, r.top, r.Width(), r.Height(), rgb);
    }
    void SetStretchMode(int mode) override { mode_ = mode; }
    int StretchMode() const override { return mode_; }
    void StretchDraw(const Bitmap& bitmap, const Rect& r) override {
        // Only this backend's own bitmaps carry pixels that can be read here; any other Bitmap is
        // ignored, as are empty bitmaps and empty rectangles.
        const auto* bm = dynamic_cast<const WBitmap*>(&bitmap);
        if (!bm || bm->Empty() || r.Width() <= 0 || r.Height() <= 0)
            return;
        // Modes other than HalfTone are folded into ColorOnColor before the lookup, so they share
        // one cache entry per size.
        const auto& rgba =
            bm->Scaled(r.Width(), r.Height(),
                       mode_ == stretch::HalfTone ? stretch::HalfTone : stretch::ColorOnColor);
        if (!rgba.empty())
            rectdom_canvas_pixels(id_, r.left, r.top, r.Width(), r.Height(), rgba.data());
    }
    void Draw(const Bitmap& bitmap, std::int32_t x, std::int32_t y) override {
        // The target has the bitmap's own size, so Scaled takes its unscaled path.
        StretchDraw(bitmap, {x, y, x + bitmap.Width(), y + bitmap.Height()});
    }

  private:
    int id_, w_, h_;
    int mode_ = stretch::ColorOnColor;
};

namespace {

// The page's icon as an .ico file: the browser takes it as it is.
std::vector<std::uint8_t> IconFile(const Pixels& icon) {
    const auto w = static_cast<std::uint32_t>(icon.width);
    const auto h = static_cast<std::uint32_t>(icon.height);
    // Mask rows hold one bit per pixel and are padded to 4 bytes: widths 1 to 32 need 4 bytes,
    // width 33 needs 8.
    const std::uint32_t maskRow = (w + 31) / 32 * 4; // the AND mask: all opaque
    // A 32 by 32 icon takes 40 + 4096 + 128 = 4264 bytes here, and 4286 with the 22 bytes of file
    // header and directory entry before it.
    const std::uint32_t image = 40 + w * h * 4 + maskRow * h;
    std::vector<std::uint8_t> f;
    f.reserve(22 + image);
    // Writes the low byte first, as the format requires, and keeps only the given number of bytes.
    auto put = [&f](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            f.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    put(0, 2), put(1, 2), put(1, 2); // an icon file of one image
    // Each side has a single byte in the directory entry, and the format writes 256 as 0.
    put(w >= 256 ? 0 : w, 1), put(h >= 256 ? 0 : h, 1), put(0, 2), put(1, 2), put(32, 2);
    put(image, 4), put(22, 4);
    // The format counts the colour rows and the mask rows together, hence twice the height.
    put(40, 4), put(w, 4), put(2 * h, 4), put(1, 2), put(32, 2); // the image's header
    put(0, 4), put(w * h * 4 + maskRow * h, 4), put(0, 4), put(0, 4), put(0, 4), put(0, 4);
    // The pixels are written in place: a call per pixel costs the page a trip
    // through its exception trampolines.
    std::size_t at = f.size();
    // Zero filling also provides the whole AND mask, so only the colour bytes need writing below.
    f.resize(22 + image, 0);
    for (std::uint32_t y = h; y-- > 0;) { // rows bottom-up, opaque
        const std::uint8_t* row = icon.bgra.data() + static_cast<std::size_t>(y) * w * 4;
        for (std::uint32_t x = 0; x < w; ++x, at += 4) {
            f[at] = row[x * 4];
            f[at + 1] = row[x * 4 + 1];
            f[at + 2] = row[x * 4 + 2];
            f[at + 3] = 255;
        }
    }
    return f; // the AND mask after the pixels stays zero
}

} // namespace

void SetPageIcon(const Pixels& icon) {
    // IconFile reads width * height * 4 bytes without checks of its own, so the size must match
    // exactly here. Sides above 256 do not fit the directory entry.
    if (icon.Empty() || icon.width > 256 || icon.height > 256 ||
        icon.bgra.size() != static_cast<std::size_t>(icon.width * icon.height) * 4u)
        return;
    // The program gives the same icon to the application and to its window.
    static Pixels shown;
    if (icon.width == shown.width && icon.height == shown.height && icon.bgra == shown.bgra)
        return;
    shown = icon;
    const std::vector<std::uint8_t> file = IconFile(icon);
    rectdom_set_icon(file.data(), static_cast<int>(file.size()));
}

// The element is sized first so that it agrees with the width and height the canvas object
// reports. That object lives only for this call, so paint must not keep a reference to it.
void PaintInto(int id, int w, int h, const std::function<void(Canvas&)>& paint) {
    rectdom_canvas_size(id, w, h);
    WCanvas canvas(id, w, h);
    paint(canvas);
}

// ---------------------------------------------------------------------------

WebBackend::WebBackend() = default;
WebBackend::~WebBackend() = default;

WebBackend& WebBackend::Get() {
    // Never destroyed: the page outlives the program's static destructors.
    static WebBackend* b = new WebBackend;
    return *b;
}

// Created on first use; from then on HasApplication() answers true.
Application& WebBackend::App() {
    if (!app_)
        app_ = std::make_unique<WApp>(*this);
    return *app_;
}

Window* WebBackend::NewWindow(Control* parent, const Text& title) {
    Window* w = MakeWebWindow(*this, parent, title);
    // SetMainWindow keeps the first window it is given, so later windows do not replace it.
    SetMainWindow(w);
    return w;
}
Edit* WebBackend::NewEdit(Control& parent, bool password, bool readOnly) {
    return MakeWebEdit(*this, parent, password, readOnly);
}
Label* WebBackend::NewLabel(Control& parent, const Text& text) {
    return MakeWebLabel(*this, parent, text);
}
Button* WebBackend::NewButton(Control& parent, const Text& caption) {
    return MakeWebButton(*this, parent, caption);
}
PaintBox* WebBackend::NewPaintBox(Control& parent) {
    return MakeWebPaintBox(*this, parent);
}
std::unique_ptr<Bitmap> WebBackend::NewBitmap() {
    return std::make_unique<WBitmap>();
}
std::unique_ptr<Timer> WebBackend::NewTimer() {
    return std::make_unique<WTimer>(*this);
}
std::unique_ptr<TipWindow> WebBackend::NewTipWindow() {
    static int next = 0;
    return std::make_unique<WTip>(++next);
}

void WebBackend::ShowMessageBox(const Text& text, const Text& caption, MsgIcon) {
    const std::string shown = Cp1251ToUtf8(caption.empty() ? Text("Error") : caption);
    // The page waits for OK with the program suspended. Inside a call from
    // the page (an event handler) the stack cannot be suspended: the box is
    // shown and the call goes on.
    if (depth_ > 0)
        rectdom_show_box(Cp1251ToUtf8(text).c_str(), shown.c_str());
    else
        rectdom_message_box(Cp1251ToUtf8(text).c_str(), shown.c_str());
}

// The same name, as judged by SameMessageName, gets the same id on every call, because names are
// never removed and an id is the name's position. Returns 0 once the range from RegisteredFirst to
// RegisteredLast, both included, is used up.
std::uint32_t WebBackend::RegisterMessage(std::string_view name) {
    for (std::size_t i = 0; i < registered_.size(); ++i)
        if (core::SameMessageName(registered_[i], name))
            return wm::RegisteredFirst + static_cast<std::uint32_t>(i);
    if (registered_.size() > wm::RegisteredLast - wm::RegisteredFirst)
        return 0;
    registered_.emplace_back(name);
    return wm::RegisteredFirst + static_cast<std::uint32_t>(registered_.size() - 1);
}

void WebBackend::PostTo(Handle window, std::uint32_t id, std::uintptr_t wParam,
                        std::intptr_t lParam) {
    if (Control* c = FromHandle(window))
        Post(*c, id, wParam, lParam);
}

// Handles are ids, so handle 1 is byId_[0]. Zero, numbers beyond the list and destroyed controls
// all give null, which lets callers hold on to a handle longer than its control lives.
Control* WebBackend::FromHandle(Handle h) const {
    if (h == 0 || h > byId_.size())
        return nullptr;
    Control* c = byId_[h - 1];
    return c && c->Alive() ? c : nullptr;
}

int WebBackend::Register(Control* c) {
    byId_.push_back(c);
    return static_cast<int>(byId_.size());
}

// The entry in byId_ stays, so an id is never given to a second control and an old handle cannot
// reach a newer one.
void WebBackend::Unregister(Control* c) {
    if (focused_ == c)
        focused_ = nullptr;
}

std::vector<Window*> WebBackend::TopWindows() const {
    std::vector<Window*> out;
    for (Control* c : byId_)
        if (c && c->Alive() && c->GetKind() == Kind::Window && !c->Parent())
            out.push_back(static_cast<Window*>(c));
    return out;
}

void WebBackend::Post(Control& c, std::uint32_t id, std::uintptr_t wParam, std::intptr_t lParam) {
    // The handle is queued instead of the pointer, so a message whose target is destroyed before
    // delivery is dropped in DrainPosted.
    posted_.push_back({c.GetHandle(), id, wParam, lParam});
    rectdom_wake();
}

void WebBackend::DrainPosted() {
    while (!posted_.empty() && !quit_) {
        // The message is copied and removed before it is sent, since its handler may post more and
        // change the queue. Messages posted that way are delivered in this same pass.
        const Posted p = posted_.front();
        posted_.pop_front();
        if (Control* c = FromHandle(p.target)) {
            try {
                c->Send(p.id, p.wParam, p.lParam);
            } catch (...) {
                // The first exception is kept; later ones are dropped while it waits to be handed
                // over.
                if (!pending_)
                    pending_ = std::current_exception();
            }
            HandPending();
        }
    }
}

// An exception of program code goes to the handler here, on the loop's own
// stack; without a handler the loop ends and Run rethrows it.
void WebBackend::HandPending() {
    if (!pending_ || !onException_)
        return;
    std::exception_ptr e = pending_;
    // Cleared before the handler runs, so an exception that arrives while it waits, say in a
    // report box, can be recorded as a new one. The handler is copied because it may install
    // another in its place.
    pending_ = nullptr;
    ExceptionHandler h = onException_;
    h(e);
}

void WebBackend::RunLoop() {
    // A nested call returns at once; the outer loop goes on doing the work.
    if (running_)
        return;
    running_ = true;
    quit_ = false;
    while (!quit_) {
        HandPending();
        // Still set after HandPending only when no handler is installed, so the loop ends and the
        // exception is rethrown below.
        if (pending_)
            break;
        DrainPosted();
        // Goes back to the loop's head, which either ends the loop or deals with the exception
        // before the idle hook gets a turn.
        if (quit_ || pending_)
            continue;
        if (idleHook) {
            try {
                // Copied so that the hook may replace or clear idleHook while it runs.
                std::function<void()> h = idleHook;
                h();
            } catch (...) {
                if (!pending_)
                    pending_ = std::current_exception();
                continue;
            }
        }
        // The idle hook may have posted messages or asked to quit; waiting then would leave that
        // work lying until some later wake-up.
        if (!quit_ && posted_.empty() && !pending_)
            rectdom_wait();
    }
    running_ = false;
    if (pending_ && !onException_) {
        std::exception_ptr e = pending_;
        // Cleared before the rethrow so that a later RunLoop does not meet the same exception
        // again.
        pending_ = nullptr;
        std::rethrow_exception(e);
    }
}

// Reuses the first free slot, so ids stay small but do come back: after timer 1 is removed, the
// next one added is 1 again.
int WebBackend::AddTimer(std::function<void()> fn) {
    for (std::size_t i = 0; i < timers_.size(); ++i)
        if (!timers_[i]) {
            timers_[i] = std::move(fn);
            return static_cast<int>(i + 1);
        }
    timers_.push_back(std::move(fn));
    return static_cast<int>(timers_.size());
}

void WebBackend::RemoveTimer(int id) {
    if (id > 0 && static_cast<std::size_t>(id) <= timers_.size())
        timers_[static_cast<std::size_t>(id - 1)] = nullptr;
}

void WebBackend::RunTimer(int id) {
    if (id <= 0 || static_cast<std::size_t>(id) > timers_.size())
        return;
    // Copied because the callback may empty or reuse its own slot, and adding a timer may move the
    // whole vector. A tick for an emptied slot does nothing.
    std::function<void()> fn = timers_[static_cast<std::size_t>(id - 1)];
    if (fn)
        Guard([&] { fn(); });
}

// Fonts ------------------------------------------------------------------------

namespace {
// The Windows faces the program names, mapped like the Linux build maps
// them; the page embeds Liberation Sans under the family name "RectSans".
struct FaceMap {
    const char* windows;
    const char* family;
};
constexpr FaceMap kFaces[] = {
    {"MS Sans Serif", "RectSans"}, {"Microsoft Sans Serif", "RectSans"},
    {"MS Shell Dlg", "RectSans"},  {"MS Shell Dlg 2", "RectSans"},
    {"Tahoma", "RectSans"},        {"Arial", "RectSans"},
    {"Helvetica", "RectSans"},
};
} // namespace

// Ignores case and falls back to the embedded family for unknown names. The result must be a
// static string, since WControl::FontChanged keeps the pointer and compares it by address.
const char* WebFace(const Text& windowsName) {
    for (const FaceMap& f : kFaces)
        if (strcasecmp(windowsName.c_str(), f.windows) == 0)
            return f.family;
    return "RectSans";
}

// A negative height is the em size itself, so -13 gives 13. A positive one is a cell height, so 16
// gives 16 / 1.15, rounded to 14. Zero means the default of 11. The result is kept within 1 to
// 1000.
int FontPixels(const FontSpec& font) {
    long px = 11; // 8 points at 96 pixels per inch
    if (font.height < 0)
        px = -static_cast<long>(font.height);
    else if (font.height > 0) // a cell height: the em is about 87% of it in these faces
        px = std::lround(font.height / 1.15);
    return static_cast<int>(std::clamp(px, 1L, 1000L));
}

// Uses the same face and pixel size that FontChanged gives to a control's element, so measured and
// displayed text agree.
void MeasureText(const FontSpec& font, const Text& text, int& w, int& h) {
    rectdom_measure(WebFace(font.name), FontPixels(font), font.style, Cp1251ToUtf8(text).c_str(),
                    &w, &h);
}

} // namespace tk::web

namespace tk {
Backend& CreateBackend() {
    return web::WebBackend::Get();
}
} // namespace tk

// Entry points of the page ----------------------------------------------------

extern "C" EMSCRIPTEN_KEEPALIVE int rect_web_event(int id, int type, int a, int b, int c) {
    using namespace tk::web;
    WebBackend& be = WebBackend::Get();
    // Ids of zero or below become handle 0, which no control has. An event that arrives after its
    // control was destroyed is answered with 0, leaving the browser to act on it.
    tk::Control* ctl = be.FromHandle(static_cast<tk::Handle>(id > 0 ? id : 0));
    if (!ctl)
        return 0;
    bool block = false;
    // If the handler throws, block keeps its false value and the browser's own handling goes
    // ahead.
    be.Guard([&] { block = DispatchDomEvent(*ctl, static_cast<DomEvent>(type), a, b, c); });
    return block ? 1 : 0;
}

extern "C" EMSCRIPTEN_KEEPALIVE void rect_web_timer(int id) {
    tk::web::WebBackend::Get().RunTimer(id);
}

extern "C" EMSCRIPTEN_KEEPALIVE void rect_web_paint(int id) {
    using namespace tk::web;
    WebBackend& be = WebBackend::Get();
    // Painting runs program code too, so it goes through Guard, and a request for a destroyed
    // paint box is ignored.
    if (tk::Control* c = be.FromHandle(static_cast<tk::Handle>(id > 0 ? id : 0)))
        be.Guard([&] { PaintNow(*c); });
}
