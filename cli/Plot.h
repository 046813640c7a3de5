// rectcalc --waveform and --plot: two steady-state periods of the --check
// circuit as CSV data and as an SVG picture. Text only; writing the files
// is the caller's.
#pragma once

#include "cli/Supply.h"

#include <string>
#include <string_view>
#include <vector>

class TRectifierNet;
struct TExtraOptions;

// The circuit --check models for a pressed network (the part of --parts,
// or the minimum), with any warnings about that choice.
TSupplyInputs PictureCircuit(const TRectifierNet& net, const TExtraOptions& options,
                             std::vector<std::string>& warnings);

// Header t_s,v_source_V,v_rectified_V,v_out_V,i_diode_A,i_cap_A,i_source_A
// and one line per sample, 9 significant digits, '.' as the point.
std::string WaveformCsv(const std::vector<TWaveSample>& samples);

// An 800 x 500 picture: output voltage with |e(t)| above, one diode's and
// the capacitor's current below, time in ms; title is the first line
// (design point), figures the second (key results).
std::string WaveformSvg(const std::vector<TWaveSample>& samples, const std::string& title,
                        const std::string& figures);

// Both texts for a pressed network (inputs as typed, for the title): the
// circuit of --check over two periods at 2000 points each. false when the
// circuit has no steady state; csv and svg are filled only when asked for.
bool Pictures(const TRectifierNet& net, const TExtraOptions& options,
              const std::vector<std::string>& inputs, bool wantCsv, bool wantSvg, std::string& csv,
              std::string& svg, std::vector<std::string>& warnings);
