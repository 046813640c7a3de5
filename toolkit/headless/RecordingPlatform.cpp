// What the model asks of the recording platform: the peers' log lines, the
// edit box's typed text, the tip, the bitmap, the clock, the message box and
// the metrics.
#include "toolkit/headless/HeadlessBackend.h"

#include <algorithm>
#include <cstdio>

namespace tk::headless {

namespace {

std::string KindName(Kind k) {
    switch (k) {
    case Kind::Window:
        return "Window";
    case Kind::Edit:
        return "Edit";
    case Kind::Label:
        return "Label";
    case Kind::Button:
        return "Button";
    case Kind::PaintBox:
        return "PaintBox";
    }
    return "?";
}

std::string Hex(std::uint32_t v) {
    char buf[16];
    // The # flag writes the 0x prefix except for zero: 255 gives 0xff and 0 gives plain 0. The
    // longest result, 0xffffffff with its terminator, takes 11 of the 16 characters.
    std::snprintf(buf, sizeof buf, "%#x", v);
    return buf;
}

std::string Flag(bool on) {
    return on ? "1" : "0";
}

std::string Size(std::int32_t w, std::int32_t h) {
    return std::to_string(w) + "x" + std::to_string(h);
}

// The line a peer logs for each aspect the model shows, in the order of the
// bits: the verb, then the values read from the state.
struct AspectLine {
    std::uint32_t aspect;
    const char* verb;
    std::string (*values)(const peer::State& s);
};

// Apply walks this table from top to bottom, so the lines of aspects applied together come out in
// table order, whatever the order of the changes. Moving an entry changes the log.
const AspectLine kAspectLines[] = {
    {peer::aspect::Place, "SetBounds",
     [](const peer::State& s) {
         return std::to_string(s.bounds.left) + "," + std::to_string(s.bounds.top) + " " +
                Size(s.bounds.Width(), s.bounds.Height());
     }},
    {peer::aspect::Text, "SetText", [](const peer::State& s) { return s.text; }},
    {peer::aspect::Font, "SetFont",
     [](const peer::State& s) {
         return s.font.name + "," + std::to_string(s.font.height) + "," +
                std::to_string(s.font.style) + "," + std::to_string(s.font.charset);
     }},
    {peer::aspect::Colors, "SetColors",
     [](const peer::State& s) {
         return Hex(s.back) + " " + Hex(s.font.color) + " " + Flag(s.transparent);
     }},
    {peer::aspect::Edge, "SetEdge",
     [](const peer::State& s) { return Hex(s.style) + " " + Hex(s.exStyle); }},
    {peer::aspect::Visible, "SetVisible", [](const peer::State& s) { return Flag(s.visible); }},
    {peer::aspect::Enabled, "SetEnabled", [](const peer::State& s) { return Flag(s.enabled); }},
    {peer::aspect::Cursor, "SetCursor",
     [](const peer::State& s) { return std::to_string(s.cursor); }},
    {peer::aspect::EditFlags, "SetEditFlags",
     [](const peer::State& s) {
         return std::to_string(static_cast<int>(s.align)) + " " +
                std::to_string(static_cast<unsigned char>(s.passwordChar)) + " " +
                Flag(s.readOnly) + " " + std::to_string(s.maxLength);
     }},
    {peer::aspect::Default, "SetDefault", [](const peer::State& s) { return Flag(s.isDefault); }},
    {peer::aspect::Icon, "SetIcon",
     [](const peer::State& s) { return Size(s.icon.width, s.icon.height); }},
    {peer::aspect::Alpha, "SetAlpha", [](const peer::State& s) { return std::to_string(s.alpha); }},
};

// The em in pixels. A negative height is the em itself; of a positive one four fifths count: -16
// and 20 both give 16, and 1 would round down to 0 but is raised to 1. Height 0 falls back to 11.
std::int32_t EmPixels(const FontSpec& font) {
    if (font.height < 0)
        return -font.height;
    if (font.height > 0)
        return std::max<std::int32_t>(1, font.height * 4 / 5);
    return 11;
}

} // namespace

// ---------------------------------------------------------------------------
// Metrics

std::int32_t TextWidth(const FontSpec& font, const Text& text) {
    // A character is half an em wide, rounded up, plus one pixel in bold. With a height of -11
    // each takes 6, so "abc" is 18 wide, or 21 in bold. No installed font is asked, so the result
    // is the same on each machine.
    const std::int32_t em = EmPixels(font);
    const std::int32_t per = (em + 1) / 2 + ((font.style & fs::Bold) ? 1 : 0);
    return per * static_cast<std::int32_t>(text.size());
}

std::int32_t LineHeight(const FontSpec& font) {
    return EmPixels(font) * 4 / 3;
}

// ---------------------------------------------------------------------------
// Peers

// One control's native side: its log lines and, for an edit box, the text the
// user types into it.
class HeadlessBackend::Peer final : public peer::ControlPeer {
  public:
    // text_ starts as a copy of the model's text and then lives on its own: typing changes it
    // here, and ReadText gives it out.
    Peer(HeadlessBackend& p, const peer::PeerInit& init)
        : p_(p), init_(init), text_(init.state->text) {
        Record("Create");
    }
    Handle NativeHandle() const override {
        // 0 until Realize has run, and also while nativeHandles is off. Otherwise the number is
        // derived from the id, so it differs between controls: id 3 gives 0x10003.
        return p_.r_.nativeHandles && realized_ ? 0x10000u + init_.id : 0;
    }
    Rect FrameInsets() const override {
        return init_.kind == Kind::Window ? p_.r_.windowFrame : Rect{};
    }
    void Realize() override {
        realized_ = true;
        Record("CreateHandle");
    }
    void Apply(std::uint32_t aspects) override;
    void Destroy() override { Record("Destroy"); }
    void Raise() override { Record("BringToTop"); }
    void Focus() override { Record("SetFocus"); }
    void Capture(bool on) override { Record("Capture " + Flag(on)); }
    void BeginUserMove() override { Record("BeginUserMove"); }
    Text ReadText() const override { return text_; }
    void Selection(std::int32_t& start, std::int32_t& end) const override {
        start = selStart_, end = selEnd_;
    }
    // The model hands in a selection already clamped to the text.
    void SetSelection(std::int32_t start, std::int32_t end) override {
        selStart_ = start, selEnd_ = end;
        Record("SetSelection " + std::to_string(start) + "," + std::to_string(end - start));
    }
    void ReplaceSelection(const Text& text) override {
        Replace(selStart_, selEnd_, text);
        Record("ReplaceSelection " + text);
    }

    peer::Events& Events() const { return *init_.events; }
    // The native edit's own handling of a key the model left to it: insert
    // the character, or delete on backspace and Delete; a read-only box
    // takes none of them.
    void NativeKey(std::int32_t key, char ch);

  private:
    void Record(const std::string& what) {
        p_.Record(KindName(init_.kind) + "#" + std::to_string(init_.id) + " " + what);
    }
    // Every change of the typed text: `text` in place of [start, end), the
    // caret after it.
    void Replace(std::int32_t start, std::int32_t end, const Text& text) {
        // The caller must keep 0 <= start <= end <= text size: a negative offset would turn into a
        // huge size_t, and replace throws when the start lies past the end of the text.
        text_.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start), text);
        selStart_ = selEnd_ = start + static_cast<std::int32_t>(text.size());
    }

    HeadlessBackend& p_;
    peer::PeerInit init_;
    bool realized_ = false;
    Text text_;
    std::int32_t selStart_ = 0, selEnd_ = 0;
};

void HeadlessBackend::Peer::Apply(std::uint32_t aspects) {
    // This is the model's own state, not a copy, so the lines show the values as they stand at
    // this call.
    const peer::State& s = *init_.state;
    for (const AspectLine& line : kAspectLines)
        if (aspects & line.aspect)
            Record(line.verb + (" " + line.values(s)));
    // Only an edit box takes the new text over. Without the Text bit, what the user typed and the
    // caret stay untouched, even if other aspects are applied.
    if ((aspects & peer::aspect::Text) && s.kind == Kind::Edit) { // the caret at the start
        text_ = s.text;
        selStart_ = selEnd_ = 0;
    }
    // With activatesOnShow set, showing a window activates it at once. This comes after the log
    // lines, so whatever the activation causes is logged behind SetVisible.
    if ((aspects & peer::aspect::Visible) && s.visible && s.kind == Kind::Window &&
        p_.r_.activatesOnShow)
        Events().Activated(true, false);
    // The hook runs last and gets the control itself. Ids count from 1 and the list from 0, hence
    // the minus one; at() throws if an id lies outside the list.
    if (p_.r_.onApply)
        p_.r_.onApply(*Model().AllControls().at(init_.id - 1), aspects);
}

void HeadlessBackend::Peer::NativeKey(std::int32_t key, char ch) {
    if (init_.kind != Kind::Edit || init_.state->readOnly)
        return;
    std::int32_t start = selStart_, end = selEnd_;
    // With nothing selected the range grows by one character: on "abc" with the caret at 1,
    // backspace takes 0 to 1 and leaves "bc", Delete takes 1 to 2 and leaves "ac". With a
    // selection both remove just that.
    if (ch == '\b' || (ch == 0 && key == vk::Delete)) {
        if (start == end && ch == '\b') // no selection: the character before the caret
            --start;
        else if (start == end) // or, on Delete, after it
            ++end;
        // Backspace at the start gives -1 and Delete at the end gives an end past the text; both
        // leave without a log line or an event.
        if (start < 0 || end > static_cast<std::int32_t>(text_.size()))
            return;
        Replace(start, end, {});
    } else if (static_cast<unsigned char>(ch) >= 32) {
        Replace(start, end, Text(1, ch));
    } else {
        return;
    }
    Record("Typed " + text_);
    // Sent last, when text_ and the caret are final, so ReadText already gives the new text.
    Events().TextEdited();
}

std::unique_ptr<peer::ControlPeer> HeadlessBackend::NewPeer(const peer::PeerInit& init) {
    return std::make_unique<Peer>(*this, init);
}

HeadlessBackend::Peer* HeadlessBackend::PeerOf(const Control& c) {
    // A destroyed control is answered with null before the model is asked. The cast holds because
    // NewPeer makes nothing but Peer objects.
    return c.Alive() ? static_cast<Peer*>(Model().PeerOf(c)) : nullptr;
}

peer::Events* HeadlessBackend::EventsOf(const Control& c) {
    Peer* p = PeerOf(c);
    return p ? &p->Events() : nullptr;
}

void HeadlessBackend::NativeKey(Control& target, const peer::KeyLeft& left) {
    // The peer is looked up at this point and not passed in, since a key handler may have
    // destroyed the control in the meantime. Without left.own the native side does nothing.
    if (Peer* p = left.own ? PeerOf(target) : nullptr)
        p->NativeKey(left.key, left.ch);
}

namespace {

class RecordingTip final : public peer::TipPeer {
  public:
    explicit RecordingTip(std::vector<std::string>& log) : log_(log) {}
    void Show(const Rect& bounds, const std::vector<Text>& lines, const FontSpec&, Color, Color,
              std::int32_t) override {
        Text all;
        // Lines are joined with one space: "a" and "b" give "a b". The test looks at what is
        // gathered so far, so an empty first line adds no space.
        for (const Text& line : lines)
            all += (all.empty() ? "" : " ") + line;
        log_.push_back("Tip ShowAt " + std::to_string(bounds.left) + "," +
                       std::to_string(bounds.top) + " " + all);
    }
    void Hide() override { log_.push_back("Tip Hide"); }

  private:
    std::vector<std::string>& log_;
};

class RecordingBitmap final : public Bitmap {
  public:
    void TakePixels(Pixels p) override {
        // Negative sizes count as 0, since cast straight to size_t they would become huge. A
        // buffer that does not match leaves the bitmap empty.
        const auto want = static_cast<std::size_t>(std::max(0, p.width)) *
                          static_cast<std::size_t>(std::max(0, p.height)) * 4u;
        pixels_ = p.Empty() || p.bgra.size() != want ? Pixels{} : std::move(p);
    }
    bool Empty() const override { return pixels_.Empty(); }
    std::int32_t Width() const override { return pixels_.width; }
    std::int32_t Height() const override { return pixels_.height; }

  private:
    Pixels pixels_;
};

} // namespace

// ---------------------------------------------------------------------------
// Platform

HeadlessBackend& HeadlessBackend::Get() {
    static HeadlessBackend platform;
    return platform;
}

std::unique_ptr<peer::TipPeer> HeadlessBackend::NewTip() {
    return std::make_unique<RecordingTip>(r_.log);
}

std::unique_ptr<Bitmap> HeadlessBackend::NewBitmap() {
    return std::make_unique<RecordingBitmap>();
}

void HeadlessBackend::Pump(bool) {
    // An empty queue quits the application, so a run ends by itself once its queued actions are
    // done instead of waiting for input.
    if (r_.actions.empty()) {
        CreateBackend().App().Quit();
        return;
    }
    // Taken out of the queue before it runs: the action may queue others or pump again, and must
    // not meet itself at the front.
    auto action = std::move(r_.actions.front());
    r_.actions.pop_front();
    action();
}

// A timer fires once, as AdvanceTime removes it before the call; to repeat, it must be started
// again. With 0 ms or less it is due now, yet runs only from AdvanceTime, for which AdvanceTime(0)
// is enough.
std::uintptr_t HeadlessBackend::StartTimer(std::int32_t ms, std::function<void()> due) {
    r_.timers.push_back({nextTimer_, r_.now + std::max(0, ms), std::move(due)});
    return nextTimer_++;
}

void HeadlessBackend::StopTimer(std::uintptr_t timer) {
    std::erase_if(r_.timers, [timer](const Recorded::TimerSlot& t) { return t.id == timer; });
}

void HeadlessBackend::AdvanceTime(std::int32_t ms) {
    const std::int64_t target = r_.now + std::max(0, ms);
    for (;;) { // the earliest due first; of timers due together, the first started
        auto next = std::min_element(r_.timers.begin(), r_.timers.end(),
                                     [](const auto& a, const auto& b) { return a.due < b.due; });
        if (next == r_.timers.end() || next->due > target)
            break;
        // The clock stops at each due time, so a callback sees its own moment. From 0,
        // AdvanceTime(20) with timers due at 10 and 30 runs the first at 10, keeps the second and
        // ends at 20. If that callback starts a 5 ms timer, it is due at 15 and runs in the same
        // call.
        r_.now = next->due;
        // The function is moved out and the slot erased before the call, because the callback may
        // start or stop timers and so invalidate `next`.
        auto fn = std::move(next->fn);
        r_.timers.erase(next);
        fn();
    }
    r_.now = target;
}

void HeadlessBackend::ShowMessageBox(const Text& text, const Text& caption, MsgIcon icon) {
    MessageBoxRecord r{text, caption.empty() ? Text("Error") : caption, icon};
    r_.boxes.push_back(r);
    Record("MessageBox " + r.caption + ": " + text);
    // The box is already recorded and logged when the hook runs. The hook gets the local record,
    // which stays valid even if it shows another box and r_.boxes grows.
    if (r_.onBox)
        r_.onBox(r);
}

std::int32_t HeadlessBackend::ScreenDpiY() {
    ++r_.dpiQueries;
    return r_.dpi;
}

void HeadlessBackend::MeasureText(const FontSpec& font, const Text& text, std::int32_t& w,
                                  std::int32_t& h) const {
    w = TextWidth(font, text);
    h = LineHeight(font);
}

void HeadlessBackend::SetAppIcon(const Pixels& icon) {
    Record("App SetIcon " + Size(icon.width, icon.height));
}

} // namespace tk::headless

// Linking this definition in makes the recording double the platform behind peer::CreatePlatform;
// each call returns the same object, made on first use.
tk::peer::Platform& tk::peer::CreatePlatform() {
    return tk::headless::HeadlessBackend::Get();
}
