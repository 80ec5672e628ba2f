// Reading the level scheme of a document. Every member is found through the dialect's field
// locations, as the rendering finds them, so both dialects draw alike.

#include "draw/Scheme.h"

#include <cmath>
#include <cstdio>
#include <string_view>

#include "schema/DialectDescription.h"
#include "schema/Quantity.h"

namespace ensdf::draw {

namespace {

// Follows member names from an object; null when a step is missing.
const Json* follow(const Json* from, const std::vector<std::string>& path) {
    // Each step needs the current node to be an object, so an array or a scalar in the middle
    // gives null and no step can index into an array. An empty path returns the starting pointer
    // unchanged, even when it is null.
    for (const std::string& name : path) {
        if (from == nullptr || !from->isObject()) return nullptr;
        from = from->get(name);
    }
    return from;
}

// The element at an index of a table's array, or null.
const Json* tableRows(const Json& document, std::string_view table, std::string_view rows) {
    // Gives the rows member itself, and only when the table is an object and that member is an
    // array. Any other shape gives null, so a caller can skip a missing or malformed table with
    // one test.
    const Json* t = document.get(table);
    const Json* r = t != nullptr && t->isObject() ? t->get(rows) : nullptr;
    return r != nullptr && r->isArray() ? r : nullptr;
}

// Index lists are a number or an array of numbers; -1 stands for anything else.
std::vector<long> indexList(const Json* value) {
    std::vector<long> out;
    // Rounds to the nearest whole number, so 2.6 gives 3 and 2.4 gives 2. Non-numbers, negatives,
    // NaN (which fails d >= 0) and values of 1e9 or more give -1, which callers treat as no usable
    // index.
    auto one = [](const Json& j) -> long {
        if (!j.isNumber()) return -1;
        const double d = j.asNumber();
        return d >= 0 && d < 1e9 ? static_cast<long>(std::floor(d + 0.5)) : -1;
    };
    // A missing member gives an empty list, which callers read as "no index given". This is
    // different from a list holding -1.
    if (value == nullptr) return out;
    // One entry per element, in order, with -1 kept for bad elements.
    if (value->isArray()) {
        for (const Json& element : value->items()) out.push_back(one(element));
    } else {
        out.push_back(one(*value));
    }
    return out;
}

// Bundles what every read step needs: the document, its detected dialect, that dialect's member
// names and the effective decay mode. The mode also steers where quantityLocation looks for a
// field.
struct Reader {
    const Json& doc;
    Dialect dialect;
    const DialectDescription& names;
    std::string mode;

    // The quantity of an ENSDF field of a record of the given type, found as the rendering finds it.
    const Json* quantity(const Json* row, std::string_view type, std::string_view field) const {
        // When the dialect has no location for this record type and field, the answer is null, as
        // it is for a null row. Otherwise the location's path is walked from the row through
        // objects only.
        FieldLoc loc;
        if (row == nullptr || !quantityLocation(dialect, type, field, mode, loc)) return nullptr;
        return follow(row, loc.path);
    }
};

// The value of a quantity as the ENSDF text shows it: the value of its evaluator input (with
// the sign of a limit or an approximation), else its value; the unit after it when asked.
std::string quantityText(const Json* q, bool withUnit) {
    // Anything that is not an object shows as empty text.
    if (q == nullptr || !q->isObject()) return {};
    std::string text;
    const Json* input = q->get("evaluatorInput");
    // A non-empty evaluator input wins over the value. It is split at its first blank: for example
    // "5.3 LT" gives "<5.3". A tail that matches no case, as in "12 3", leaves just "12".
    if (input != nullptr && input->isString() && !input->asString().empty()) {
        const std::string_view s = input->asString();
        const std::size_t blank = s.find(' ');
        text = std::string(s.substr(0, blank));
        // Without a blank the tail is empty, so no prefix is added.
        const std::string_view unc = blank == std::string_view::npos ? std::string_view{} : s.substr(blank + 1);
        if (unc == "LT") text = "<" + text;
        else if (unc == "GT") text = ">" + text;
        else if (unc == "LE") text = "|<" + text;
        else if (unc == "GE") text = "|>" + text;
        else if (unc == "AP" || unc == "SY") text = "|?" + text;
    } else if (const Json* value = q->get("value"); value != nullptr && (value->isNumber() || value->isString())) {
        text = std::string(value->asString());
    }
    // The unit is added only after some text, so an absent quantity never shows a lone unit.
    if (withUnit && !text.empty()) {
        if (const Json* unit = q->get("unit"); unit != nullptr && unit->isString() && !unit->asString().empty()) {
            const std::string_view u = unit->asString();
            text += ' ';
            // A unit starting with "u" has that letter replaced by the markup prefix, so "us"
            // becomes "|ms". Any other unit is copied as is.
            text += u.starts_with("u") ? "|m" + std::string(u.substr(1)) : std::string(u);
        }
    }
    return text;
}

// ok is set only for a numeric value member. A string value gives 0 with ok false, so a level with
// such an energy is not numeric and takes the height of the level before it in the layout.
double quantityValue(const Json* q, bool& ok) {
    ok = false;
    if (q == nullptr || !q->isObject()) return 0;
    const Json* value = q->get("value");
    if (value == nullptr || !value->isNumber()) return 0;
    ok = true;
    return value->asNumber();
}

// "%.3g" keeps three significant digits: 12.3456 gives "12.3", 0.000123 stays "0.000123" and
// 123456 gives "1.23e+05".
std::string formatScaled(double x) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.3g", x);
    return buffer;
}

// The spin-parity text of a row, in either dialect's member.
std::string spinText(const Json* row, const DialectDescription& names) {
    // The current dialect's member is tried first. After that, each known dialect's member is
    // tried in turn, so a spin stored under either name still shows. A non-string text gives
    // empty.
    const Json* spin = row != nullptr ? row->get("spinParity") : nullptr;
    if (spin == nullptr || !spin->isObject()) return {};
    const Json* text = spin->get(names.spinText);
    if (text == nullptr) {
        for (const DialectDescription* d : allDialects())
            if ((text = spin->get(d->spinText)) != nullptr) break;
    }
    return text != nullptr && text->isString() ? std::string(text->asString()) : std::string();
}

// A decay mode (B-, EC, B+, A, IT, B-N, ...) in ENSDF markup: β⁻, ε, β⁺, α, IT, β⁻n.
std::string modeMarkup(std::string_view mode) {
    // Only the exact strings IT and SF are kept whole. IT inside a longer mode goes through the
    // scan below.
    if (mode == "IT" || mode == "SF") return std::string(mode);
    std::string out;
    // The scan goes left to right and checks two-letter tokens before single letters. N and P are
    // lowercased by the offset, and other characters are copied. For example "B-N" gives "|b{+-}"
    // followed by "n".
    for (std::size_t i = 0; i < mode.size();) {
        const std::string_view rest = mode.substr(i);
        if (rest.starts_with("B-")) out += "|b{+-}", i += 2;
        else if (rest.starts_with("B+")) out += "|b{++}", i += 2;
        else if (rest.starts_with("EC")) out += "|e", i += 2;
        else if (rest[0] == 'A' || rest[0] == 'a') out += "|a", ++i;
        else if (rest[0] == 'N' || rest[0] == 'P') out += static_cast<char>(rest[0] - 'A' + 'a'), ++i;
        else out += rest[0], ++i;
    }
    return out;
}

// The mass number goes in braces before the symbol, so a of 60 with symbol "Ni" gives "{+60}Ni". A
// missing mass number or symbol drops only that part.
std::string nuclideMarkup(const Json* object, const DialectDescription& names) {
    if (object == nullptr || !object->isObject()) return {};
    const Json* a = object->get("a");
    const Json* symbol = object->get(names.elementSymbol);
    std::string out;
    if (a != nullptr && a->isNumber()) out += "{+" + std::string(a->asString()) + "}";
    if (symbol != nullptr && symbol->isString()) out += std::string(symbol->asString());
    return out;
}

// Every element of the levels array gets one SchemeLevel, objects or not. This keeps level indices
// in gammas and feedings equal to array positions, and readGammas and readFeedings bound their
// indices by this count.
void readLevels(const Reader& r, Scheme& s) {
    const Json* levels = tableRows(r.doc, "levelsTable", "levels");
    if (levels == nullptr) return;
    for (const Json& level : levels->items()) {
        SchemeLevel out;
        const Json* energy = r.quantity(&level, "L", "E");
        out.energy = ensdfRuns(quantityText(energy, false));
        out.energyValue = quantityValue(energy, out.numeric);
        out.spin = ensdfRuns(spinText(&level, r.names));
        // Half-life text is replaced by "stable" only when isStable reads as true.
        const Json* stable = level.isObject() ? level.get("isStable") : nullptr;
        out.halfLife = stable != nullptr && stable->asBool(false) ? ensdfRuns("stable")
                                                                  : ensdfRuns(quantityText(r.quantity(&level, "L", "T"), true));
        const Json* existence = level.isObject() ? level.get("existence") : nullptr;
        // Any non-empty existence string draws the level dashed. Its content is not inspected.
        out.dashed = existence != nullptr && existence->isString() && !existence->asString().empty();
        s.levels.push_back(std::move(out));
    }
}

// The gamma intensity text as drawingOptions.intensityDisplay asks, and the legend saying what it is.
struct IntensityChoice {
    // The gamma field that is read; the other one stands in when it is absent.
    std::string_view field = "RI";  // RI or TI
    double factor = 1;              // normalization applied (per 100 decays of the parent)
    bool scaled = false;
    std::string legend;
};

// which selects an entry of the dialect's normalizations. A Parent anchor starts from the first
// parent object, and with no parent the walk starts from null. A missing or non-numeric quantity
// gives 1, so an absent record leaves a product of factors unchanged.
double normalization(const Reader& r, std::size_t which) {
    const NormalizationPlace& place = r.names.normalizations[which];
    const Json* base = &r.doc;
    if (place.anchor == FieldLoc::Anchor::Parent) {
        const std::vector<const Json*> parents = parentObjects(r.dialect, r.doc);
        base = parents.empty() ? nullptr : parents.front();
    }
    std::vector<std::string> path{std::string(place.path[0])};
    // A place holds one or two member names; an empty second name means a one-step path.
    if (!place.path[1].empty()) path.emplace_back(place.path[1]);
    bool ok = false;
    const double v = quantityValue(follow(base, path), ok);
    return ok ? v : 1;
}

IntensityChoice intensityChoice(const Reader& r) {
    IntensityChoice c;
    const Json* header = r.doc.get("header");
    const Json* options = header != nullptr && header->isObject() ? header->get("drawingOptions") : nullptr;
    const Json* display = options != nullptr && options->isObject() ? options->get("intensityDisplay") : nullptr;
    // A missing intensityDisplay reads as 0, which falls to the default: RI, relative.
    const int option = display != nullptr ? display->asInt(0) : 0;
    // These are positions in names.normalizations, used as the switch below pairs them.
    constexpr std::size_t NR = 0, NT = 1, BR = 4;
    switch (option) {
        case 1:
            // For example, a factor of 0.5 times 0.9 gives 0.45, so an RI of 20 is shown as "9".
            c.factor = normalization(r, NR) * normalization(r, BR);
            c.scaled = true;
            c.legend = "I|g: per 100 decays of the parent";
            break;
        case 2:
            c.field = "TI";
            c.factor = normalization(r, NT) * normalization(r, BR);
            c.scaled = true;
            c.legend = "I(|g+ce): per 100 decays of the parent";
            break;
        case 4:
        case 6:
            c.field = "TI";
            c.legend = "I(|g+ce): relative";
            break;
        default:
            c.legend = "I|g: relative";
    }
    // This is applied after the switch, so the legend of every branch gets the prefix.
    c.legend = "Intensities: " + c.legend;
    return c;
}

// Nothing is read without a gamma array. With one, the legend is set before any row is checked.
void readGammas(const Reader& r, Scheme& s) {
    const Json* gammas = tableRows(r.doc, "gammasTable", "gammas");
    if (gammas == nullptr) return;
    const IntensityChoice choice = intensityChoice(r);
    s.legend = ensdfRuns(choice.legend);
    // Sized to the whole array, so gamma i stays at position i and noteUnplaced can report its
    // path even for non-object elements.
    s.gammas.resize(gammas->size());
    // The initial level: the level listing the gamma, else the gamma's own "initialLevel".
    if (const Json* levels = tableRows(r.doc, "levelsTable", "levels")) {
        // The first level that lists a gamma claims it. Later listings, indices out of range and
        // -1 entries are ignored.
        for (std::size_t m = 0; m < levels->size(); ++m) {
            const Json& level = (*levels)[m];
            if (!level.isObject()) continue;
            for (long g : indexList(level.get(r.names.levelGammas)))
                if (g >= 0 && static_cast<std::size_t>(g) < s.gammas.size() && s.gammas[g].initial < 0)
                    s.gammas[g].initial = static_cast<long>(m);
        }
    }
    const long levelCount = static_cast<long>(s.levels.size());
    bool anyStandIn = false;
    for (std::size_t i = 0; i < gammas->size(); ++i) {
        const Json& g = (*gammas)[i];
        SchemeGamma& out = s.gammas[i];
        out.index = i;
        if (!g.isObject()) continue;
        if (out.initial < 0) {
            const std::vector<long> initial = indexList(g.get("initialLevel"));
            if (!initial.empty()) out.initial = initial.front();
        }
        // Indices past the last level are cleared here, so the layout never reads past levelY.
        // Such a gamma is then listed as not placed.
        if (out.initial >= levelCount) out.initial = -1;
        const std::vector<long> final = indexList(g.get("finalLevel"));
        // Only the first element of a finalLevel list counts; an empty list or an out-of-range
        // index makes the gamma a stub.
        out.final = final.empty() || final.front() >= levelCount ? -1 : final.front();
        const Json* energy = r.quantity(&g, "G", "E");
        bool ok = false;
        out.energyValue = quantityValue(energy, ok);
        std::string label = quantityText(energy, false);
        // The other intensity stands in, marked, where the one asked for is absent.
        const std::string_view other = choice.field == "RI" ? "TI" : "RI";
        const Json* intensity = r.quantity(&g, "G", choice.field);
        const bool standIn = intensity == nullptr && r.quantity(&g, "G", other) != nullptr;
        if (standIn) intensity = r.quantity(&g, "G", other);
        bool numeric = false;
        const double value = quantityValue(intensity, numeric);
        std::string shown =
            choice.scaled && numeric && !standIn ? formatScaled(value * choice.factor) : quantityText(intensity, false);
        // With no intensity at all, the label is the energy alone.
        if (!shown.empty()) label += " " + shown + (standIn ? "*" : "");
        anyStandIn = anyStandIn || standIn;
        out.label = ensdfRuns(label);
        const Json* existence = g.get("existence");
        out.dashed = existence != nullptr && existence->isString() && !existence->asString().empty();
    }
    if (anyStandIn)
        s.legend = ensdfRuns(choice.legend + (choice.field == "RI" ? "; * I(|g+ce), relative, where I|g is absent"
                                                                   : "; * I|g, relative, where I(|g+ce) is absent"));
}

// Keeps the columns that have a value somewhere; rows feeding one level become one row, their
// values joined, so that each level has one arrow.
void keepUsedColumns(std::vector<SchemeFeeding>& found, const std::vector<bool>& used,
                     std::vector<SchemeFeeding>& out) {
    // rowOfLevel maps a level index to that level's row in out, with -1 meaning none yet. It grows
    // on demand; levels here are never negative because readFeedings drops those rows.
    std::vector<long> rowOfLevel;
    for (SchemeFeeding& f : found) {
        std::vector<RichText> cells;
        for (std::size_t c = 0; c < used.size(); ++c)
            if (used[c]) cells.push_back(std::move(f.cells[c]));
        const auto level = static_cast<std::size_t>(f.level);
        if (rowOfLevel.size() <= level) rowOfLevel.resize(level + 1, -1);
        // The first row for a level is moved into out, holding only the kept cells.
        if (rowOfLevel[level] < 0) {
            rowOfLevel[level] = static_cast<long>(out.size());
            f.cells = std::move(cells);
            out.push_back(std::move(f));
            continue;
        }
        // Later rows for the same level add each non-empty cell after ", ", so IB values "10" and
        // "2" on level 3 become "10, 2". The cells line up because every row keeps the same
        // columns.
        std::vector<RichText>& joined = out[static_cast<std::size_t>(rowOfLevel[level])].cells;
        for (std::size_t c = 0; c < cells.size(); ++c) {
            if (cells[c].empty()) continue;
            if (!joined[c].empty()) joined[c].push_back(TextRun{", "});
            joined[c].insert(joined[c].end(), cells[c].begin(), cells[c].end());
        }
    }
}

// The feeding columns of the betas or alphas of the document, and one row per fed level.
void readFeedings(const Reader& r, Scheme& s) {
    // A mode containing EC or B+ selects the four capture columns and rows of record type "E". Any
    // other mode selects the two columns of type "B".
    const bool capture = r.mode.find("EC") != std::string::npos || r.mode.find("B+") != std::string::npos;
    struct Column {
        std::string_view field, head;
    };
    const std::vector<Column> betaColumns =
        capture ? std::vector<Column>{{"IB", "I|b{++}"}, {"IE", "I|e"}, {"TI", "I(|e+|b{++})"}, {"LOGFT", "log {Ift}"}}
                : std::vector<Column>{{"IB", "I|b{+-}"}, {"LOGFT", "log {Ift}"}};
    const std::vector<Column> alphaColumns{{"IA", "I|a"}, {"HF", "HF"}};
    struct Table {
        std::string_view name, rows, type;
        const std::vector<Column>& columns;
    };
    // Betas come first, so when both tables have drawable rows the betas take the columns and the
    // alphas are only reported.
    const Table tables[] = {{"betasTable", "betas", capture ? "E" : "B", betaColumns},
                            {"alphasTable", "alphas", "A", alphaColumns}};
    const Json* levels = tableRows(r.doc, "levelsTable", "levels");
    for (const Table& t : tables) {
        const Json* rows = tableRows(r.doc, t.name, t.rows);
        if (rows == nullptr || rows->size() == 0) continue;
        // The level of each row: the level listing it (as "beta" or "alpha"), else its finalLevel.
        std::vector<long> levelOf(rows->size(), -1);
        const std::string_view listing = t.type == "A" ? "alpha" : "beta";
        // The first level that lists a row, under "alpha" or "beta", claims it.
        for (std::size_t m = 0; levels != nullptr && m < levels->size(); ++m) {
            if (!(*levels)[m].isObject()) continue;
            for (long b : indexList((*levels)[m].get(listing)))
                if (b >= 0 && static_cast<std::size_t>(b) < levelOf.size() && levelOf[b] < 0) levelOf[b] = static_cast<long>(m);
        }
        std::vector<SchemeFeeding> found;
        std::vector<bool> used(t.columns.size(), false);
        for (std::size_t i = 0; i < rows->size(); ++i) {
            const Json& row = (*rows)[i];
            if (!row.isObject()) continue;
            if (levelOf[i] < 0) {
                const std::vector<long> final = indexList(row.get("finalLevel"));
                // finalLevel is used only when it holds exactly one index. A longer list leaves
                // the row without a level.
                if (final.size() == 1) levelOf[i] = final.front();
            }
            SchemeFeeding f;
            // A level past the last one becomes -1, and the row is reported instead of drawn.
            f.level = levelOf[i] < static_cast<long>(s.levels.size()) ? levelOf[i] : -1;
            for (std::size_t c = 0; c < t.columns.size(); ++c) {
                f.cells.push_back(ensdfRuns(quantityText(r.quantity(&row, t.type, t.columns[c].field), false)));
                // A value marks its column used even when its row is dropped below for having no
                // level.
                used[c] = used[c] || !f.cells.back().empty();
            }
            if (f.level < 0) {
                s.warnings.push_back("$." + std::string(t.name) + "." + std::string(t.rows) + "[" + std::to_string(i) +
                                     "]: no level, feeding not drawn");
                continue;
            }
            found.push_back(std::move(f));
        }
        if (found.empty()) continue;
        // Non-empty heads mean an earlier table is drawn. The message names that table's rows
        // through tables[0].
        if (!s.feedingHeads.empty()) {
            // One kind of feeding has the columns: the other is said, not drawn over it.
            s.warnings.push_back("$." + std::string(t.name) + ": " + std::to_string(found.size()) +
                                 " feeding(s) not drawn (the " + std::string(tables[0].rows) + " are)");
            continue;
        }
        // Heads are added in column order, and only for used columns, matching the cells that
        // keepUsedColumns keeps.
        for (std::size_t c = 0; c < t.columns.size(); ++c)
            if (used[c]) s.feedingHeads.push_back(ensdfRuns(t.columns[c].head));
        keepUsedColumns(found, used, s.feedings);
    }
}

// Each parent gives a line of nuclide, spin, energy and half-life with its unit, joined by blanks.
// A second line follows when there is a mode or a Q value: mode "B-" with Q "1234" gives "|b{+-}:
// Q=1234 keV", and with no mode just "Q=1234 keV".
void readParents(const Reader& r, Scheme& s) {
    const std::string mode = modeMarkup(r.mode);
    for (const Json* parent : parentObjects(r.dialect, r.doc)) {
        std::string line = nuclideMarkup(parent, r.names);
        for (const std::string& part : {spinText(parent, r.names), quantityText(r.quantity(parent, "P", "E"), false),
                                        quantityText(r.quantity(parent, "P", "T"), true)})
            if (!part.empty()) line += (line.empty() ? "" : " ") + part;
        s.parentText.push_back(ensdfRuns(line));
        const std::string q = quantityText(r.quantity(parent, "P", "QP"), false);
        std::string second = mode;
        if (!q.empty()) second += (second.empty() ? "" : ": ") + std::string("Q=") + q + " keV";
        if (!second.empty()) s.parentText.push_back(ensdfRuns(second));
    }
    // The mode alone is shown only when no parent object produced a line.
    if (s.parentText.empty() && !mode.empty()) s.parentText.push_back(ensdfRuns(mode));
}

// Lists of what could not be drawn in place, as lines of the drawing and report warnings.
void noteUnplaced(Scheme& s) {
    // A gamma without an initial level is listed as not placed, and the layout skips it. One with
    // an initial level but no final level is drawn as a stub. Labels are joined by ", " in gamma
    // order, and each case also gets a warning with its path.
    std::string stubs, unplaced;
    for (const SchemeGamma& g : s.gammas) {
        const std::string path = "$.gammasTable.gammas[" + std::to_string(g.index) + "]";
        if (g.initial < 0) {
            unplaced += (unplaced.empty() ? "" : ", ") + plainText(g.label);
            s.warnings.push_back(path + ": no initial level, listed under the scheme");
        } else if (g.final < 0) {
            stubs += (stubs.empty() ? "" : ", ") + plainText(g.label);
            s.warnings.push_back(path + ": no final level, drawn as a stub");
        }
    }
    if (!stubs.empty()) s.notes.push_back(ensdfRuns("|g without final level (stubs): " + stubs));
    if (!unplaced.empty()) s.notes.push_back(ensdfRuns("|g not placed: " + unplaced));
}

}  // namespace

// The dialect comes first because the Reader's names depend on it. Levels are read before gammas
// and feedings, which bound their indices by the level count. noteUnplaced runs last because it
// reads the finished gammas.
Scheme readScheme(const Json& document) {
    Scheme s;
    s.dialect = detectDialect(document);
    const Reader r{document, s.dialect, describe(s.dialect), effectiveDecayMode(document)};
    // The daughter comes from the header, with the same nuclide markup as the parents.
    s.daughter = ensdfRuns(nuclideMarkup(document.get("header"), r.names));
    readLevels(r, s);
    // Reading goes on without levels. Gammas then have no initial level and feedings have no
    // level, so all of them end up in the lists and warnings.
    if (s.levels.empty()) s.warnings.push_back("no levels: only the parent and the lists are drawn");
    readGammas(r, s);
    readFeedings(r, s);
    readParents(r, s);
    noteUnplaced(s);
    return s;
}

}  // namespace ensdf::draw
