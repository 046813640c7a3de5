// The FLTK platform: peers by kind, the loop (FLTK's wait, wake and one-shot
// timeouts), the screen's pixels per inch, the pointer, the application
// icon, FLTK's options and the X display, and the translation of keys.
#include "toolkit/fltk/FltkPeer.h"

#include <FL/Fl.H>
#include <FL/Fl_RGB_Image.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <unistd.h>

namespace tk::fltk {

struct FltkPlatform::Timeout {
    FltkPlatform* platform;
    std::function<void()> due;
};

FltkPlatform& FltkPlatform::Get() {
    static FltkPlatform platform;
    return platform;
}

FltkPlatform::FltkPlatform() {
    SkipFltkPreferences();
}

std::unique_ptr<peer::ControlPeer> FltkPlatform::NewPeer(const peer::PeerInit& init) {
    switch (init.kind) {
    case Kind::Window:
        return NewWindowPeer(*this, init);
    case Kind::Edit:
        return NewEditPeer(*this, init);
    case Kind::Label:
        return NewLabelPeer(*this, init);
    case Kind::Button:
        return NewButtonPeer(*this, init);
    case Kind::PaintBox:
        return NewPaintBoxPeer(*this, init);
    }
    return nullptr;
}

void FltkPlatform::Enter(FPeer& peer) {
    const Handle id = peer.NativeHandle();
    if (id == 0)
        return;
    if (peers_.size() < id)
        peers_.resize(id, nullptr);
    peers_[id - 1] = &peer;
}

void FltkPlatform::Leave(FPeer& peer) {
    const Handle id = peer.NativeHandle();
    if (id != 0 && id <= peers_.size() && peers_[id - 1] == &peer)
        peers_[id - 1] = nullptr;
}

FPeer* FltkPlatform::PeerOf(Handle id) const {
    return id != 0 && id <= peers_.size() ? peers_[id - 1] : nullptr;
}

void FltkPlatform::Pump(bool wait) {
    // A waiting round ends at least once a second, so the idle hook runs.
    Fl::wait(wait ? 1.0 : 0.0);
}

void FltkPlatform::Wake() {
    // A byte on a pipe of ours ends FLTK's wait at once, wherever it is (its
    // zero timeouts would not, when a timeout's callback asks), and delivers
    // the posted messages in whichever loop waits: a message box's, a test's.
    if (wakePending_)
        return;
    if (wakeWrite_ < 0) {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        wakeRead_ = fds[0];
        wakeWrite_ = fds[1];
        Fl::add_fd(wakeRead_, FL_READ, &FltkPlatform::Woken, this);
    }
    const char byte = 0;
    wakePending_ = write(wakeWrite_, &byte, 1) == 1;
}

void FltkPlatform::Woken(int fd, void* self) {
    auto* me = static_cast<FltkPlatform*>(self);
    char byte = 0;
    if (read(fd, &byte, 1) == 1)
        me->wakePending_ = false;
    if (me->deliver_)
        me->deliver_();
}

std::uintptr_t FltkPlatform::StartTimer(std::int32_t ms, std::function<void()> due) {
    auto t = std::make_unique<Timeout>(Timeout{this, std::move(due)});
    Timeout* raw = t.get();
    timers_.push_back(std::move(t));
    Fl::add_timeout(std::max(0, ms) / 1000.0, &FltkPlatform::Due, raw);
    return reinterpret_cast<std::uintptr_t>(raw);
}

void FltkPlatform::StopTimer(std::uintptr_t timer) {
    auto* raw = reinterpret_cast<Timeout*>(timer);
    Fl::remove_timeout(&FltkPlatform::Due, raw);
    std::erase_if(timers_, [raw](const std::unique_ptr<Timeout>& t) { return t.get() == raw; });
}

void FltkPlatform::Due(void* timeout) {
    auto* raw = static_cast<Timeout*>(timeout);
    FltkPlatform& self = *raw->platform;
    // One shot: the entry goes before it runs, so the callback may start another.
    auto it = std::find_if(self.timers_.begin(), self.timers_.end(),
                           [raw](const std::unique_ptr<Timeout>& t) { return t.get() == raw; });
    if (it == self.timers_.end())
        return;
    const std::function<void()> due = std::move(raw->due);
    self.timers_.erase(it);
    if (due)
        due();
}

std::int32_t FltkPlatform::ScreenDpiY() {
    if (!fl_display) {
        try {
            EnsureDisplay();
        } catch (const std::runtime_error&) {
            return 0;
        }
    }
    // The desktop's font resolution when it sets one, else the screen's size.
    if (const char* xft = XGetDefault(fl_display, "Xft", "dpi")) {
        const double v = std::atof(xft);
        if (v > 0)
            return static_cast<std::int32_t>(std::lround(v));
    }
    const int px = DisplayHeight(fl_display, fl_screen);
    const int mm = DisplayHeightMM(fl_display, fl_screen);
    if (px <= 0 || mm <= 0)
        return 0;
    return static_cast<std::int32_t>(std::lround(px * 25.4 / mm));
}

void FltkPlatform::PointerPosition(std::int32_t& x, std::int32_t& y) const {
    int px = 0, py = 0;
    if (fl_display)
        Fl::get_mouse(px, py);
    x = px;
    y = py;
}

void FltkPlatform::MeasureText(const FontSpec& font, const Text& text, std::int32_t& w,
                               std::int32_t& h) const {
    fltk::MeasureText(font, text, w, h);
}

void FltkPlatform::SetAppIcon(const Pixels& icon) {
    // Every later window wears it.
    WithIconImage(icon, [](Fl_RGB_Image& img) { Fl_Window::default_icon(&img); });
}

void WithIconImage(const Pixels& icon, const std::function<void(Fl_RGB_Image&)>& use) {
    if (icon.Empty() || icon.bgra.size() != static_cast<std::size_t>(icon.width * icon.height) * 4u)
        return;
    std::vector<unsigned char> rgba = FlPixels(icon.bgra, 4); // icons of the program are opaque
    Fl_RGB_Image img(rgba.data(), icon.width, icon.height, 4);
    use(img);
}

// The explicit-instantiation access idiom: the template arguments of an
// explicit instantiation may name private members, and the friends defined
// inside hand their addresses out.
template <unsigned char* Read, unsigned char (*Values)[Fl::OPTION_LAST]> struct FltkOptionStore {
    friend unsigned char* FltkOptionsReadFlag() { return Read; }
    friend unsigned char* FltkOptionValues() { return *Values; }
};
unsigned char* FltkOptionsReadFlag();
unsigned char* FltkOptionValues();
template struct FltkOptionStore<&Fl::options_read_, &Fl::options_>;

void SkipFltkPreferences() {
    // FLTK 1.3 loads its options from its preference files the first time one
    // is consulted (every widget does) and rewrites those files, creating
    // /etc/fltk and ~/.fltk. We write no file, so the options are marked read
    // beforehand with FLTK's own built-in defaults. The shared library reaches
    // this data through its GOT, so our stores are the ones it reads.
    unsigned char* values = FltkOptionValues();
    values[Fl::OPTION_ARROW_FOCUS] = 0;
    values[Fl::OPTION_VISIBLE_FOCUS] = 1;
    values[Fl::OPTION_DND_TEXT] = 1;
    values[Fl::OPTION_SHOW_TOOLTIPS] = 1;
    values[Fl::OPTION_FNFC_USES_GTK] = 1;
    *FltkOptionsReadFlag() = 1;
}

void EnsureDisplay() {
    if (fl_display)
        return;
    SkipFltkPreferences();
    const char* name = std::getenv("DISPLAY");
    Display* d = XOpenDisplay(name);
    if (!d)
        throw std::runtime_error("cannot open the X display");
    fl_open_display(d);
    Fl::visual(FL_DOUBLE | FL_INDEX);
    Fl::visible_focus(1);
}

Fl_Color FlColor(Color rgb) {
    return fl_rgb_color(static_cast<uchar>(rgb & 0xFF), static_cast<uchar>((rgb >> 8) & 0xFF),
                        static_cast<uchar>((rgb >> 16) & 0xFF));
}

void CopyToClipboard(const std::string& utf8) {
    Fl::copy(utf8.c_str(), static_cast<int>(utf8.size()), 1);
}

} // namespace tk::fltk

tk::peer::Platform& tk::peer::CreatePlatform() {
    return tk::fltk::FltkPlatform::Get();
}
