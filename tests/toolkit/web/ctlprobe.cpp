// ctlprobe.html: the shared control table (tests/toolkit/shared/ControlRuleTable.h)
// against the web peer, for tests/toolkit/web/controlrules_test.py. The page shows
// the table's window and gives the browser test window.ctlprobe:
//   rows()     the rows as JSON: name, typed, heard, answers
//   begin(i)   runs row i's steps; answers what was wrong with one, or ""
//   end()      posts the end message behind everything the row posted
//   result(i)  JSON {posted, heard, answers}: posted once the end message
//              went through the loop
//   finish()   destroys what the row created
// The typing comes from the browser test as real key presses.
#include "ProbeJson.h"
#include "tests/toolkit/shared/ControlRuleTable.h"

#include <emscripten.h>

#include <string>

namespace {

controlrules::Scene* gScene = nullptr;
std::string gAnswer;

using probe::Quoted;

const controlrules::Row* RowAt(int i) {
    return probe::RowAt(controlrules::Rows(), i);
}

} // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* ctlprobe_rows() {
    gAnswer = "[";
    for (const controlrules::Row& row : controlrules::Rows()) {
        if (gAnswer.size() > 1)
            gAnswer += ",";
        gAnswer += "{\"name\":" + Quoted(row.name) + ",\"typed\":" + Quoted(row.typed) +
                   ",\"heard\":" + Quoted(row.heard) + ",\"answers\":" + Quoted(row.answers) + "}";
    }
    gAnswer += "]";
    return gAnswer.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* ctlprobe_begin(int i) {
    const controlrules::Row* row = RowAt(i);
    gAnswer = row ? gScene->Begin(*row) : std::string("no row ") + std::to_string(i);
    return gAnswer.c_str();
}

EMSCRIPTEN_KEEPALIVE void ctlprobe_end() {
    gScene->PostEnd();
}

EMSCRIPTEN_KEEPALIVE const char* ctlprobe_result(int i) {
    const controlrules::Row* row = RowAt(i);
    gAnswer = std::string("{\"posted\":") + (gScene->Posted() ? "true" : "false") +
              ",\"heard\":" + Quoted(gScene->Log()) +
              ",\"answers\":" + Quoted(row ? gScene->Read(*row) : std::string()) + "}";
    return gAnswer.c_str();
}

EMSCRIPTEN_KEEPALIVE void ctlprobe_finish() {
    gScene->End();
}

} // extern "C"

// The probe's calls for the test, as a function of the page's script: the
// page's policy evaluates no text as script.
// clang-format off
EM_JS(void, PublishProbe, (), {
    window.ctlprobe = (function() {
        function json(p) { return JSON.parse(UTF8ToString(p)); }
        return {
            rows: function() { return json(_ctlprobe_rows()); },
            begin: function(i) { return UTF8ToString(_ctlprobe_begin(i)); },
            end: function() { _ctlprobe_end(); },
            result: function(i) { return json(_ctlprobe_result(i)); },
            finish: function() { _ctlprobe_finish(); }
        };
    })();
});
// clang-format on

int main() {
    tk::Backend& b = tk::CreateBackend();
    controlrules::Scene scene(b);
    gScene = &scene;
    tk::Window& w = scene.Window();
    w.CreateStep();
    w.SetVisible(true);
    PublishProbe();
    b.App().Run();
    return 0;
}
