// The page side of the web peer: the calls into the page's script
// (WebDom.js) that make, place and change the DOM elements of the controls,
// and the entry points the page calls back with browser events.
// Texts cross here as UTF-8; everything else is plain numbers.
// Only files of toolkit/web/ include this header.
#pragma once

#include <cstdint>

// The page's calls never throw into the program: each way back from the page
// (rect_web_event, rect_web_timer, rect_web_paint) catches what the program
// throws. Declared so, a call needs no trip through the page's exception
// trampolines.

extern "C" {
// `kind` is the control's tk::Kind as a number: the page's table of element
// tags follows its order (window, edit, label, button, paint box).
void rectdom_create(int id, int kind, int parent) noexcept;
void rectdom_remove(int id) noexcept;
void rectdom_place(int id, int x, int y, int w, int h) noexcept;
void rectdom_set_text(int id, const char* utf8) noexcept;
// The edit's current value, which the caller frees; null when it is the
// value this call last answered for the control.
char* rectdom_get_value(int id) noexcept;
void rectdom_set_visible(int id, int on) noexcept;
// Colours as 0xRRGGBB; background -1 is transparent.
void rectdom_set_colors(int id, int back, int text) noexcept;
void rectdom_set_font(int id, const char* family, int px, int style) noexcept;
// 0 none, 1 single border, 2 sunken client edge, 3 thin sunken, 4 raised.
void rectdom_set_edge(int id, int edge) noexcept;
void rectdom_focus(int id) noexcept;
void rectdom_measure(const char* family, int px, int style, const char* utf8, int* w,
                     int* h) noexcept;
void rectdom_edit_selection(int id, int* start, int* end) noexcept;
void rectdom_edit_set_selection(int id, int start, int end) noexcept;
void rectdom_edit_replace_selection(int id, const char* utf8) noexcept;
// 1 disabled; 2 read-only and 4 a password box (edits); 8 the default button.
void rectdom_set_flags(int id, int flags) noexcept;
void rectdom_canvas_size(int id, int w, int h) noexcept;
void rectdom_canvas_fill(int id, int x, int y, int w, int h, int rgb) noexcept;
void rectdom_canvas_pixels(int id, int x, int y, int w, int h, const std::uint8_t* rgba) noexcept;
// An .ico file of one 32-bit image.
void rectdom_set_icon(const std::uint8_t* ico, int size) noexcept;
void rectdom_set_title(const char* utf8) noexcept;
// Asks for rect_web_paint(id) before the browser's next frame.
void rectdom_request_paint(int id) noexcept;
// Tip windows: one floating element each.
void rectdom_tip(int id, int show, int x, int y, const char* utf8) noexcept;
// Blocking (the program's stack is suspended while the page waits).
void rectdom_message_box(const char* text, const char* caption) noexcept;
// The same box without waiting, for a call from inside an event of the page.
void rectdom_show_box(const char* text, const char* caption) noexcept;
void rectdom_wait() noexcept;
// Ends a rectdom_wait.
void rectdom_wake() noexcept;
// A one-shot timer.
void rectdom_timer_start(int id, int ms) noexcept;
void rectdom_timer_stop(int id) noexcept;

// Called by the page. Answers 1 when the browser's own handling must not run.
int rect_web_event(int id, int type, int a, int b, int c);
void rect_web_timer(int id);
void rect_web_paint(int id);
}

namespace tk::web {

// Event types of rect_web_event.
enum class DomEvent : int {
    MouseDown = 1, // a: button 1..3, b: x, c: y
    MouseUp = 2,
    Click = 3,
    Focus = 4,
    Blur = 5,
    KeyDown = 6, // a: virtual key, b: ks:: bits, c: Unicode code point typed or 0
    KeyUp = 7,
    Input = 8, // the browser changed an edit's text (typing, paste, cut)
    MouseMove = 9,
    Enter = 10,
    Leave = 11,
    DblClick = 13,
};

} // namespace tk::web
