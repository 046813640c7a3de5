// What each kind of control stores, hears and answers, as a table that every
// backend must pass: the recording platform (unit test), FLTK in a real window
// (e2e test), Win32 under Wine (tests/toolkit/win32/ctlprobe.cpp) and the page in the
// browser (tests/toolkit/web/ctlprobe.cpp). Beside the key table of
// tests/toolkit/shared/KeyRuleTable.h, which holds the keyboard and focus rules.
//
// A row is (steps, typed keys, what the handlers heard, what reading back
// answered). The steps are calls of the toolkit interface written as short
// commands, run by the Scene below on whatever backend the probe links; only
// typing is the probe's own, so that it goes through the platform's input the
// way a user's keys do. Every row starts with the one shown window `w`, its
// edit box `home` focused, and ends by destroying what the row created.
//
// Steps, separated by ';' (N a name given by `new`):
//   new edit|label|button|paintbox|window N [password|readonly]
//   pos N x y | size N w h | text N [text] | show N | hide N | enable N |
//   disable N | focus N | destroy N | cursor N id | font N face height style
//   color charset | ctl3d N 0|1 | style N hex | transparent N 0|1 |
//   tabstop N 0|1 | maxlen N n | sel N start length | password N byte |
//   readonly N 0|1 | align N 0|1|2 | autosize N 0|1 | default N 0|1 |
//   alpha N n | app title [text] | app bounds l t r b | app exstyle hex |
//   register KEY name | post N|none KEY wparam lparam
// Reads, separated by ';', answered as "N what=answer":
//   bounds, text, visible, enabled, focused, alive, tabstop, cursor, font,
//   ctl3d, transparent, maxlen, sel, password, readonly, align, autosize,
//   default, alpha, "style hex" (whether those style bits are set),
//   "app title|bounds|exstyle", "msg KEY KEY" (same or different id),
//   "msg KEY registered" (in the registered range).
// Heard, in order: "N changing [x,y] [wxh][ nomove][ nosize]" (what the
// position-changing handler was offered: the place unless nomove, the size
// unless nosize), "N move", "N size", "N resize", "N focus",
// "N kill", "N activate 0|1", "N show", "N hide", "N change", "N destroy",
// "N got KEY wparam lparam" (a registered message), "down N vk", "char N byte".
#pragma once

#include "toolkit/Toolkit.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace controlrules {

struct Row {
    const char* name;
    const char* steps;
    const char* typed; // letters and digits the user types into the focused control
    const char* heard;
    const char* reads;
    const char* answers;
};

// GoogleTest prints a row by its name.
inline void PrintTo(const Row& row, std::ostream* os) {
    *os << row.name;
}

// The key a backend may press after a row's typing to know it all arrived.
inline constexpr std::int32_t kEndMarker = tk::vk::F1 + 23; // F24
// The name of the message a probe posts behind a row's steps.
inline constexpr const char* kEndMessage = "controlrules.end";

inline const std::vector<Row>& Rows() {
    static const std::vector<Row> rows = {
        // --- the edit box
        {"a new edit box: 100 x 22, shown, enabled, a tab stop, empty, no limit", "new edit e", "",
         "",
         "e bounds; e visible; e enabled; e tabstop; e text; e maxlen; e sel; e password; "
         "e readonly; e ctl3d",
         "e bounds=0,0 100x22; e visible=1; e enabled=1; e tabstop=1; e text=; e maxlen=0; "
         "e sel=0,0; e password=0; e readonly=0; e ctl3d=1"},
        {"the creation options of an edit box", "new edit e password; new edit f readonly", "", "",
         "e password; e readonly; f password; f readonly",
         "e password=42; e readonly=0; f password=0; f readonly=1"},
        {"moving asks first, then moves; sizing asks first, then sizes and resizes",
         "new edit e; pos e 5 6; size e 50 30", "",
         "e changing 5,6 nosize; e move; e changing 50x30 nomove; e size; e resize", "e bounds",
         "e bounds=5,6 50x30"},
        {"a size of 0 keeps that dimension", "new edit e; size e 0 30; size e 40 0", "",
         "e changing 100x30 nomove; e size; e resize; e changing 40x30 nomove; e size; "
         "e resize",
         "e bounds", "e bounds=0,0 40x30"},
        {"the place it already has: nothing asked, nothing moves",
         "new edit e; pos e 0 0; size e 100 22; size e 0 0", "", "", "e bounds",
         "e bounds=0,0 100x22"},
        {"setting the text notifies at once and puts the caret at the start",
         "new edit e; text e abc", "", "e change", "e text; e sel", "e text=abc; e sel=0,0"},
        {"a selection beyond the text is clamped to its end",
         "new edit e; text e abc; sel e 1 10; new edit f; text f abc; sel f 7 1", "",
         "e change; f change", "e sel; f sel", "e sel=1,2; f sel=3,0"},
        {"the limit never cuts a text the program sets", "new edit e; maxlen e 2; text e abcd", "",
         "e change", "e text; e maxlen", "e text=abcd; e maxlen=2"},
        {"typing inserts at the caret, one change per character", "new edit e; focus e", "ab",
         "home kill; e focus; down e 65; char e 97; e change; down e 66; char e 98; e change",
         "e text; e sel", "e text=ab; e sel=2,0"},
        {"a full box hears the key and drops the character",
         "new edit e; maxlen e 2; text e xy; focus e; sel e 2 0", "a",
         "e change; home kill; e focus; down e 65; char e 97", "e text; e sel",
         "e text=xy; e sel=2,0"},
        {"a full box with a selection replaces it",
         "new edit e; maxlen e 2; text e xy; focus e; sel e 0 1", "a",
         "e change; home kill; e focus; down e 65; char e 97; e change", "e text; e sel",
         "e text=ay; e sel=1,0"},
        {"a read-only box hears the key and keeps its text",
         "new edit e; readonly e 1; text e xy; focus e", "a",
         "e change; home kill; e focus; down e 65; char e 97", "e text; e readonly",
         "e text=xy; e readonly=1"},
        {"the password character, and 0 to show the text again",
         "new edit e; password e 42; new edit f password; password f 0", "", "",
         "e password; f password", "e password=42; f password=0"},
        {"the focus moves: the old control loses it first",
         "new edit e; new edit f; focus e; focus f", "", "home kill; e focus; e kill; f focus",
         "e focused; f focused", "e focused=0; f focused=1"},
        {"a disabled control takes no focus", "new edit e; disable e; focus e", "", "",
         "e enabled; e focused", "e enabled=0; e focused=0"},
        {"hiding and showing notify; a hidden control reads hidden",
         "new edit e; hide e; hide e; show e; hide e", "", "e hide; e show; e hide", "e visible",
         "e visible=0"},
        {"the font, each part as set, and the alignment",
         "new edit e; font e Arial -16 3 ff 204; align e 2", "", "", "e font; e align",
         "e font=Arial -16 3 ff 204; e align=2"},
        {"switching the three-dimensional look changes the client area",
         "new edit e; ctl3d e 0; ctl3d e 0", "", "e move; e size; e resize", "e ctl3d",
         "e ctl3d=0"},
        {"a cursor that names a system cursor is kept", "new edit e; cursor e 32649", "", "",
         "e cursor", "e cursor=32649"},
        {"an unknown cursor id leaves the default pointer",
         "new edit e; cursor e 32649; "
         "cursor e 12345",
         "", "", "e cursor", "e cursor=0"},
        {"destroying a shown control hides it first, once; it stays inert",
         "new edit e; destroy e; text e abc; destroy e; new edit f; hide f; destroy f", "",
         "e hide; e destroy; f hide; f destroy", "e alive; e text; e visible",
         "e alive=0; e text=; e visible=0"},

        // --- the label
        {"a new label: 64 x 22, shown, its text, no auto-size", "new label l", "", "",
         "l bounds; l visible; l text; l autosize; l tabstop",
         "l bounds=0,0 64x22; l visible=1; l text=label; l autosize=0; l tabstop=0"},
        {"an empty label under auto-size becomes 1 x 1", "new label l; text l; autosize l 1", "",
         "l changing 1x1 nomove; l size; l resize", "l bounds; l autosize",
         "l bounds=0,0 1x1; l autosize=1"},
        {"the label's alignment and transparency", "new label l; align l 2; transparent l 1", "",
         "", "l align; l transparent", "l align=2; l transparent=1"},
        {"a label keeps its caption as it is, its font, cursor and state",
         "new label l; text l Caption &x; font l Arial -13 1 ff0000 204; cursor l 32649; "
         "disable l; hide l",
         "", "l hide", "l text; l font; l cursor; l enabled; l visible; l bounds",
         "l text=Caption &x; l font=Arial -13 1 ff0000 204; l cursor=32649; l enabled=0; "
         "l visible=0; l bounds=0,0 64x22"},

        // --- the button
        {"a new button: 64 x 22, its caption, a tab stop, not the default", "new button b", "", "",
         "b bounds; b text; b tabstop; b default; b style 1",
         "b bounds=0,0 64x22; b text=button; b tabstop=1; b default=0; b style 1=0"},
        {"one default button per window; it carries the style bit",
         "new button b; default b 1; new button c; default c 1", "", "",
         "b default; b style 1; c default; c style 1",
         "b default=0; b style 1=0; c default=1; c style 1=1"},
        {"switching the default off clears it", "new button b; default b 1; default b 0", "", "",
         "b default; b style 1", "b default=0; b style 1=0"},
        {"a button keeps its caption, font, cursor and state",
         "new button b; text b &Go; font b Arial -16 0 0 1; cursor b 32649; disable b; hide b", "",
         "b hide", "b text; b font; b cursor; b enabled; b visible",
         "b text=&Go; b font=Arial -16 0 0 1; b cursor=32649; b enabled=0; b visible=0"},
        {"the tab-stop style bit is the tab-stop flag", "new button b; style b 50000000", "", "",
         "b tabstop; b style 10000", "b tabstop=1; b style 10000=1"},

        // --- the paint box
        {"a new paint box: 64 x 64, shown, no tab stop", "new paintbox p", "", "",
         "p bounds; p visible; p tabstop", "p bounds=0,0 64x64; p visible=1; p tabstop=0"},
        {"a paint box keeps its cursor and state",
         "new paintbox p; cursor p 32515; disable p; hide p", "", "p hide",
         "p cursor; p enabled; p visible", "p cursor=32515; p enabled=0; p visible=0"},
        {"a paint box moves and sizes like any control", "new paintbox p; pos p 3 4; size p 20 10",
         "", "p changing 3,4 nosize; p move; p changing 20x10 nomove; p size; p resize", "p bounds",
         "p bounds=3,4 20x10"},

        // --- the window and the application object
        {"a window keeps its title and opacity", "new window v; text v Title; alpha v 128", "", "",
         "v text; v alpha; v visible", "v text=Title; v alpha=128; v visible=0"},
        {"a hidden window moves and sizes like any control",
         "new window v; pos v 30 40; size v 200 100", "",
         "v changing 30,40 nosize; v move; v changing 200x100 nomove; v size; "
         "v resize",
         "v bounds", "v bounds=30,40 200x100"},
        {"the application object keeps its values",
         "app title Calc; app bounds 1 2 30 40; app exstyle 80", "", "",
         "app title; app bounds; app exstyle",
         "app title=Calc; app bounds=1,2 29x38; app exstyle=80"},
        // Cyrillic in Windows-1251: "\xc8\xec\xff" and "\xc8\xcc\xdf" differ only in case.
        {"registered names ignore letter case, Latin and Cyrillic",
         "register a controlrules.Probe; register b CONTROLRULES.probe; register c "
         "controlrules.other; register d \xc8\xec\xff; register e \xc8\xcc\xdf",
         "", "", "msg a b; msg a c; msg d e; msg a registered; msg c registered",
         "msg a b=same; msg a c=different; msg d e=same; msg a registered=1; "
         "msg c registered=1"},
        {"posted messages arrive in order; an unknown handle is ignored",
         "register a controlrules.posted; post w a 1 2; post none a 5 6; post w a 3 4", "",
         "w got a 1 2; w got a 3 4", "", ""},
    };
    return rows;
}

// The one shown window of the rows, what each row creates in it, the
// handlers that write what they hear into the log, and the reading back.
class Scene {
  public:
    explicit Scene(tk::Backend& b) : b_(b) {
        w_ = b.NewWindow(nullptr, "Control rules");
        w_->SetPosition(40, 40);
        w_->SetSize(420, 200);
        home_ = b.NewEdit(*w_, false, false);
        home_->SetPosition(300, 150);
        names_["w"] = w_;
        names_["home"] = home_;
        end_ = b.RegisterMessage(kEndMessage);
        Listen(*w_, "w");
        Listen(*home_, "home");
    }

    tk::Window& Window() { return *w_; }
    tk::Control* Find(const std::string& name) const {
        const auto it = names_.find(name);
        return it == names_.end() ? nullptr : it->second;
    }

    // Starts a row: an empty log, then its steps. Answers an empty text, or
    // what was wrong with a step.
    std::string Begin(const Row& row) {
        home_->SetFocus();
        log_.clear();
        ended_ = posted_ = false;
        ids_.clear();
        std::string error;
        for (const std::string& step : Split(row.steps)) {
            error = Run(step);
            if (!error.empty())
                break;
        }
        return error;
    }
    // What reading back answers, in the form of the row's answers.
    std::string Read(const Row& row) const {
        std::string out;
        for (const std::string& read : Split(row.reads))
            out += (out.empty() ? "" : "; ") + read + "=" + Answer(read);
        return out;
    }
    // Ends a row: destroys what it created, quietly.
    void End() {
        quiet_ = true;
        for (auto it = names_.begin(); it != names_.end();) {
            if (it->second != w_ && it->second != home_) {
                it->second->Destroy();
                it = names_.erase(it);
            } else {
                ++it;
            }
        }
        quiet_ = false;
    }
    // The end marker: posted behind the steps, and the F24 key behind the typing.
    void PostEnd() { b_.PostTo(w_->GetHandle(), end_, 0, 0); }
    bool Posted() const { return posted_; }
    bool Ended() const { return ended_; }
    std::string Log() const {
        std::string out;
        for (const std::string& s : log_)
            out += (out.empty() ? "" : "; ") + s;
        return out;
    }
    // The focused control of the row, where the typing goes.
    tk::Control* Focused() const { return b_.FocusedControl(); }

    static std::vector<std::string> Split(const std::string& text) {
        std::vector<std::string> out;
        std::size_t at = 0;
        while (at <= text.size()) {
            std::size_t end = text.find(';', at);
            if (end == std::string::npos)
                end = text.size();
            std::string part = text.substr(at, end - at);
            const auto first = part.find_first_not_of(' ');
            const auto last = part.find_last_not_of(' ');
            if (first != std::string::npos)
                out.push_back(part.substr(first, last - first + 1));
            at = end + 1;
        }
        return out;
    }

  private:
    static std::vector<std::string> Words(const std::string& step) {
        std::vector<std::string> out;
        std::istringstream in(step);
        for (std::string w; in >> w;)
            out.push_back(w);
        return out;
    }
    static std::string Hex(std::uint32_t v) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%x", v);
        return buf;
    }
    static std::string Num(long long v) { return std::to_string(v); }
    static std::string Flag(bool v) { return v ? "1" : "0"; }
    static std::string Box(const tk::Rect& r) {
        return Num(r.left) + "," + Num(r.top) + " " + Num(r.Width()) + "x" + Num(r.Height());
    }

    void Note(const std::string& s) {
        if (!quiet_)
            log_.push_back(s);
    }

    void Listen(tk::Control& c, const std::string& n) {
        c.SetOnMessage([this, n](tk::Control&, tk::Message& m, std::intptr_t&) {
            switch (m.id) {
            case tk::wm::WindowPosChanging:
                // Only the part of the proposal that may change is written; one
                // that may change neither (Win32 sends them for showing, hiding
                // and frame changes) offers the handler nothing.
                if (m.pos && (m.pos->flags & (tk::swp::NoMove | tk::swp::NoSize)) !=
                                 (tk::swp::NoMove | tk::swp::NoSize))
                    Note(n + " changing" +
                         ((m.pos->flags & tk::swp::NoMove)
                              ? std::string()
                              : " " + Num(m.pos->x) + "," + Num(m.pos->y)) +
                         ((m.pos->flags & tk::swp::NoSize)
                              ? std::string()
                              : " " + Num(m.pos->cx) + "x" + Num(m.pos->cy)) +
                         ((m.pos->flags & tk::swp::NoMove) ? " nomove" : "") +
                         ((m.pos->flags & tk::swp::NoSize) ? " nosize" : ""));
                return false;
            case tk::wm::Move:
                Note(n + " move");
                return false;
            case tk::wm::Size:
                Note(n + " size");
                return false;
            case tk::wm::SetFocus:
                Note(n + " focus");
                return false;
            case tk::wm::KillFocus:
                Note(n + " kill");
                return false;
            case tk::wm::Activate:
                Note(n + " activate " + Flag((m.wParam & 0xFFFF) != 0));
                return false;
            default:
                break;
            }
            if (m.id == end_) {
                posted_ = true;
                return true;
            }
            for (const auto& [key, id] : ids_)
                if (id == m.id && m.id >= tk::wm::RegisteredFirst) {
                    Note(n + " got " + key + " " + Num(static_cast<long long>(m.wParam)) + " " +
                         Num(m.lParam));
                    return true;
                }
            return false;
        });
        c.SetOnResize([this, n](tk::Control&) { Note(n + " resize"); });
        c.SetOnShow([this, n](tk::Control&) { Note(n + " show"); });
        c.SetOnHide([this, n](tk::Control&) { Note(n + " hide"); });
        c.SetOnDestroy([this, n](tk::Control&) { Note(n + " destroy"); });
        c.SetOnKeyDown([this, n](tk::Control&, std::int32_t& key, std::uint32_t) {
            if (key == kEndMarker) {
                ended_ = true;
                key = 0;
                return;
            }
            if (key == tk::vk::Shift || key == tk::vk::Ctrl || key == tk::vk::Menu)
                return;
            Note("down " + n + " " + Num(key));
        });
        c.SetOnChar([this, n](tk::Control&, char& ch, std::uint32_t) {
            Note("char " + n + " " + Num(static_cast<unsigned char>(ch)));
        });
        if (c.GetKind() == tk::Kind::Edit)
            static_cast<tk::Edit&>(c).SetOnChange([this, n](tk::Control&) { Note(n + " change"); });
    }

    // Runs one step; answers what was wrong with it, or nothing.
    std::string Run(const std::string& step) {
        const std::vector<std::string> a = Words(step);
        const auto num = [&](std::size_t i) {
            return i < a.size() ? std::strtoll(a[i].c_str(), nullptr, 10) : 0LL;
        };
        const auto hex = [&](std::size_t i) {
            return static_cast<std::uint32_t>(i < a.size() ? std::strtoul(a[i].c_str(), nullptr, 16)
                                                           : 0);
        };
        // The rest of the step after its first `words` words: a text with spaces.
        const auto rest = [&](std::size_t words) {
            std::size_t at = 0;
            for (std::size_t i = 0; i < words; ++i) {
                at = step.find_first_not_of(' ', at);
                at = step.find(' ', at);
                if (at == std::string::npos)
                    return std::string();
            }
            const auto first = step.find_first_not_of(' ', at);
            return first == std::string::npos ? std::string() : step.substr(first);
        };
        const std::string& verb = a[0];
        if (verb == "app") {
            tk::Application& app = b_.App();
            if (a.size() > 1 && a[1] == "title")
                app.SetTitle(rest(2));
            else if (a.size() > 1 && a[1] == "bounds")
                app.SetBounds({static_cast<std::int32_t>(num(2)), static_cast<std::int32_t>(num(3)),
                               static_cast<std::int32_t>(num(4)),
                               static_cast<std::int32_t>(num(5))});
            else if (a.size() > 1 && a[1] == "exstyle")
                app.SetExStyle(hex(2));
            else
                return "unknown step: " + step;
            return {};
        }
        if (verb == "register") {
            ids_[a.at(1)] = b_.RegisterMessage(rest(2));
            return {};
        }
        if (verb == "post") {
            tk::Control* to = Find(a.at(1));
            b_.PostTo(to ? to->GetHandle() : 0, ids_[a.at(2)], static_cast<std::uintptr_t>(num(3)),
                      static_cast<std::intptr_t>(num(4)));
            return {};
        }
        if (verb == "new") {
            const std::string& kind = a.at(1);
            const std::string& n = a.at(2);
            const std::string option = a.size() > 3 ? a[3] : "";
            tk::Control* c = nullptr;
            if (kind == "edit")
                c = b_.NewEdit(*w_, option == "password", option == "readonly");
            else if (kind == "label")
                c = b_.NewLabel(*w_, "label");
            else if (kind == "button")
                c = b_.NewButton(*w_, "button");
            else if (kind == "paintbox")
                c = b_.NewPaintBox(*w_);
            else if (kind == "window")
                c = b_.NewWindow(nullptr, "window");
            if (!c)
                return "unknown kind: " + step;
            names_[n] = c;
            Listen(*c, n);
            return {};
        }
        tk::Control* c = a.size() > 1 ? Find(a[1]) : nullptr;
        if (!c)
            return "no control in step: " + step;
        auto* edit = c->GetKind() == tk::Kind::Edit ? static_cast<tk::Edit*>(c) : nullptr;
        auto* label = c->GetKind() == tk::Kind::Label ? static_cast<tk::Label*>(c) : nullptr;
        auto* button = c->GetKind() == tk::Kind::Button ? static_cast<tk::Button*>(c) : nullptr;
        auto* window = c->GetKind() == tk::Kind::Window ? static_cast<tk::Window*>(c) : nullptr;
        const auto i32 = [&](std::size_t i) { return static_cast<std::int32_t>(num(i)); };
        if (verb == "pos")
            c->SetPosition(i32(2), i32(3));
        else if (verb == "size")
            c->SetSize(i32(2), i32(3));
        else if (verb == "text")
            c->SetText(rest(2));
        else if (verb == "show" || verb == "hide")
            c->SetVisible(verb == "show");
        else if (verb == "enable" || verb == "disable")
            c->SetEnabled(verb == "enable");
        else if (verb == "focus")
            c->SetFocus();
        else if (verb == "destroy")
            c->Destroy();
        else if (verb == "cursor")
            c->SetCursor(static_cast<std::uintptr_t>(num(2)));
        else if (verb == "font") {
            c->SetFontColor(hex(5));
            c->SetFontStyle(static_cast<std::uint8_t>(num(4)));
            c->SetFontName(a.at(2));
            c->SetFontHeight(i32(3));
            c->SetFontCharset(static_cast<std::uint8_t>(num(6)));
        } else if (verb == "ctl3d")
            c->SetCtl3D(num(2) != 0);
        else if (verb == "style")
            c->SetStyle(c->Style() | hex(2));
        else if (verb == "transparent")
            c->SetTransparent(num(2) != 0);
        else if (verb == "tabstop")
            c->SetTabStop(num(2) != 0);
        else if (edit && verb == "maxlen")
            edit->SetMaxLength(i32(2));
        else if (edit && verb == "sel")
            edit->SetSelection(i32(2), i32(3));
        else if (edit && verb == "password")
            edit->SetPasswordChar(static_cast<char>(num(2)));
        else if (edit && verb == "readonly")
            edit->SetReadOnly(num(2) != 0);
        else if ((edit || label) && verb == "align") {
            const auto align = static_cast<tk::TextAlign>(num(2));
            if (edit)
                edit->SetTextAlign(align);
            else
                label->SetTextAlign(align);
        } else if (label && verb == "autosize")
            label->SetAutoSize(num(2) != 0);
        else if (button && verb == "default")
            button->SetDefault(num(2) != 0);
        else if (window && verb == "alpha")
            window->SetAlpha(static_cast<std::uint8_t>(num(2)));
        else
            return "unknown step: " + step;
        return {};
    }

    std::string Answer(const std::string& read) const {
        const std::vector<std::string> a = Words(read);
        if (a.size() < 2)
            return "?";
        if (a[0] == "app") {
            tk::Application& app = b_.App();
            if (a[1] == "title")
                return app.Title();
            if (a[1] == "bounds")
                return Box(app.Bounds());
            if (a[1] == "exstyle")
                return Hex(app.ExStyle());
            return "?";
        }
        if (a[0] == "msg") {
            const auto id = [&](const std::string& key) {
                const auto it = ids_.find(key);
                return it == ids_.end() ? 0u : it->second;
            };
            if (a.size() > 2 && a[2] == "registered")
                return Flag(id(a[1]) >= tk::wm::RegisteredFirst && id(a[1]) <= 0xFFFF);
            return a.size() > 2 && id(a[1]) == id(a[2]) ? "same" : "different";
        }
        const tk::Control* c = Find(a[0]);
        if (!c)
            return "?";
        const std::string& what = a[1];
        const auto* edit =
            c->GetKind() == tk::Kind::Edit ? static_cast<const tk::Edit*>(c) : nullptr;
        const auto* label =
            c->GetKind() == tk::Kind::Label ? static_cast<const tk::Label*>(c) : nullptr;
        const auto* button =
            c->GetKind() == tk::Kind::Button ? static_cast<const tk::Button*>(c) : nullptr;
        const auto* window =
            c->GetKind() == tk::Kind::Window ? static_cast<const tk::Window*>(c) : nullptr;
        if (what == "bounds")
            return Box(c->Bounds());
        if (what == "text")
            return c->GetText();
        if (what == "visible")
            return Flag(c->Visible());
        if (what == "enabled")
            return Flag(c->Enabled());
        if (what == "focused")
            return Flag(c->Focused());
        if (what == "alive")
            return Flag(c->Alive());
        if (what == "tabstop")
            return Flag(c->TabStop());
        if (what == "cursor")
            return Num(static_cast<long long>(c->Cursor()));
        if (what == "font") {
            const tk::FontSpec f = c->Font();
            return f.name + " " + Num(f.height) + " " + Num(f.style) + " " + Hex(f.color) + " " +
                   Num(f.charset);
        }
        if (what == "ctl3d")
            return Flag(c->Ctl3D());
        if (what == "transparent")
            return Flag(c->Transparent());
        if (what == "style" && a.size() > 2) {
            const auto bits = static_cast<std::uint32_t>(std::strtoul(a[2].c_str(), nullptr, 16));
            return Flag((c->Style() & bits) == bits);
        }
        if (edit && what == "maxlen")
            return Num(edit->MaxLength());
        if (edit && what == "sel")
            return Num(edit->SelStart()) + "," + Num(edit->SelLength());
        if (edit && what == "password")
            return Num(static_cast<unsigned char>(edit->PasswordChar()));
        if (edit && what == "readonly")
            return Flag(edit->ReadOnly());
        if (edit && what == "align")
            return Num(static_cast<int>(edit->GetTextAlign()));
        if (label && what == "align")
            return Num(static_cast<int>(label->GetTextAlign()));
        if (label && what == "autosize")
            return Flag(label->AutoSize());
        if (button && what == "default")
            return Flag(button->IsDefault());
        if (window && what == "alpha")
            return Num(window->Alpha());
        return "?";
    }

    tk::Backend& b_;
    tk::Window* w_ = nullptr;
    tk::Edit* home_ = nullptr; // has the focus when a row starts
    std::map<std::string, tk::Control*> names_;
    std::map<std::string, std::uint32_t> ids_;
    std::uint32_t end_ = 0;
    std::vector<std::string> log_;
    bool quiet_ = false;
    bool ended_ = false;
    bool posted_ = false;
};

} // namespace controlrules
