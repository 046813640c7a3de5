// Pasting into the FLTK backend's edit boxes, in this process, on the display
// of with-xvfb.sh: the selection reader against xclip as the owner (whole
// transfers and INCR pieces, UTF-8 and Latin-1, no owner, an owner that never
// answers, our own selection), then the edit box taking Ctrl+V, Shift+Insert
// and the middle button the way FLTK's paste would, within the length limit.
// Every wait polls with a generous bound; none sleeps blindly.
// GoogleTest first: the X headers define None as a macro.
#include <gtest/gtest.h>

#include "FltkWait.h"
#include "Spawn.h"
#include "text/Cp1251.h"
#include "toolkit/fltk/FltkPeer.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>
#include <X11/Xatom.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using tk::fltk::PastedText;
using From = PastedText::From;

// Runs a tool to its end while FLTK's events keep flowing: this process may
// own the selection the tool asks for. The tool's output goes to a file, so
// an xclip that stays behind to serve a selection holds no pipe of the test.
bool RunPumping(const std::vector<std::string>& args) {
    e2e::TProcess tool(args, {}, e2e::TProcess::TCapture::Both);
    return e2e::PumpFltkUntil([&] { return !tool.Running(); }) && tool.WaitForExit(0) == 0;
}

Atom SelectionAtom(bool clipboard) {
    return clipboard ? XInternAtom(fl_display, "CLIPBOARD", False) : XA_PRIMARY;
}

// Hands the bytes to xclip, which owns the selection and serves them (in
// INCR pieces when they are large) until another owner takes it.
::testing::AssertionResult Offer(const std::string& bytes, bool clipboard,
                                 const char* target = "UTF8_STRING") {
    char name[] = "/tmp/fltk-paste.XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0)
        return ::testing::AssertionFailure() << "no temporary file";
    close(fd);
    std::ofstream(name, std::ios::binary) << bytes;
    const ::Window before = XGetSelectionOwner(fl_display, SelectionAtom(clipboard));
    const bool ran = RunPumping(
        {"xclip", "-selection", clipboard ? "clipboard" : "primary", "-t", target, "-i", name});
    std::remove(name);
    if (!ran)
        return ::testing::AssertionFailure() << "xclip failed";
    const bool owned = e2e::PumpFltkUntil([&] {
        const ::Window now = XGetSelectionOwner(fl_display, SelectionAtom(clipboard));
        return now != None && now != before;
    });
    return owned ? ::testing::AssertionSuccess()
                 : ::testing::AssertionFailure() << "xclip did not take the selection";
}

class FltkPaste : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!e2e::HaveDisplay())
            GTEST_SKIP() << "no X display: run under tests/e2e/with-xvfb.sh";
        tk::fltk::EnsureDisplay();
    }
};

// -- the selection reader ----------------------------------------------------

struct TSelectionRow {
    const char* Name;
    bool Clipboard;
    const char* Target; // what xclip offers
    std::string Bytes;
    std::string Utf8; // what the reader hands on
};

class FltkSelection : public FltkPaste, public ::testing::WithParamInterface<TSelectionRow> {};

const std::string kMillion(1000000, '0');
const std::string kMebibyte = std::string(1 << 20, '0') + "12";
const std::string kFourMebibytes = std::string(4 << 20, '0') + "12";

// clang-format off
const TSelectionRow kSelectionRows[] = {
    {"Short", true, "UTF8_STRING", "12", "12"},
    {"Cyrillic", true, "UTF8_STRING", "Привет", "Привет"},
    {"OneMillionBytesInOnePiece", true, "UTF8_STRING", kMillion, kMillion},
    {"MebibyteInPieces", true, "UTF8_STRING", kMebibyte, kMebibyte},
    {"FourMebibytesInPieces", true, "UTF8_STRING", kFourMebibytes, kFourMebibytes},
    {"Latin1Only", true, "STRING", "\xE9t\xE9", "\xC3\xA9t\xC3\xA9"},
    {"PrimaryMebibyte", false, "UTF8_STRING", kMebibyte, kMebibyte},
};
// clang-format on

TEST_P(FltkSelection, ReadsWhatTheOwnerServes) {
    const TSelectionRow& row = GetParam();
    ASSERT_TRUE(Offer(row.Bytes, row.Clipboard, row.Target));
    const PastedText got = tk::fltk::ReadSelection(row.Clipboard);
    ASSERT_EQ(got.from, From::Owner);
    EXPECT_EQ(got.utf8.size(), row.Utf8.size());
    EXPECT_TRUE(got.utf8 == row.Utf8);
}

INSTANTIATE_TEST_SUITE_P(Rows, FltkSelection, ::testing::ValuesIn(kSelectionRows),
                         [](const ::testing::TestParamInfo<TSelectionRow>& row) {
                             return std::string(row.param.Name);
                         });

TEST_F(FltkPaste, NoOwnerGivesNothing) {
    const Atom clipboard = SelectionAtom(true);
    XSetSelectionOwner(fl_display, clipboard, None, CurrentTime);
    XSync(fl_display, False);
    EXPECT_EQ(tk::fltk::ReadSelection(true).from, From::Nothing);
}

TEST_F(FltkPaste, AnOwnerThatNeverAnswersGivesNothingWithinTheBound) {
    // A second connection takes the clipboard and never reads its requests.
    Display* silent = XOpenDisplay(nullptr);
    ASSERT_NE(silent, nullptr);
    const ::Window w = XCreateSimpleWindow(silent, DefaultRootWindow(silent), 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(silent, XInternAtom(silent, "CLIPBOARD", False), w, CurrentTime);
    XSync(silent, False);
    EXPECT_EQ(tk::fltk::ReadSelection(true).from, From::Nothing);
    XCloseDisplay(silent);
}

TEST_F(FltkPaste, OurOwnSelectionIsLeftToFltk) {
    tk::fltk::CopyToClipboard("34");
    EXPECT_EQ(tk::fltk::ReadSelection(true).from, From::Ours);
}

// -- the edit box ------------------------------------------------------------

enum class Via { CtrlV, ShiftInsert, MiddleButton, OwnCopy };

struct TEditRow {
    const char* Name;
    Via How;
    std::string Offered; // UTF-8 on the selection
    tk::Text Before;     // Windows-1251
    std::int32_t SelStart, SelLength, MaxLength;
    bool ReadOnly;
    tk::Text After; // Windows-1251
    int Changes;
};

// clang-format off
const TEditRow kEditRows[] = {
    {"ReplacesTheSelection", Via::CtrlV, "XY", "abcdef", 2, 2, 0, false, "abXYef", 1},
    {"ShiftInsertPastesToo", Via::ShiftInsert, "12", "", 0, 0, 0, false, "12", 1},
    {"MiddleButtonPastesThePrimary", Via::MiddleButton, "12", "", 0, 0, 0, false, "12", 1},
    {"OurOwnCopy", Via::OwnCopy, "", "34", 0, 2, 0, false, "34", 1},
    {"CutToTheLengthLimit", Via::CtrlV, "4567", "123", 3, 0, 5, false, "12345", 1},
    {"FullBoxTakesNothing", Via::CtrlV, "6", "12345", 5, 0, 5, false, "12345", 0},
    {"ReadOnlyTakesNothing", Via::CtrlV, "6", "12", 2, 0, 0, true, "12", 0},
    {"TrailingLineEndDropped", Via::CtrlV, "12\r\n", "", 0, 0, 0, false, "12", 1},
    {"ControlCharactersKept", Via::CtrlV, "1\x01\x1B\t2", "", 0, 0, 0, false, "1\x01\x1B\t2", 1},
    {"OutsideTheCodePage", Via::CtrlV, "12\xF0\x9F\x98\x80\xD0\x96", "", 0, 0, 0, false, "12?\xC6", 1},
    {"FourMebibytes", Via::CtrlV, kFourMebibytes, "", 0, 0, 0, false, kFourMebibytes, 1},
};
// clang-format on

class FltkEditPaste : public FltkPaste, public ::testing::WithParamInterface<TEditRow> {
  protected:
    void SetUp() override {
        FltkPaste::SetUp();
        if (IsSkipped())
            return;
        tk::Backend& b = tk::CreateBackend();
        window_ = b.NewWindow(nullptr, "Paste");
        window_->SetPosition(40, 40);
        window_->SetSize(300, 100);
        edit_ = b.NewEdit(*window_, false, false);
        edit_->SetPosition(10, 10);
        edit_->SetSize(280, 30);
        window_->SetVisible(true);
        xid_ = fl_xid(tk::fltk::WindowWidget(window_->GetHandle()));
        ASSERT_TRUE(e2e::PumpFltkUntil([&] {
            XWindowAttributes a{};
            return XGetWindowAttributes(fl_display, xid_, &a) && a.map_state == IsViewable;
        }));
        XSetInputFocus(fl_display, xid_, RevertToParent, CurrentTime);
        edit_->SetFocus();
        // F5 after the paste tells that the paste has been handled.
        edit_->SetOnKeyDown([this](tk::Control&, std::int32_t& key, std::uint32_t) {
            if (key == tk::vk::F1 + 4)
                sentinel_ = true;
        });
        edit_->SetOnChange([this](tk::Control&) { ++changes_; });
    }
    void TearDown() override {
        if (window_)
            window_->Destroy();
    }

    tk::Window* window_ = nullptr;
    tk::Edit* edit_ = nullptr;
    ::Window xid_ = 0;
    bool sentinel_ = false;
    int changes_ = 0;
};

TEST_P(FltkEditPaste, TakesTheSelectionAsFltkWould) {
    const TEditRow& row = GetParam();
    const std::string xid = std::to_string(xid_);
    edit_->SetText(row.Before);
    edit_->SetSelection(row.SelStart, row.SelLength);
    edit_->SetMaxLength(row.MaxLength);
    edit_->SetReadOnly(row.ReadOnly);
    if (row.How == Via::OwnCopy)
        tk::fltk::CopyToClipboard(Cp1251ToUtf8(row.Before));
    else
        ASSERT_TRUE(Offer(row.Offered, row.How != Via::MiddleButton));
    changes_ = 0;

    std::vector<std::string> keys = {"xdotool"};
    if (row.How == Via::MiddleButton)
        keys.insert(keys.end(), {"mousemove", "--window", xid, "150", "25", "click", "2"});
    else
        keys.insert(keys.end(), {"key", row.How == Via::ShiftInsert ? "shift+Insert" : "ctrl+v"});
    ASSERT_TRUE(RunPumping(keys));
    ASSERT_TRUE(RunPumping({"xdotool", "key", "F5"}));
    ASSERT_TRUE(e2e::PumpFltkUntil([&] { return sentinel_; })) << "the keys never arrived";

    const tk::Text text = edit_->GetText();
    EXPECT_EQ(text.size(), row.After.size());
    EXPECT_TRUE(text == row.After) << text.substr(0, 80);
    EXPECT_EQ(changes_, row.Changes);
}

INSTANTIATE_TEST_SUITE_P(Rows, FltkEditPaste, ::testing::ValuesIn(kEditRows),
                         [](const ::testing::TestParamInfo<TEditRow>& row) {
                             return std::string(row.param.Name);
                         });

} // namespace
