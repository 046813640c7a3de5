#!/usr/bin/env bash
# Quick style gate, run by the test command after the main build:
#  1. every C++ file is formatted with the project's .clang-format;
#  2. every source file that defines GoogleTest cases or a libFuzzer entry is
#     compiled into a program that CTest runs, so no test is written and then
#     silently never built (a build without the window program may leave out
#     the window's tests, and only those);
#  3. the core folders and text/ include nothing from toolkit/, so the
#     calculation and rectcalc build and run without any GUI layer.
#   scripts/lint.sh [build-dir]      (default: build, configured with the tests)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build}

echo "-- clang-format"
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror

echo "-- no core folder includes the toolkit"
if leaks=$(git ls-files -z share calc err cli text | xargs -0 grep -nE '^\s*#\s*include\s*[<"](\.\./)*toolkit/' --); then
  echo "$leaks"
  echo "share/, calc/, err/, cli/ and text/ must not include anything from toolkit/"
  exit 1
fi

echo "-- every test source is built into a CTest test"
ctest --test-dir "$BUILD" --show-only=json-v1 >"$BUILD/ctest-tests.json"
/usr/bin/python3 - "$BUILD" <<'PY'
import json, os, re, subprocess, sys

build = sys.argv[1]
root = os.getcwd()
# Programs that CTest runs: any argument of a test's command that is a file in
# the build tree (a test may be a script that is handed the program).
with open(os.path.join(build, "ctest-tests.json")) as f:
    tests = json.load(f)["tests"]
run_programs = {os.path.basename(arg) for t in tests for arg in t.get("command", [])
                if os.path.abspath(arg).startswith(os.path.abspath(build) + os.sep)}

# Which target each source is compiled into: the object path names it.
with open(os.path.join(build, "compile_commands.json")) as f:
    commands = json.load(f)
built_into = {}
for c in commands:
    m = re.search(r"-o \S*CMakeFiles/([^/ ]+)\.dir/", c["command"])
    if m:
        built_into.setdefault(os.path.realpath(c["file"]), set()).add(m.group(1))

# A build without the window program (RECT_BUILD_GUI=OFF, asked for with
# RECT_NO_GUI=1) leaves out the window's tests: the real-window ones and those
# of the FLTK backend. Only those may be missing from it.
with open(os.path.join(build, "CMakeCache.txt"), encoding="utf-8", errors="replace") as f:
    no_gui = re.search(r"^RECT_BUILD_GUI:BOOL=(OFF|NO|FALSE|0)$", f.read(), re.M | re.I) is not None
window_only = re.compile(r'^\s*#\s*include\s*[<"](FL/|toolkit/fltk/)', re.M)

pattern = re.compile(r"^\s*(TEST|TEST_F|TEST_P)\s*\(|LLVMFuzzerTestOneInput", re.M)
sources = subprocess.run(["git", "ls-files", "*.cpp", "*.cc"], capture_output=True,
                         text=True, check=True).stdout.split()
missing = []
left_out = 0
for src in sources:
    with open(src, encoding="utf-8", errors="replace") as f:
        text = f.read()
    if not pattern.search(text):
        continue
    targets = built_into.get(os.path.realpath(src), set())
    if not targets & run_programs:
        if no_gui and (src.startswith("tests/e2e/") or window_only.search(text)):
            left_out += 1
        else:
            missing.append(src)
for src in missing:
    print(f"{src}: defines tests but is built into no program that CTest runs")
if missing:
    sys.exit(1)
print(f"ok: {len(run_programs)} test programs"
      + (f"; {left_out} window test sources left out (RECT_BUILD_GUI=OFF)" if left_out else ""))
PY
