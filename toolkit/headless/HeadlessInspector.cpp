// The inspector: the user's and the system's doings turned into the peer
// events a platform would send, and the model's state as tests read it.
#include "toolkit/headless/HeadlessBackend.h"

#include "toolkit/model/Focus.h"
#include "toolkit/model/Model.h"

#include <cctype>

namespace tk::headless {

namespace {

// The system's canvas for one paint: records what is drawn; no mode is in
// force until one is set (0).
class RecordingCanvas final : public peer::CanvasBase {
  public:
    RecordingCanvas(std::int32_t w, std::int32_t h) : CanvasBase(w, h, 0) {}
    void FillRect(const Rect& r, Color color) override {
        if (r.Width() > 0 && r.Height() > 0)
            ops_.push_back({PaintOp::What::Fill, r, color, 0, nullptr});
    }
    void SetStretchMode(int mode) override {
        CanvasBase::SetStretchMode(mode);
        ops_.push_back({PaintOp::What::StretchMode, {}, 0, mode, nullptr});
    }
    // The op keeps the mode in force at this moment and the bitmap's address, not a copy of its
    // pixels, so the bitmap must live as long as the op is read. An empty bitmap leaves no op.
    void StretchDraw(const Bitmap& bitmap, const Rect& r) override {
        if (!bitmap.Empty())
            ops_.push_back({PaintOp::What::Stretch, r, 0, StretchMode(), &bitmap});
    }
    void Draw(const Bitmap& bitmap, std::int32_t x, std::int32_t y) override {
        const Rect r{x, y, x + bitmap.Width(), y + bitmap.Height()};
        if (!bitmap.Empty())
            ops_.push_back({PaintOp::What::Draw, r, 0, 0, &bitmap});
    }
    const std::vector<PaintOp>& Ops() const { return ops_; }

  private:
    std::vector<PaintOp> ops_;
};

} // namespace

void HeadlessBackend::Reset() {
    Model().Reset();
    // Cleared after the model, so that anything logged while the model resets goes too. The
    // assignment renews the contents in place, so a tip's reference to r_.log stays valid.
    r_ = {};
}

bool HeadlessBackend::Created(const Control& c) const {
    return model::Node::Of(c).created_;
}

peer::Events* HeadlessBackend::FocusFirst(Control& target) {
    peer::Events* e = EventsOf(target);
    if (e && target.GetKind() != Kind::Window) // the window's own focus is FocusWindow
        e->FocusIn();
    // Asked for again, because a focus handler may have destroyed the control; the caller then
    // gets null and presses nothing.
    return EventsOf(target);
}

void HeadlessBackend::PressKey(Control& target, std::int32_t key, char ch, std::uint32_t shift) {
    if (peer::Events* e = FocusFirst(target))
        NativeKey(target, e->KeyDown(key, ch, shift));
}

// The press and its character go in as two events. For a backspace the press reaches the peer with
// ch 0 and does nothing there; the '\b' that follows deletes. When down.key comes back 0, no
// character is sent. With key 0 only the character is sent.
void HeadlessBackend::PressKeyThenChar(Control& target, std::int32_t key, char ch,
                                       std::uint32_t shift) {
    peer::Events* e = FocusFirst(target);
    if (e && key != 0) {
        const peer::KeyLeft down = e->KeyPressed(key, shift);
        NativeKey(target, {down.own, down.key, 0}); // its character comes next
        if (down.key == 0 || ch == 0)
            return;
        e = EventsOf(target);
    }
    if (e) {
        const peer::KeyLeft left = e->CharTyped(ch, shift);
        NativeKey(target, {left.own, 0, left.ch});
    }
}

Rect HeadlessBackend::PlaceByPlatform(Control& c, const Rect& want) {
    auto* e = EventsOf(c);
    return e ? e->PlacedByPlatform(want) : c.Bounds();
}

void HeadlessBackend::Type(Control& target, const Text& text) {
    for (char ch : text) {
        const auto u = static_cast<unsigned char>(ch);
        std::int32_t key = 0; // none on a Latin keyboard: the model reports vk::Packet
        // Letters send their upper-case key while ch keeps the case: 'a' goes in as key 65 with
        // 'a'. The test for u < 128 keeps isalpha from answering by locale.
        if (u < 128 && std::isalpha(u))
            key = std::toupper(u);
        else if (u < 128 && std::isdigit(u))
            key = u;
        else if (ch == ' ')
            key = vk::Space;
        else if (ch == '\b')
            key = vk::Back;
        else if (ch == ',')
            key = 188;
        else if (ch == '-')
            key = 189;
        else if (ch == '.')
            key = 190;
        PressKey(target, key, ch, 0);
    }
}

bool HeadlessBackend::RequestClose(Window& w) {
    peer::Events* e = EventsOf(w);
    if (!e)
        return false;
    e->CloseRequested();
    // Read after the close request has run its course, so false means the window stayed open.
    return model::Node::Of(w).closed_;
}

void HeadlessBackend::ChangeWindowFrame(Window& w, const Rect& insets) {
    // Stored before the report, because the peer's FrameInsets reads this value when asked. It
    // applies to each window, not only to w.
    r_.windowFrame = insets;
    Report(w, &peer::Events::InsetsChanged);
}

bool HeadlessBackend::SessionEnding(Window& w) {
    peer::Events* e = EventsOf(w);
    // A window without a peer has nobody to object, so the answer is yes.
    return e ? e->SessionEnding() : true;
}

std::vector<PaintOp> HeadlessBackend::Paint(Control& c) {
    RecordingCanvas canvas(c.ClientWidth(), c.ClientHeight());
    Report(c, &peer::Events::Paint, canvas);
    // The ops are copied out before the canvas goes, but they still point at the bitmaps that were
    // drawn.
    return canvas.Ops();
}

} // namespace tk::headless
