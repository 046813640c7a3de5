// The toolkit's objects that a program owns itself (bitmaps, timers, tip
// windows, created by the Backend of Toolkit.h) and the canvas that paint
// handlers draw on. Part of Toolkit.h, which includes it: components include
// Toolkit.h only. The conventions at the top of Toolkit.h hold here too.
#pragma once

#include "toolkit/Values.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace tk {

class Backend;
namespace peer {
class TipPeer;
} // namespace peer

// A bitmap held in memory: the pixels and, in a backend, whatever cached
// native image it needs. Scaled copies are cached by size and stretch mode, so
// repeated paints do not scale again.
class Bitmap {
  public:
    virtual ~Bitmap() = default;
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;
    // Takes the pixels, releasing any previous content. Pixels whose size does
    // not match width * height * 4, or a zero dimension, leave the bitmap empty.
    virtual void TakePixels(Pixels pixels) = 0;
    virtual bool Empty() const = 0; // width or height is 0
    virtual std::int32_t Width() const = 0;
    virtual std::int32_t Height() const = 0;

  protected:
    Bitmap() = default;
};

// A drawing surface handed to paint handlers, in the control's client
// coordinates. Valid only during the handler.
class Canvas {
  public:
    virtual ~Canvas() = default;
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    virtual std::int32_t Width() const = 0;
    virtual std::int32_t Height() const = 0;
    // Empty or inverted rectangles paint nothing.
    virtual void FillRect(const Rect& r, Color color) = 0;
    // stretch::HalfTone or stretch::ColorOnColor; other values draw as ColorOnColor.
    virtual void SetStretchMode(int mode) = 0;
    virtual int StretchMode() const = 0;
    // The whole bitmap, scaled into r, opaque. An empty bitmap draws nothing.
    virtual void StretchDraw(const Bitmap& bitmap, const Rect& r) = 0;
    // The whole bitmap unscaled with its top-left corner at (x, y).
    virtual void Draw(const Bitmap& bitmap, std::int32_t x, std::int32_t y) = 0;

  protected:
    Canvas() = default;
};

// A one-shot or repeating timer on the GUI thread.
class Timer {
  public:
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;
    // (Re)starts the timer; `fn` runs after `ms` milliseconds, then every `ms`
    // if `repeat`. Destroying the timer stops it.
    void Start(std::int32_t ms, bool repeat, std::function<void()> fn);
    void Stop();
    bool Active() const { return active_; }

  private:
    friend class Backend;
    explicit Timer(Backend& owner);
    // Repeats on the platform's one-shot timer: the next run is asked for
    // before this one runs, so the callback may stop or restart it.
    void Arm();
    void Due();

    Backend& b_;
    std::uintptr_t id_ = 0;
    std::int32_t ms_ = 1;
    bool repeat_ = false;
    bool active_ = false;
    std::function<void()> fn_;
};

// A borderless topmost popup that shows a tip text, for the tooltip manager.
// Its size follows the text, the font, the margin and the maximum width.
class TipWindow {
  public:
    ~TipWindow();
    TipWindow(const TipWindow&) = delete;
    TipWindow& operator=(const TipWindow&) = delete;
    void SetText(const Text& text) { text_ = text; }
    Text GetText() const { return text_; }
    void SetFont(const FontSpec& font) { font_ = font; }
    void SetColors(Color text, Color back) { textColor_ = text, back_ = back; }
    void SetMargin(std::int32_t pixels);
    void SetMaxWidth(std::int32_t pixels) { maxWidth_ = pixels; } // -1: no limit
    // Shows it with its top-left corner at the screen position.
    void ShowAt(std::int32_t screenX, std::int32_t screenY);
    void Hide();
    bool Visible() const { return visible_; }
    Rect Bounds() const; // screen coordinates

  private:
    friend class Backend;
    explicit TipWindow(Backend& owner);

    Backend& b_;
    std::unique_ptr<peer::TipPeer> peer_;
    Text text_;
    FontSpec font_;
    Color textColor_ = sys::InfoText, back_ = sys::InfoBk;
    std::int32_t margin_ = 0, maxWidth_ = -1, x_ = 0, y_ = 0;
    bool visible_ = false;
};

} // namespace tk
