// keyprobe.html: the shared key-rule table (tests/toolkit/shared/KeyRuleTable.h)
// against the web peer, for tests/toolkit/web/keyrules_test.py. The page shows the
// table's window and gives the browser test window.keyprobe:
//   rows()      the rows as JSON: name, start, keys {vk, ch, shift}, expected
//   focus(i)    asks for the focus on row i's start control; answers whether
//               that control has it
//   begin(i)    starts row i: its consuming hook, an empty log
//   end()       posts a marker behind everything the keys may have posted
//   log()       JSON {ended, log}: ended once the marker went through the loop
// The keys themselves come from the browser test as real key presses.
#include "ProbeJson.h"
#include "tests/toolkit/shared/KeyRuleTable.h"

#include <emscripten.h>

#include <cstdint>
#include <string>

namespace {

keyrules::Scene* gScene = nullptr;
std::uint32_t gMarker = 0;
bool gEnded = false;
std::string gAnswer;

using probe::Quoted;

const keyrules::Row* RowAt(int i) {
    return probe::RowAt(keyrules::Rows(), i);
}

} // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* keyprobe_rows() {
    gAnswer = "[";
    for (const keyrules::Row& row : keyrules::Rows()) {
        if (gAnswer.size() > 1)
            gAnswer += ",";
        gAnswer += "{\"name\":" + Quoted(row.name) + ",\"start\":" + Quoted(row.start) +
                   ",\"expected\":" + Quoted(row.expected) + ",\"keys\":[";
        bool first = true;
        for (const keyrules::Key& k : row.keys) {
            gAnswer += first ? "" : ",";
            first = false;
            gAnswer += "{\"vk\":" + std::to_string(k.vk) +
                       ",\"ch\":" + std::to_string(static_cast<unsigned char>(k.ch)) +
                       ",\"shift\":" + std::to_string(k.shift) + "}";
        }
        gAnswer += "]}";
    }
    gAnswer += "]";
    return gAnswer.c_str();
}

EMSCRIPTEN_KEEPALIVE int keyprobe_focus(int i) {
    const keyrules::Row* row = RowAt(i);
    tk::Control* start = row ? gScene->Find(row->start) : nullptr;
    if (!start)
        return 0;
    start->SetFocus();
    return start->Focused() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int keyprobe_begin(int i) {
    const keyrules::Row* row = RowAt(i);
    if (!row)
        return 0;
    gScene->Begin(*row);
    gEnded = false;
    return 1;
}

EMSCRIPTEN_KEEPALIVE void keyprobe_end() {
    tk::Window& w = gScene->Window();
    w.Owner().PostTo(w.GetHandle(), gMarker, 0, 0);
}

EMSCRIPTEN_KEEPALIVE const char* keyprobe_log() {
    gAnswer = std::string("{\"ended\":") + (gEnded ? "true" : "false") +
              ",\"log\":" + Quoted(gScene->Log()) + "}";
    return gAnswer.c_str();
}

} // extern "C"

// The probe's calls for the test, as a function of the page's script: the
// page's policy evaluates no text as script.
// clang-format off
EM_JS(void, PublishProbe, (), {
    window.keyprobe = (function() {
        function json(p) { return JSON.parse(UTF8ToString(p)); }
        return {
            rows: function() { return json(_keyprobe_rows()); },
            focus: function(i) { return _keyprobe_focus(i) === 1; },
            begin: function(i) { return _keyprobe_begin(i) === 1; },
            end: function() { _keyprobe_end(); },
            log: function() { return json(_keyprobe_log()); }
        };
    })();
});
// clang-format on

int main() {
    tk::Backend& b = tk::CreateBackend();
    keyrules::Scene scene(b);
    gScene = &scene;
    gMarker = b.RegisterMessage("keyprobe.end");
    tk::Window& w = scene.Window();
    w.SetOnMessage([](tk::Control&, tk::Message& m, std::intptr_t&) {
        if (m.id != gMarker)
            return false;
        gEnded = true;
        return true;
    });
    w.CreateStep();
    w.SetVisible(true);
    PublishProbe();
    b.App().Run();
    return 0;
}
