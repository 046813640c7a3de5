// The keyboard rules as a table of key sequences and the log they must leave:
// the key-down and character hooks, focus moves and clicks, in order. The
// recording platform (unit test), the FLTK backend in a real window (e2e test)
// and the Win32 backend under Wine (tests/toolkit/win32/keyprobe.cpp) run the same rows
// against the same little window, built here from the toolkit interface only;
// each of them only injects the keys its own way.
//
// The window, in Tab order: edit e1, label (a Tab stop that never takes the
// focus), edit e2, disabled edit off, default button ok, edit e3.
// Log entries: "down <control> <key>", "char <control> <byte>", "focus
// <control>", "click ok". Modifier keys (Shift, Ctrl, Alt) are left out, as
// is the end marker vk::F1 + 23 (F24) that a backend may press after a row to
// know its keys were all handled.
#pragma once

#include "toolkit/Toolkit.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace keyrules {

struct Key {
    std::int32_t vk = 0;
    char ch = 0; // the character the key types on a US layout; 0 for none
    std::uint32_t shift = 0;
};

struct Row {
    const char* name;
    const char* start;    // the control that has the focus before the keys
    std::int32_t consume; // a key the start control's key-down hook consumes; 0 none
    std::vector<Key> keys;
    const char* expected;
};

// GoogleTest prints a row by its name.
inline void PrintTo(const Row& row, std::ostream* os) {
    *os << row.name;
}

inline constexpr std::int32_t kEndMarker = tk::vk::F1 + 23; // F24

inline const std::vector<Row>& Rows() {
    using namespace tk;
    static const std::vector<Row> rows = {
        {"Tab moves on and passes the label over",
         "e1",
         0,
         {{vk::Tab, '\t'}},
         "down e1 9; focus e2"},
        {"Tab passes a disabled edit over", "e2", 0, {{vk::Tab, '\t'}}, "down e2 9; focus ok"},
        {"Tab wraps around at the end", "e3", 0, {{vk::Tab, '\t'}}, "down e3 9; focus e1"},
        {"Shift+Tab moves back", "e2", 0, {{vk::Tab, '\t', ks::Shift}}, "down e2 9; focus e1"},
        {"Shift+Tab wraps around at the start",
         "e1",
         0,
         {{vk::Tab, '\t', ks::Shift}},
         "down e1 9; focus e3"},
        {"Tab from the button", "ok", 0, {{vk::Tab, '\t'}}, "down ok 9; focus e3"},
        {"a key-down hook that consumes Tab keeps the focus",
         "e1",
         vk::Tab,
         {{vk::Tab, '\t'}},
         "down e1 9"},
        {"a letter reaches the key and then the character hook",
         "e1",
         0,
         {{'A', 'a'}},
         "down e1 65; char e1 97"},
        {"a consumed letter types nothing",
         "e1",
         'A',
         {{'A', 'a'}, {'B', 'b'}},
         "down e1 65; down e1 66; char e1 98"},
        {"arrows never move the focus",
         "e1",
         0,
         {{vk::Right, 0}, {vk::Down, 0}, {vk::Left, 0}, {vk::Up, 0}},
         "down e1 39; down e1 40; down e1 37; down e1 38"},
        {"Enter presses the default button, then types its character",
         "e1",
         0,
         {{vk::Return, '\r'}},
         "down e1 13; click ok; char e1 13"},
        {"a consumed Enter presses nothing", "e1", vk::Return, {{vk::Return, '\r'}}, "down e1 13"},
        {"Escape keeps the focus", "e2", 0, {{vk::Escape, '\x1b'}}, "down e2 27; char e2 27"},
        {"Space clicks the focused button",
         "ok",
         0,
         {{vk::Space, ' '}},
         "down ok 32; char ok 32; click ok"},
    };
    return rows;
}

// The window of the rows, its hooks and its log.
class Scene {
  public:
    explicit Scene(tk::Backend& b) {
        window_ = b.NewWindow(nullptr, "Key rules");
        window_->SetPosition(40, 40);
        window_->SetSize(420, 120);
        window_->EnableTabNavigation();
        auto edit = [&](const char* name, int x, int y) {
            tk::Edit* e = b.NewEdit(*window_, false, false);
            Place(*e, name, x, y);
            return e;
        };
        edit("e1", 10, 10);
        tk::Label* label = b.NewLabel(*window_, "label");
        Place(*label, "label", 110, 10);
        label->SetTabStop(true);
        edit("e2", 210, 10);
        edit("off", 310, 10)->SetEnabled(false);
        tk::Button* ok = b.NewButton(*window_, "OK");
        Place(*ok, "ok", 10, 50);
        ok->SetDefault(true);
        ok->SetOnClick([this](tk::Control&) { log_.push_back("click ok"); });
        edit("e3", 110, 50);
    }

    tk::Window& Window() { return *window_; }
    tk::Control* Find(const std::string& name) const {
        for (const auto& [n, c] : controls_)
            if (n == name)
                return c;
        return nullptr;
    }
    // Starts a row: its consuming hook, an empty log, no end marker seen.
    void Begin(const Row& row) {
        row_ = &row;
        log_.clear();
        ended_ = false;
    }
    bool Ended() const { return ended_; }
    std::string Log() const {
        std::string out;
        for (const std::string& s : log_)
            out += (out.empty() ? "" : "; ") + s;
        return out;
    }

  private:
    void Place(tk::Control& c, const char* name, int x, int y) {
        c.SetPosition(x, y);
        c.SetSize(90, 22);
        controls_.emplace_back(name, &c);
        const std::string n = name;
        c.SetOnKeyDown([this, n](tk::Control&, std::int32_t& key, std::uint32_t) {
            if (key == kEndMarker) {
                ended_ = true;
                return;
            }
            if (key == tk::vk::Shift || key == tk::vk::Ctrl || key == tk::vk::Menu)
                return;
            log_.push_back("down " + n + " " + std::to_string(key));
            if (row_ && row_->consume == key && n == row_->start)
                key = 0;
        });
        c.SetOnChar([this, n](tk::Control&, char& ch, std::uint32_t) {
            log_.push_back("char " + n + " " +
                           std::to_string(static_cast<unsigned>(static_cast<unsigned char>(ch))));
        });
        c.SetOnMessage([this, n](tk::Control&, tk::Message& m, std::intptr_t&) {
            if (m.id == tk::wm::SetFocus)
                log_.push_back("focus " + n);
            return false;
        });
    }

    tk::Window* window_ = nullptr;
    std::vector<std::pair<std::string, tk::Control*>> controls_;
    const Row* row_ = nullptr;
    std::vector<std::string> log_;
    bool ended_ = false;
};

} // namespace keyrules
