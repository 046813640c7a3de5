// Docking and position negotiation, shared by every backend that keeps the
// bounds of its controls itself.
#pragma once

#include "toolkit/Toolkit.h"

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace tk::core {

// Bounds of docked children after docking them in creation order inside a
// client area of the given size; undocked children keep theirs.
std::vector<std::pair<Control*, Rect>> DockLayout(const std::vector<Control*>& children,
                                                  std::int32_t clientW, std::int32_t clientH);

// What a move turned out to be once the position-changing handler had its say.
struct Placement {
    Rect bounds;
    std::int32_t width = 0, height = 0;
    bool moved = false, sized = false;
};

// The bounds a control takes from `current` given the proposal the handler
// left: swp::NoMove keeps the position, swp::NoSize the size; a negative size
// counts as 0.
Placement Negotiate(const Rect& current, const WindowPos& wp);

// The size an auto-size label asks for: one line of its caption in its font
// (an italic caption measured with a space more, for the slant) plus one
// pixel; 0 for a side it is docked along, which keeps its size.
struct LabelFit {
    std::int32_t width = 0, height = 0;
};
using MeasureLine = std::function<void(const Text& text, std::int32_t& w, std::int32_t& h)>;
LabelFit FitLabel(const Text& caption, const FontSpec& font, Dock dock, const MeasureLine& measure);

} // namespace tk::core
