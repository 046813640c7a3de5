// The page as the toolkit's platform: the elements by id, the loop's wait and
// wake, timers, tip windows, fonts, the report box and the entry points the
// page calls with events. The loop and the report box wait with the program's
// stack suspended, so the program runs the same start-up, loop and teardown as
// on the desktop.
#include "text/Cp1251.h"
#include "toolkit/model/Faces.h"
#include "toolkit/web/WebPeer.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace tk::web {

namespace {

// A tip window is one floating element of the page.
class PageTip final : public peer::TipPeer {
  public:
    explicit PageTip(int id) : id_(id) {}
    ~PageTip() override { rectdom_tip(id_, -1, 0, 0, ""); }
    void Show(const Rect& bounds, const std::vector<Text>& lines, const FontSpec&, Color, Color,
              std::int32_t) override {
        Text all;
        for (const Text& line : lines)
            all += (all.empty() ? "" : "\n") + line;
        rectdom_tip(id_, 1, bounds.left, bounds.top, Cp1251ToUtf8(all).c_str());
    }
    void Hide() override { rectdom_tip(id_, 0, 0, 0, ""); }

  private:
    int id_;
};

// The entry of an (id, value) list with this id, or the list's end. Lists:
// a page has a few dozen elements and a handful of timers, and it does not
// carry a tree's code for them.
template <class List> auto FindId(List& list, int id) {
    return std::find_if(list.begin(), list.end(), [id](const auto& e) { return e.first == id; });
}

// The elements by id; never destroyed: the page outlives the program's static
// destructors.
std::vector<std::pair<int, WebPeer*>>& Peers() {
    static auto* peers = new std::vector<std::pair<int, WebPeer*>>;
    return *peers;
}

WebPeer* Find(int id) {
    auto it = FindId(Peers(), id);
    return it == Peers().end() ? nullptr : it->second;
}

std::int32_t pointerX = 0, pointerY = 0; // on the screen

class PagePlatform final : public peer::Platform {
  public:
    std::string_view Name() const override { return "web"; }
    // The browser's <input> has no limit or replaced characters of the
    // program's; and the page calls in with its events from tasks of its own.
    peer::Capabilities Caps() const override {
        peer::Capabilities caps;
        caps.exceptionsFromLoop = true;
        return caps;
    }

    std::unique_ptr<peer::ControlPeer> NewPeer(const peer::PeerInit& init) override {
        return std::make_unique<WebPeer>(init);
    }
    std::unique_ptr<peer::TipPeer> NewTip() override { return std::make_unique<PageTip>(++tips_); }
    std::unique_ptr<Bitmap> NewBitmap() override { return NewPageBitmap(); }

    // Everything the page has comes as a call of its own (rect_web_event and
    // the rest): a wait is the only dispatching there is.
    void Pump(bool wait) override {
        if (wait)
            rectdom_wait();
    }
    void Wake() override { rectdom_wake(); }

    std::uintptr_t StartTimer(std::int32_t ms, std::function<void()> due) override {
        const int id = ++lastTimer_;
        timers_.emplace_back(id, std::move(due));
        rectdom_timer_start(id, std::max(0, ms));
        return static_cast<std::uintptr_t>(id);
    }
    void StopTimer(std::uintptr_t timer) override {
        const int id = static_cast<int>(timer);
        auto it = FindId(timers_, id);
        if (it == timers_.end())
            return;
        timers_.erase(it);
        rectdom_timer_stop(id);
    }
    void TimerDue(int id) {
        auto it = FindId(timers_, id);
        if (it == timers_.end())
            return;
        std::function<void()> due = std::move(it->second);
        timers_.erase(it);
        FromPage in(*this);
        due();
    }

    void ShowMessageBox(const Text& text, const Text& caption, MsgIcon) override {
        // An empty caption goes to the page as it is: the page gives the
        // system's default, in the browser's language.
        const std::string shown = Cp1251ToUtf8(caption);
        // The page waits for OK with the program suspended. Inside a call from
        // the page (an event handler) the stack cannot be suspended: the box is
        // shown and the call goes on.
        if (depth_ > 0)
            rectdom_show_box(Cp1251ToUtf8(text).c_str(), shown.c_str());
        else
            rectdom_message_box(Cp1251ToUtf8(text).c_str(), shown.c_str());
    }
    void PointerPosition(std::int32_t& x, std::int32_t& y) const override {
        x = pointerX;
        y = pointerY;
    }
    void MeasureText(const FontSpec& font, const Text& text, std::int32_t& w,
                     std::int32_t& h) const override {
        rectdom_measure(WebFace(font.name), FontPixels(font), font.style,
                        Cp1251ToUtf8(text).c_str(), &w, &h);
    }
    void SetAppIcon(const Pixels& icon) override { SetPageIcon(icon); }

    // Marks a call the page made: the program's stack cannot be suspended in it.
    struct FromPage {
        explicit FromPage(PagePlatform& p) : p_(p) { ++p_.depth_; }
        ~FromPage() { --p_.depth_; }
        PagePlatform& p_;
    };

  private:
    std::vector<std::pair<int, std::function<void()>>> timers_;
    int lastTimer_ = 0;
    int tips_ = 0;
    int depth_ = 0;
};

PagePlatform& ThePage() {
    // Never destroyed: the page outlives the program's static destructors.
    static PagePlatform* p = new PagePlatform;
    return *p;
}

} // namespace

void Enrol(WebPeer& peer) {
    auto it = FindId(Peers(), peer.Id());
    if (it != Peers().end())
        it->second = &peer;
    else
        Peers().emplace_back(peer.Id(), &peer);
}
void Forget(const WebPeer& peer) {
    auto it = FindId(Peers(), peer.Id());
    if (it != Peers().end() && it->second == &peer)
        Peers().erase(it);
}
void SetPointer(int x, int y) {
    pointerX = x, pointerY = y;
}
void RepaintAllIn(const WebPeer& top) {
    for (auto& [id, p] : Peers())
        if (&p->Top() == &top) // only the paint boxes among them paint
            p->Invalidate();
}

const char* WebFace(const Text&) {
    // The page embeds one face, Liberation Sans, the one the Windows sans-serif
    // faces stand for (core::StandardFace), under the family name "RectSans";
    // a face it lacks is shown in it too.
    return "RectSans";
}

int FontPixels(const FontSpec& font) {
    return std::min(core::EmPixels(font), 1000);
}

} // namespace tk::web

namespace tk::peer {
Platform& CreatePlatform() {
    return web::ThePage();
}
} // namespace tk::peer

// Entry points of the page ----------------------------------------------------

extern "C" EMSCRIPTEN_KEEPALIVE int rect_web_event(int id, int type, int a, int b, int c) {
    using namespace tk::web;
    PagePlatform& page = ThePage();
    WebPeer* p = Find(id);
    if (!p)
        return 0;
    PagePlatform::FromPage in(page);
    return p->OnDomEvent(static_cast<DomEvent>(type), a, b, c) ? 1 : 0;
}

extern "C" EMSCRIPTEN_KEEPALIVE void rect_web_timer(int id) {
    tk::web::ThePage().TimerDue(id);
}

extern "C" EMSCRIPTEN_KEEPALIVE void rect_web_paint(int id) {
    using namespace tk::web;
    PagePlatform& page = ThePage();
    if (WebPeer* p = Find(id)) {
        PagePlatform::FromPage in(page);
        p->PaintNow();
    }
}
