/*
 * Turns the samples of the modelled supply into CSV text and an SVG picture with a voltage panel
 * above a current panel. Pictures settles the circuit, samples it and gives up when no samples
 * come back; otherwise the same samples feed both writers. For the picture, the data's extremes
 * first fix the range of each TPanel, and the grid, labels and curves are then converted to pixels
 * through that panel, so they stay aligned.
 */
#include "cli/Plot.h"

#include "calc/RectifierNet.h"
#include "cli/Check.h"
#include "cli/Extras.h"
#include "cli/Json.h"
#include "cli/Ripple.h"

#include <cfloat>
#include <cmath>

namespace {

// A coordinate with two decimals, by integer arithmetic (same text on every
// build); coordinates are never negative here.
std::string Coord(double x) {
    // The cast cuts toward zero, so adding 0.5 rounds to the nearest hundredth. Zeros at the end
    // are left out: 80 stays 80 and 12.5 gets no second decimal, while 12.05 keeps its inner zero.
    const auto hundredths = static_cast<long long>(x * 100 + 0.5);
    std::string text = std::to_string(hundredths / 100);
    const long long rest = hundredths % 100;
    if (rest) {
        text += '.';
        text += static_cast<char>('0' + rest / 10);
        if (rest % 10)
            text += static_cast<char>('0' + rest % 10);
    }
    return text;
}

// Needed for the title, which holds inputs as typed: a '<' or '&' there would otherwise break the
// XML.
std::string Escape(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '&')
            out += "&amp;";
        else if (c == '"')
            out += "&quot;";
        else
            out += c;
    }
    return out;
}

// A tick step of 1, 2 or 5 times a power of ten giving about five ticks.
double TickStep(double range) {
    // The loops bring step to a power of ten so that range lies between one and ten steps; the
    // multipliers then look for at most 7 intervals. A range of 12 gives step 10, 12 / 2 = 6
    // passes, and the ticks are 2 apart. The range must be positive.
    double step = 1;
    while (step * 10 < range)
        step *= 10;
    while (step > range)
        step /= 10;
    for (const double m : {0.1, 0.2, 0.5, 1.0})
        if (range / (step * m) <= 7)
            return step * m;
    // For a range above 7 steps no multiplier passes: a range of 10 gets ten intervals of 1.
    return step;
}

struct TPanel {
    double Left, Top, Width, Height; // pixels
    double X0, X1, Y0, Y1;           // data at the edges
    double X(double v) const { return Left + (v - X0) / (X1 - X0) * Width; }
    // SVG's y grows downward, so the largest value lands on Top. With Top 64, Height 180 and data
    // from 0 to 20, the value 5 is drawn at 64 + 15 / 20 * 180 = 199.
    double Y(double v) const { return Top + (Y1 - v) / (Y1 - Y0) * Height; }
};

// The panel's range: the data's, widened to whole ticks.
void Range(double lo, double hi, double& y0, double& y1, double& step) {
    // A flat curve has no span to scale by, so it gets one unit on either side.
    if (!(hi > lo)) {
        lo -= 1;
        hi += 1;
    }
    step = TickStep(hi - lo);
    // For data from 0 to 13 the step is 2 and the upper edge ceil(6.5) * 2 = 14.
    y0 = std::floor(lo / step) * step;
    y1 = std::ceil(hi / step) * step;
}

std::string Polyline(const TPanel& p, const std::vector<TWaveSample>& s, double TWaveSample::*field,
                     const char* name, const char* colour, const char* dash) {
    std::string points;
    for (const TWaveSample& w : s) {
        if (!points.empty())
            points += ' ';
        // Samples hold seconds while the axis counts milliseconds; field selects the curve read
        // from each sample.
        points += Coord(p.X(w.T * 1000)) + "," + Coord(p.Y(w.*field));
    }
    return std::string("<polyline data-series=\"") + name + "\" fill=\"none\" stroke=\"" + colour +
           "\" stroke-width=\"1.6\"" +
           (dash[0] ? std::string(" stroke-dasharray=\"") + dash + "\"" : "") + " points=\"" +
           points + "\"/>\n";
}

std::string Axes(const TPanel& p, double ystep, const char* ylabel, bool xlabels) {
    // The data attributes repeat the panel's pixel frame and value range, enough to turn a drawn
    // height back into a value without reading the labels.
    std::string out = "<g data-panel=\"" + std::string(ylabel) + "\" data-left=\"" + Coord(p.Left) +
                      "\" data-top=\"" + Coord(p.Top) + "\" data-width=\"" + Coord(p.Width) +
                      "\" data-height=\"" + Coord(p.Height) + "\" data-y0=\"" + JsonNumber(p.Y0) +
                      "\" data-y1=\"" + JsonNumber(p.Y1) + "\">\n";
    out += "<rect x=\"" + Coord(p.Left) + "\" y=\"" + Coord(p.Top) + "\" width=\"" +
           Coord(p.Width) + "\" height=\"" + Coord(p.Height) +
           "\" fill=\"white\" stroke=\"#444\" stroke-width=\"1\"/>\n";
    const double xstep = TickStep(p.X1 - p.X0);
    // The slack of a billionth of a step saves the last line from rounding: 0.1 added three times
    // is slightly above 0.3 and would fail a plain comparison.
    for (double x = p.X0; x <= p.X1 + xstep * 1e-9; x += xstep) {
        const double px = p.X(x);
        out += "<line x1=\"" + Coord(px) + "\" y1=\"" + Coord(p.Top) + "\" x2=\"" + Coord(px) +
               "\" y2=\"" + Coord(p.Top + p.Height) + "\" stroke=\"#ddd\"/>\n";
        if (xlabels)
            out += "<text x=\"" + Coord(px) + "\" y=\"" + Coord(p.Top + p.Height + 16) +
                   "\" text-anchor=\"middle\">" + SignificantDigits(x, 4) + "</text>\n";
    }
    for (double y = p.Y0; y <= p.Y1 + ystep * 1e-9; y += ystep) {
        const double py = p.Y(y);
        // Steps from a negative edge may reach zero as a tiny remainder, such as 2.8e-17 after
        // adding 0.1 three times to -0.3, and that would become the label.
        const double shown = std::fabs(y) < ystep * 1e-9 ? 0.0 : y;
        out += "<line x1=\"" + Coord(p.Left) + "\" y1=\"" + Coord(py) + "\" x2=\"" +
               Coord(p.Left + p.Width) + "\" y2=\"" + Coord(py) + "\" stroke=\"#ddd\"/>\n";
        out += "<text x=\"" + Coord(p.Left - 6) + "\" y=\"" + Coord(py + 4) +
               "\" text-anchor=\"end\">" + SignificantDigits(shown, 4) + "</text>\n";
    }
    out += "<text transform=\"translate(" + Coord(p.Left - 52) + "," + Coord(p.Top + p.Height / 2) +
           ") rotate(-90)\" text-anchor=\"middle\">" + ylabel + "</text>\n</g>\n";
    return out;
}

std::string Legend(double x, double y, const char* colour, const char* dash, const char* text) {
    // A white ground keeps the legend readable where a curve passes under it.
    return "<rect x=\"" + Coord(x - 4) + "\" y=\"" + Coord(y - 8) +
           "\" width=\"164\" height=\"16\" fill=\"white\" fill-opacity=\"0.85\"/>\n" +
           "<line x1=\"" + Coord(x) + "\" y1=\"" + Coord(y) + "\" x2=\"" + Coord(x + 24) +
           "\" y2=\"" + Coord(y) + "\" stroke=\"" + colour + "\" stroke-width=\"2\"" +
           (dash[0] ? std::string(" stroke-dasharray=\"") + dash + "\"" : "") + "/>\n<text x=\"" +
           Coord(x + 30) + "\" y=\"" + Coord(y + 4) + "\">" + text + "</text>\n";
}

} // namespace

TSupplyInputs PictureCircuit(const TRectifierNet& net, const TExtraOptions& options,
                             std::vector<std::string>& warnings) {
    // ExtraRows runs again with the models off, just to learn the part that --parts picks. Its
    // warnings go to ignored, since RunRectCalc has already collected them from its own call.
    TExtraOptions plain = options;
    plain.Check.On = false;
    plain.Ripple = false;
    std::vector<std::string> ignored;
    const std::vector<TExtraRow> rows = ExtraRows(net, plain, ignored);
    // rows[0] is read only with --parts on, when the capacitance comes first; a '-' there means no
    // part was found and leaves the text empty.
    const std::string part = options.Parts && rows[0].Value != "-" ? rows[0].Value : "";
    return CheckCircuit(net, options, part, warnings);
}

std::string WaveformCsv(const std::vector<TWaveSample>& samples) {
    std::string out = "t_s,v_source_V,v_rectified_V,v_out_V,i_diode_A,i_cap_A,i_source_A\n";
    for (const TWaveSample& s : samples) {
        const double values[] = {s.T,     s.Source, s.Rectified,    s.Out,
                                 s.Diode, s.Cap,    s.SourceCurrent};
        bool first = true;
        for (const double v : values) {
            if (!first)
                out += ',';
            first = false;
            out += SignificantDigits(v, 9);
        }
        out += '\n';
    }
    return out;
}

std::string WaveformSvg(const std::vector<TWaveSample>& samples, const std::string& title,
                        const std::string& figures) {
    double vlo = DBL_MAX, vhi = -DBL_MAX, ilo = DBL_MAX, ihi = -DBL_MAX;
    for (const TWaveSample& s : samples) {
        vlo = std::fmin(vlo, std::fmin(s.Out, s.Rectified));
        vhi = std::fmax(vhi, std::fmax(s.Out, s.Rectified));
        ilo = std::fmin(ilo, std::fmin(s.Diode, s.Cap));
        ihi = std::fmax(ihi, std::fmax(s.Diode, s.Cap));
    }
    const double tEnd = samples.empty() ? 1 : samples.back().T * 1000;
    TPanel top{80, 64, 690, 180, 0, tEnd, 0, 1};
    TPanel bottom{80, 280, 690, 170, 0, tEnd, 0, 1};
    double vstep = 1, istep = 1;
    // Voltage is scaled from 0 however high the output stays; current starts at its own minimum,
    // so that values below zero have room.
    Range(0, vhi, top.Y0, top.Y1, vstep);
    Range(ilo, ihi, bottom.Y0, bottom.Y1, istep);
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"800\" height=\"500\" "
                      "viewBox=\"0 0 800 500\" font-family=\"DejaVu Sans, Arial, sans-serif\" "
                      "font-size=\"12\">\n<rect width=\"800\" height=\"500\" fill=\"white\"/>\n";
    out += "<text x=\"400\" y=\"22\" text-anchor=\"middle\" font-size=\"15\" "
           "font-weight=\"bold\">" +
           Escape(title) + "</text>\n";
    out += "<text x=\"400\" y=\"42\" text-anchor=\"middle\">" + Escape(figures) + "</text>\n";
    // SVG paints in document order: grids first, then curves, then the legend on top. Both Range
    // calls must come before this, as the panels convert through Y0 and Y1.
    out += Axes(top, vstep, "Voltage, V", false);
    out += Axes(bottom, istep, "Current, A", true);
    out += "<text x=\"425\" y=\"488\" text-anchor=\"middle\">Time, ms</text>\n";
    out += Polyline(top, samples, &TWaveSample::Rectified, "v_rectified_V", "#999999", "5,3");
    out += Polyline(top, samples, &TWaveSample::Out, "v_out_V", "#0044aa", "");
    out += Polyline(bottom, samples, &TWaveSample::Cap, "i_cap_A", "#cc6600", "");
    out += Polyline(bottom, samples, &TWaveSample::Diode, "i_diode_A", "#aa0000", "");
    out += "<g font-size=\"11\">\n";
    // Legend positions are fixed pixels, 12 below the panel's top. The grounds are 164 wide and
    // run from 86 to 250 and from 256 to 420, so they do not overlap.
    out += Legend(90, 76, "#999999", "5,3", "|e(t)|, rectified EMF");
    out += Legend(260, 76, "#0044aa", "", "output voltage");
    out += Legend(90, 292, "#aa0000", "", "one diode's current");
    out += Legend(260, 292, "#cc6600", "", "capacitor current");
    out += "</g>\n</svg>\n";
    return out;
}

bool Pictures(const TRectifierNet& net, const TExtraOptions& options,
              const std::vector<std::string>& inputs, bool wantCsv, bool wantSvg, std::string& csv,
              std::string& svg, std::vector<std::string>& warnings) {
    const TSupplyInputs circuit = PictureCircuit(net, options, warnings);
    const std::vector<TWaveSample> samples = SupplyWaveform(circuit, 2000);
    if (samples.empty())
        return false;
    if (wantCsv)
        csv = WaveformCsv(samples);
    if (!wantSvg)
        return true;
    // The figures need a separate solution of the same circuit, used by the picture alone, which
    // is why a CSV request returns before it.
    const TSupplyResult r = SolveSupply(circuit);
    const auto four = [](double v) { return SignificantDigits(v, 4); };
    const std::string ohm = " \xCE\xA9"; // UTF-8, as the SVG is
    // A resistive load replaces the current, so the title then shows R; otherwise it quotes the
    // fourth input as typed, and inputs must hold four texts.
    const std::string load = circuit.LoadResistance > 0 ? "R " + four(circuit.LoadResistance) + ohm
                                                        : "I " + inputs[3] + " A";
    // The micro sign and F are separate literals because a hex escape takes the hex digits that
    // follow it, and F is one.
    const std::string title = "U " + inputs[0] + " V, p " + inputs[1] + " %, f " + inputs[2] +
                              " Hz, " + load + ", C " + four(circuit.Capacitance) +
                              " \xC2\xB5"
                              "F; winding " +
                              four(circuit.SourceResistance) + ohm + " " +
                              four(circuit.SourceInductance * 1000) + " mH, diode " +
                              four(circuit.DiodeDrop) + " V, ESR " + four(circuit.Esr) + ohm;
    const std::string figures = "lowest " + four(r.VMin) + " V, " + four(r.RipplePP) +
                                " V p-p; capacitor " + four(r.CapRms) + " A RMS; diode peak " +
                                four(r.DiodePeak) + " A over " + four(r.ConductionDeg) +
                                "\xC2\xB0; " + four(r.SourceVA) + " VA, PF " + four(r.PowerFactor);
    svg = WaveformSvg(samples, title, figures);
    return true;
}
