// The page's side of the toolkit: every control is a DOM element of the page,
// placed absolutely at its bounds inside the window's client area. The model
// keeps the controls' state and rules; a peer shows that state through the
// page's script (WebDom.js) and reports the browser's events back.
// Only files of toolkit/web/ include this header.
#pragma once

#include "toolkit/peer/Peer.h"
#include "toolkit/web/WebDom.h"

#include <cstdint>
#include <memory>
#include <utility>

namespace tk::web {

// CSS family of a Windows face name (the faces the page embeds).
const char* WebFace(const Text& windowsName);
// The em in pixels of a font of the toolkit.
int FontPixels(const FontSpec& font);
// 0x00BBGGRR as the page's 0xRRGGBB.
constexpr std::uint32_t PageRgb(Color bgr) {
    return ((bgr & 0xFFu) << 16) | (bgr & 0xFF00u) | ((bgr >> 16) & 0xFFu);
}
// The page's icon; the same pixels set again change nothing.
void SetPageIcon(const Pixels& icon);

std::unique_ptr<Bitmap> NewPageBitmap();
// Sizes the <canvas> of a paint box and lets the model paint on it.
void PaintInto(int id, int w, int h, peer::Events& events);

class WebPeer;
// The platform's table of the elements by id (WebPlatform.cpp).
void Enrol(WebPeer& peer);
void Forget(const WebPeer& peer);
// Where the pointer was last seen, on the screen.
void SetPointer(int x, int y);
// Asks for a paint of every paint box shown in the window `top`.
void RepaintAllIn(const WebPeer& top);

// One control's element.
class WebPeer final : public peer::ControlPeer {
  public:
    explicit WebPeer(const peer::PeerInit& init);
    ~WebPeer() override;

    void Apply(std::uint32_t aspects) override;
    void Destroy() override;
    void Invalidate() override;
    void Focus() override;

    Text ReadText() const override;
    void Selection(std::int32_t& start, std::int32_t& end) const override;
    void SetSelection(std::int32_t start, std::int32_t end) override;
    void ReplaceSelection(const Text& text) override;

    int Id() const { return id_; }
    // The top-level window this control is in (itself for a window).
    const WebPeer& Top() const;
    // One browser event; answers whether the browser's own handling must not run.
    bool OnDomEvent(DomEvent type, int a, int b, int c);
    // The page asked for the paint a request promised.
    void PaintNow();

  private:
    void Place();
    void ShowText();
    void ShowColors();
    void ShowVisible();
    void ClientToScreen(int& x, int& y) const;
    MouseData Mouse(int button, int x, int y) const;

    peer::Events& events_;
    const peer::State& state_;
    WebPeer* parent_;
    int id_;
    Kind kind_;
    bool topLevel_;
    bool alive_ = true;
    // What the element was last given: the program repeats most of it while
    // it sets a control up, and each call into the page has its cost.
    Rect pagePlace_{-1, -1, -2, -2};
    struct PageFont {
        const char* face; // one of a few static names
        int px;
        std::uint8_t style;
        bool operator==(const PageFont&) const = default;
    } pageFont_{nullptr, -1, 0xFF};
    std::pair<int, int> pageColors_{-2, -2}; // background, text
    // As a new element is: shown unless a window, no edge, enabled, a plain text box.
    bool pageVisible_ = kind_ != Kind::Window;
    int pageEdge_ = 0, pageFlags_ = 0;
    // An edit's value as last read from the page, which answers "the same"
    // while the value is.
    mutable Text read_;
};

} // namespace tk::web
