/*
 * Works out geometry without moving any control: the caller gets rectangles and flags back.
 * DockLayout shares out a client area child by child, Negotiate turns a position proposal into
 * final bounds, and FitLabel sizes a caption through a measuring function the caller supplies. No
 * state is kept between calls.
 */
#include "toolkit/model/Docking.h"

#include <algorithm>

namespace tk::core {

std::vector<std::pair<Control*, Rect>> DockLayout(const std::vector<Control*>& children,
                                                  std::int32_t clientW, std::int32_t clientH) {
    std::vector<std::pair<Control*, Rect>> out;
    // What is left for later children, so order decides the corners: in 100 by 80, a Top child 20
    // high and then a Left one 30 wide get {0,0,100,20} and {0,20,30,80}.
    Rect free{0, 0, clientW, clientH};
    for (Control* c : children) {
        if (!c->Alive() || !c->Visible() || c->GetKind() == Kind::Window)
            continue;
        const Rect b = c->Bounds();
        Rect r = b;
        switch (c->GetDock()) {
        case Dock::Off:
            continue;
        case Dock::Left:
            r = {free.left, free.top, free.left + b.Width(), free.bottom};
            free.left = r.right;
            break;
        case Dock::Top:
            r = {free.left, free.top, free.right, free.top + b.Height()};
            free.top = r.bottom;
            break;
        case Dock::Right:
            r = {free.right - b.Width(), free.top, free.right, free.bottom};
            free.right = r.left;
            break;
        case Dock::Bottom:
            r = {free.left, free.bottom - b.Height(), free.right, free.bottom};
            free.bottom = r.top;
            break;
        // Takes the rest without shrinking free, so a child docked after it overlaps it.
        case Dock::Client:
            r = free;
            break;
        }
        out.emplace_back(c, r);
    }
    return out;
}

Placement Negotiate(const Rect& current, const WindowPos& wp) {
    Placement p;
    p.bounds = current;
    if (!(wp.flags & swp::NoMove)) {
        p.bounds.left = wp.x;
        p.bounds.top = wp.y;
    }
    p.width = (wp.flags & swp::NoSize) ? current.Width() : std::max(0, wp.cx);
    p.height = (wp.flags & swp::NoSize) ? current.Height() : std::max(0, wp.cy);
    p.bounds.right = p.bounds.left + p.width;
    p.bounds.bottom = p.bounds.top + p.height;
    // Judged by the result, not the flags: a proposal equal to the current bounds reports neither.
    p.moved = p.bounds.left != current.left || p.bounds.top != current.top;
    p.sized = p.width != current.Width() || p.height != current.Height();
    return p;
}

LabelFit FitLabel(const Text& caption, const FontSpec& font, Dock dock,
                  const MeasureLine& measure) {
    // An empty caption is not measured, so the zeros stay and an undocked label comes out 1 by 1.
    std::int32_t w = 0, h = 0;
    if (!caption.empty()) {
        Text measured = caption;
        if (font.style & fs::Italic)
            measured += ' ';
        measure(measured, w, h);
    }
    const bool fitW = dock == Dock::Off || dock == Dock::Left || dock == Dock::Right;
    const bool fitH = dock == Dock::Off || dock == Dock::Top || dock == Dock::Bottom;
    return {fitW ? w + 1 : 0, fitH ? h + 1 : 0};
}

} // namespace tk::core
