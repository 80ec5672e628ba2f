/*
 * Builds the JSON twin of a block's total file. JsonTwin drives one JsonOut writer through a fixed
 * sequence of sections: identity, transitions, left-out records, totals, energy balance, then the
 * neutrino and photon spectra. Each helper appends its key and value to the single text buffer.
 * Quantities become objects of value, uncertainty and unit. A section the block flags mark as
 * absent is written as null, so the key is still present. JsonNumber and JsonString supply every
 * number and string literal.
 */
#include "JsonTwin.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "ReadTrans.h"
#include "Utf8.h"

namespace {

// Writer of indented JSON: objects one member a line, arrays of numbers on
// one line.
class JsonOut {
public:
    // The JSON built so far. It is complete only once the outermost bracket has been closed.
    std::string text;

    // Pushes a nesting level whose flag stays true until its first member or element is written.
    void Open(char bracket) {
        text += bracket;
        first_.push_back(true);
    }
    void Close(char bracket) {
        // A bracket with nothing inside closes on the same line, giving "{}" or "[]". Otherwise
        // the closing bracket goes on a new line at the parent's indentation, because the level
        // was popped first.
        const bool empty = first_.back();
        first_.pop_back();
        if (!empty) NewLine();
        text += bracket;
    }
    // Starts the member name of the current object.
    void Key(std::string_view name) {
        Separate();
        text += JsonString(name);
        text += ": ";
    }
    // Starts the next element of the current array.
    void Element() { Separate(); }

    void Number(double x) { text += JsonNumber(x); }
    void String(std::string_view s) { text += JsonString(s); }
    void Bool(bool b) { text += b ? "true" : "false"; }
    void Null() { text += "null"; }
    // Numeric arrays stay on one line so that long spectra remain compact.
    void Numbers(const std::vector<double>& v) {
        text += '[';
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (i) text += ", ";
            text += JsonNumber(v[i]);
        }
        text += ']';
    }

private:
    // One flag per open bracket, innermost last; a flag is true while its bracket is still empty.
    // The stack size sets the indentation of each new line.
    std::vector<bool> first_;

    void NewLine() {
        text += '\n';
        text.append(4 * first_.size(), ' ');
    }
    // A comma goes before every entry except the first, so no trailing comma appears. Call this
    // only with a bracket open, since back() on an empty stack is undefined.
    void Separate() {
        if (!first_.back()) text += ',';
        first_.back() = false;
        NewLine();
    }
};

// {"value", "uncertainty", "unit"}.
void Quantity(JsonOut& j, double v, double u, std::string_view unit) {
    j.Open('{');
    j.Key("value");
    j.Number(v);
    j.Key("uncertainty");
    j.Number(u);
    j.Key("unit");
    j.String(unit);
    j.Close('}');
}
void Quantity(JsonOut& j, const Sum& s, std::string_view unit) { Quantity(j, s.v, s.u, unit); }
void Quantity(JsonOut& j, const ValUnc& x, std::string_view unit) {
    if (x.ok) Quantity(j, x.v, x.u, unit);
    else j.Null();
}
// A value with its uncertainty from the text it was printed with ("752.7 (3)").
void QuantityText(JsonOut& j, const Tools* tools, const std::string& s, std::string_view unit) {
    // Blank text, such as a transition energy that was never read, gives null instead of a parsed
    // number.
    if (Trim(s).empty()) {
        j.Null();
        return;
    }
    // The first two results of InvResRondTxt are used as value and absolute uncertainty, both
    // taken from the printed text.
    const std::vector<double> r = tools->InvResRondTxt(s);
    Quantity(j, r[0], r[1], unit);
}

// A daughter level: a number of keV when the text is one, else the text.
void Level(JsonOut& j, const std::string& level) {
    if (level.empty()) {
        j.Null();
        return;
    }
    j.Open('{');
    double v = 0;
    // A numeric level such as "140.5" becomes a number. Any other label keeps its text under
    // "text". The unit is written in both cases.
    if (IsNumber(level)) {
        v = std::strtod(level.c_str(), nullptr);
        j.Key("value");
        j.Number(v);
    } else {
        j.Key("text");
        j.String(level);
    }
    j.Key("unit");
    j.String("keV");
    j.Close('}');
}

void Spectrum(JsonOut& j, const std::vector<double>& E, const std::vector<double>& S,
              const std::vector<double>& U) {
    j.Open('{');
    j.Key("energyUnit");
    j.String("keV");
    j.Key("unit");
    j.String("1/keV per decay");
    j.Key("energy");
    j.Numbers(E);
    j.Key("value");
    j.Numbers(S);
    j.Key("uncertainty");
    j.Numbers(U);
    j.Close('}');
}

constexpr std::string_view kKeV = "keV";
constexpr std::string_view kPercent = "%";

}  // namespace

std::string JsonNumber(double x) {
    // JSON has no literal for infinity or NaN.
    if (!std::isfinite(x)) return "null";
    char buf[40];
    // Tries precisions 1 to 17 and keeps the first text that reads back exactly; 17 significant
    // digits always round-trip a double. Example: 752.7 gives "8e+02", "7.5e+02" and "753", then
    // "752.7", which reads back and ends the loop.
    for (int p = 1; p <= 17; ++p) {
        std::snprintf(buf, sizeof buf, "%.*g", p, x);
        if (std::strtod(buf, nullptr) == x) break;
    }
    return buf;
}

std::string JsonString(std::string_view s) {
    std::string out = "\"";
    for (std::size_t i = 0; i < s.size();) {
        const char c = s[i];
        const std::size_t n = Utf8Length(s, i);
        if (n == 0) {  // a byte that is not UTF-8 becomes the replacement character
            out += "\\ufffd";
            ++i;
            continue;
        }
        // A whole multi-byte sequence is copied unchanged; only single bytes are escaped.
        if (n > 1) {
            out.append(s, i, n);
            i += n;
            continue;
        }
        ++i;
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(c));
                    out += buf;
                } else {
                    out += c;
                }
        }
    }
    return out + "\"";
}

namespace {

void Transitions(JsonOut& j, const Tools* tools, const BlockTotals& B) {
    j.Key("transitions");
    j.Open('[');
    // Transitions are listed in the order of B.V.
    for (const ECTrans* t : B.V) {
        j.Element();
        j.Open('{');
        j.Key("file");
        j.String(t->file);
        j.Key("level");
        Level(j, t->level);
        j.Key("transitionEnergy");
        QuantityText(j, tools, t->Qtrans, kKeV);
        j.Key("captureIntensity");
        Quantity(j, t->Iec, kPercent);
        j.Key("linesIntensity");
        if (t->has_nu) Quantity(j, t->Ilines, kPercent);
        else j.Null();
        j.Key("continuumIntensity");
        // A continuum intensity is written only when the transition has a neutrino spectrum that
        // also gave a continuum.
        if (t->has_nu && t->has_cont) Quantity(j, t->Icont, kPercent);
        else j.Null();
        j.Key("photonIntensity");
        if (t->has_ib) Quantity(j, t->Iph, kPercent);
        else j.Null();
        j.Close('}');
    }
    j.Close(']');
}

void LeftOut(JsonOut& j, const std::vector<ECTrans>& VT) {
    j.Key("leftOut");
    j.Open('[');
    // VT holds every record of the block, so valid ones are skipped and only the rejected ones
    // appear, each with its reason.
    for (const ECTrans& t : VT) {
        if (t.valid) continue;
        j.Element();
        j.Open('{');
        j.Key("file");
        j.String(t.file);
        j.Key("reason");
        j.String(t.reason);
        j.Close('}');
    }
    j.Close(']');
}

void Total(JsonOut& j, const BlockTotals& B) {
    const BlockFlags& f = B.f;
    j.Key("total");
    j.Open('{');
    j.Key("captureIntensity");
    Quantity(j, B.Iec, kPercent);
    j.Key("linesIntensity");
    if (f.any_nu) Quantity(j, B.Ilines, kPercent);
    else j.Null();
    j.Key("continuumIntensity");
    if (f.any_cont) Quantity(j, B.Icont, kPercent);
    else j.Null();
    j.Key("photonIntensity");
    if (f.any_ib) Quantity(j, B.Iph, kPercent);
    else j.Null();
    j.Close('}');
}

void EnergyBalance(JsonOut& j, const BlockTotals& B) {
    const BlockFlags& f = B.f;
    j.Key("energyBalance");
    // Unless all_bal is set, the whole section is null rather than partly filled.
    if (!f.all_bal) {
        j.Null();
        return;
    }
    j.Open('{');
    j.Key("availableEnergy");
    Quantity(j, B.Eavail, kKeV);
    j.Key("averageNeutrinoEnergy");
    Quantity(j, B.Enu, kKeV);
    j.Key("averagePhotonEnergy");
    if (f.any_Eg) Quantity(j, B.Eg, kKeV);
    else j.Null();
    j.Key("averageRecoilEnergy");
    // Recoil energy stays in eV, unlike the keV entries around it.
    Quantity(j, B.Erec, "eV");
    j.Key("averageAtomicEnergy");
    Quantity(j, B.Eat, kKeV);
    j.Key("shakingEnergy");
    // A shaking energy of zero is written as null, the same as one that no transition gave.
    if (f.any_Esh && B.Esh.v > 0) Quantity(j, B.Esh, kKeV);
    else j.Null();
    j.Key("sum");
    Quantity(j, B.Esum, kKeV);
    j.Close('}');
}

void NeutrinoLines(JsonOut& j, const Tools* tools, const BlockTotals& B) {
    j.Key("lines");
    j.Open('[');
    for (const NuLine& l : B.lines) {
        j.Element();
        j.Open('{');
        j.Key("energy");
        // The value is the stored number; only the uncertainty is recovered from the text as read.
        Quantity(j, l.E, tools->InvResRondTxt(l.sE)[1], kKeV);
        j.Key("intensity");
        Quantity(j, l.I, tools->InvResRondTxt(l.sI)[1], kPercent);
        j.Key("subshell");
        j.String(l.shell);
        j.Key("channel");
        // Without any_sterile there is no channel column, so the field is null rather than an
        // empty string.
        if (B.f.any_sterile) j.String(l.channel);
        else j.Null();
        j.Key("level");
        Level(j, l.level);
        j.Key("file");
        j.String(l.file);
        j.Close('}');
    }
    j.Close(']');
}

void NeutrinoSpectrum(JsonOut& j, const Tools* tools, const BlockTotals& B) {
    const BlockFlags& f = B.f;
    j.Key("neutrinoSpectrum");
    if (!f.any_nu) {
        j.Null();
        return;
    }
    j.Open('{');
    j.Key("maximumEnergy");
    QuantityText(j, tools, B.TmaxText, kKeV);
    j.Key("meanEnergy");
    Quantity(j, B.Tmean, kKeV);
    j.Key("intensity");
    Quantity(j, B.It, kPercent);
    j.Key("linesIntensity");
    Quantity(j, B.Il, kPercent);
    j.Key("continuumIntensity");
    if (f.any_cont) Quantity(j, B.Ic, kPercent);
    else j.Null();
    j.Key("shakingIncluded");
    // any_shake records that some transition left shaking out, so this flag is its negation.
    j.Bool(!f.any_shake);
    NeutrinoLines(j, tools, B);
    j.Key("continuum");
    if (f.any_cont) Spectrum(j, B.nu.E, B.nu.S, B.nu.U);
    else j.Null();
    j.Close('}');
}

void PhotonSpectrum(JsonOut& j, const Tools* tools, const BlockTotals& B) {
    j.Key("photonSpectrum");
    if (!B.f.any_ib) {
        j.Null();
        return;
    }
    j.Open('{');
    j.Key("maximumEnergy");
    QuantityText(j, tools, B.kmaxText, kKeV);
    j.Key("meanEnergy");
    Quantity(j, B.kmean, kKeV);
    j.Key("intensity");
    Quantity(j, B.Ip, kPercent);
    j.Key("spectrum");
    Spectrum(j, B.ib.E, B.ib.S, B.ib.U);
    j.Close('}');
}

}  // namespace

std::string JsonTwin(const Tools* tools, const BlockTotals& B, const std::vector<ECTrans>& VT,
                     const VersionInfo& ver, const std::string& s_nucname,
                     const std::string& totalName) {
    // Sections appear in the order of these calls. Each helper writes its own key, so reordering
    // the calls reorders the output.
    JsonOut j;
    j.Open('{');
    j.Key("nucleus");
    j.String(s_nucname);
    j.Key("totalFile");
    j.String(totalName);
    j.Key("version");
    j.String(ver.s_version);
    Transitions(j, tools, B);
    LeftOut(j, VT);
    Total(j, B);
    EnergyBalance(j, B);
    NeutrinoSpectrum(j, tools, B);
    PhotonSpectrum(j, tools, B);
    j.Close('}');
    // The line feed ends the last line of the file.
    return j.text + '\n';
}
