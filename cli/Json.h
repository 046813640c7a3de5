// rectcalc --json: one JSON object per design point (JSON Lines in a
// batch). The inputs as typed, the texts the text output prints for the
// window's results, the parts and --ripple, and the check's figures as
// numbers at full precision (shortest round trip). No I/O.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

class TRectifierNet;
struct TExtraOptions;

// The object for a network pressed without a fault, without the newline;
// the warnings of the point are both in the object and added to warnings.
std::string JsonPoint(const std::array<std::string_view, 4>& inputs, const TRectifierNet& net,
                      const TExtraOptions& options, std::vector<std::string>& warnings);

// The keys of the "check" object, in the order of the --check rows.
const std::array<std::string_view, 19>& CheckJsonKeys();

// {"input": ..., "error": "..."} for a point that failed (message in UTF-8).
std::string JsonError(const std::array<std::string_view, 4>& inputs, std::string_view message);

// One point from its four UTF-8 inputs: the object, or the error object
// (ok set to false) when the calculation faults.
std::string JsonLine(TRectifierNet& net, const std::array<std::string_view, 4>& inputs, bool& ok,
                     const TExtraOptions& options, std::vector<std::string>& warnings);

// A --batch line (tab-separated, as RunBatchLine reads it) as JSON.
std::string JsonBatchLine(TRectifierNet& net, std::string_view line, bool& ok,
                          const TExtraOptions& options, std::vector<std::string>& warnings);

// A JSON string literal of UTF-8 text; bytes that are not UTF-8 become
// U+FFFD, so the line always parses.
std::string JsonString(std::string_view text);

// The shortest decimal that reads back as v, plain (no exponent); null for
// a value that is not finite.
std::string JsonNumber(double v);
