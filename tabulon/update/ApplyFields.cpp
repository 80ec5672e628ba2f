// Carrying the changed fields of one aligned record pair into the JSON object
// the base record was rendered from.

#include <cctype>
#include <cstdlib>

#include "ensdf/Text.h"
#include "update/Updater.h"

namespace ensdf {

namespace {

// Fields compared by their texts rather than by meaning.
bool comparedAsText(std::string_view name) {
    // Fields in this list count as changed whenever their value or uncertainty text differs. No
    // unit-aware comparison is made, so two spellings of the same value are an edit. Every other
    // field goes through sameItem below.
    static constexpr std::string_view names[] = {"J",  "M",    "UN",  "Q",   "TEXT", "DSID", "DSREF",
                                                 "OPT", "ION", "COIN", "MS", "FL",   "PUB",  "DATE"};
    for (std::string_view n : names)
        if (n == name) return true;
    return false;
}

// The '|' keeps value "12" with uncertainty "3" apart from value "1" with uncertainty "23". An
// absent item gives "" while a present item with empty value and uncertainty gives "|", so adding
// or dropping even an empty item reads as a change.
std::string joined(const EnsdfItem* item) {
    return item == nullptr ? std::string() : item->value + "|" + item->uncertainty;
}

// Returns true when the edited item must be carried into the document. Text fields are compared by
// joined(). E, EAV and QP are compared as energies and T as a time. Everything else is compared
// without a unit.
bool fieldChanged(std::string_view name, const EnsdfItem* oldItem, const EnsdfItem* newItem) {
    if (comparedAsText(name)) return joined(oldItem) != joined(newItem);
    Unit unit = Unit::None;
    if (name == "E" || name == "EAV" || name == "QP") unit = Unit::Energy;
    if (name == "T") unit = Unit::Time;
    // A mixing ratio's sign is the evaluator's statement that the sign is known.
    if (name == "MR" && oldItem != nullptr && newItem != nullptr &&
        isUnsignedValue(oldItem->value) != isUnsignedValue(newItem->value))
        return true;
    // A mixing ratio that gains or loses its sign has already returned true above, even if
    // sameItem would treat the two values as equal.
    return !sameItem(oldItem, newItem, unit);
}

// B and E records share the end-point bookkeeping, the spectral-shape coefficients and the
// capture-intensity check in applyRecord.
bool isTransition(const std::string& type) { return type == "B" || type == "E"; }

// Keeps the record's own order of shape coefficients. applyShape compares the old and new lists
// position by position, so reordering them counts as a change.
ItemList coefficientItems(const EnsdfRecord& record) {
    ItemList out;
    for (const auto& item : record.items)
        if (isShapeCoefficient(item.first)) out.push_back(item);
    return out;
}

// Stores value under key unless an identical value is there; true when the document changed.
bool store(Json& object, std::string_view key, Json&& value) {
    // Skipping an identical value lets callers log a modification only when the document really
    // changed. Every caller relies on this return value for that.
    if (const Json* old = object.get(key); old != nullptr && sameJson(*old, value)) return false;
    object.set(key, std::move(value));
    return true;
}

// A built quantity is either numeric or a text, and only that side is written.
Json builtValue(const Built& built) {
    return built.numeric ? Json::number(built.value) : Json::string(built.text);
}

}  // namespace

// Produces the path followed by the record type and field name, e.g. "<path> [L T]" for a level
// half-life. Used as the head of warnings.
std::string Updater::fieldPrefix(const EnsdfRecord& record, const JsonPath& path,
                                 std::string_view name) const {
    return pathStr(path) + " [" + record.type + " " + std::string(name) + "]";
}

// Logs a change line in the form "<path>: old -> new".
void Updater::changeLine(const JsonPath& path, const EnsdfItem* oldItem, const EnsdfItem* newItem) {
    modification(pathStr(path) + ": " + itemText(oldItem) + " -> " + itemText(newItem));
}

// Compares the two records field by field and hands each changed field to applyField. Kept-as-text
// fields go to applyKeptField instead. Shape coefficients, repeated items and the
// capture-intensity check are handled after the loop, so they see the fields already applied.
void Updater::applyRecord(const EnsdfRecord& baseRecord, const EnsdfRecord& modRecord,
                          const JsonPath& path) {
    // Nothing can be applied without the object the base record was rendered from. A warning is
    // logged instead of failing the whole update.
    if (resolve(doc, path) == nullptr) {
        warning("JSON object not found: " + pathStr(path));
        return;
    }
    // Items equal name by name and text by text (most records of an edit) change no field: the
    // comparison of each field is left out.
    std::vector<std::string> names;
    // names stays empty when the item lists are equal. Otherwise it holds every base name in base
    // order, then names the edit adds. A removed field therefore appears with a null new item. The
    // capture check at the end also depends on names being non-empty.
    if (baseRecord.items != modRecord.items) {
        for (const auto& item : baseRecord.items) names.push_back(item.first);
        for (const auto& item : modRecord.items)
            if (baseRecord.item(item.first) == nullptr) names.push_back(item.first);
    }

    // rounded is true only for a B or E record whose path ends in an index flagged in
    // roundedEndpoints, i.e. a calculated end point the rendering showed rounded.
    const bool transition = isTransition(baseRecord.type);
    const bool rounded = transition && !path.empty() && path.back().isIndex &&
                         path.back().index < roundedEndpoints.size() && roundedEndpoints[path.back().index];
    // A rounded calculated end point is rendered but not given by the data set: its
    // absence is no removal. When the file gives one, the file fixes the end point.
    if (rounded && modRecord.item("E") != nullptr) fixedEndpoints.insert(path.back().index);
    // Flag changes are carried separately, before the fields, and do not depend on names being
    // filled.
    if (baseRecord.flags != modRecord.flags) applyKeptFlags(baseRecord, modRecord, path);
    for (const std::string& name : names) {
        // Coefficients are compared as a whole by applyShape after the loop, never one by one
        // here.
        if (transition && isShapeCoefficient(name)) continue;
        const EnsdfItem* oldItem = baseRecord.item(name);
        const EnsdfItem* newItem = modRecord.item(name);
        // A kept field is compared as raw text, presence and reference keys. A changed reference
        // list alone is enough to rewrite it.
        if (keptFieldApplies(baseRecord.type, path, name)) {
            // Kept as text: any other text is an edit.
            if (joined(oldItem) != joined(newItem) || (oldItem != nullptr) != (newItem != nullptr) ||
                (oldItem != nullptr && oldItem->nsrKeys != newItem->nsrKeys))
                applyKeptField(path, name, oldItem, newItem);
            continue;
        }
        // fieldChanged decides with the unit rules above. An unchanged field is not touched, so
        // its JSON keeps any formatting the rendering gave it.
        if (!fieldChanged(name, oldItem, newItem)) continue;
        // Losing a rounded calculated end point is not a removal, because the data set never gave
        // it.
        if (rounded && name == "E" && newItem == nullptr) continue;
        // An end point that appears in the edit but equals the held calculated one is not an edit.
        // sameAsCalculatedEndpoint still records it in fixedEndpoints.
        if (transition && name == "E" && oldItem == nullptr &&
            sameAsCalculatedEndpoint(path, newItem))
            continue;
        // Re-resolved for every field because a removal with comment rescue can move or delete the
        // record's object.
        if (resolve(doc, path) == nullptr) return;  // an earlier field removed the object
        applyField(baseRecord, path, name, oldItem, newItem);
    }

    // Runs even when names is empty, since an equal item list also means equal coefficients.
    // applyShape then returns at once.
    if (transition) applyShape(baseRecord, modRecord, path);
    if (baseRecord.repeated != modRecord.repeated) applyRepeated(baseRecord, modRecord, path);

    // Only a record whose fields changed can have lost its IE: an unchanged one says nothing.
    if (dialect->captureTotalRequired && baseRecord.type == "E" && !names.empty()) {
        // Re-resolved because the fields applied above may have removed the object.
        Json* object = resolve(doc, path);
        if (object == nullptr || !object->isObject()) return;
        // captureIntensity[0] names the capture member of the record and captureIntensity[1] the
        // total inside it that the dialect requires.
        const std::string_view captureMember = dialect->captureIntensity[0];
        const std::string_view total = dialect->captureIntensity[1];
        const Json* capture = object->get(captureMember);
        if (capture != nullptr && capture->isObject()) {
            // An empty capture object left after the edits is dropped. A non-empty one without the
            // total is only warned about, so the document may not validate.
            if (capture->size() == 0)
                object->erase(captureMember);
            else if (capture->get(total) == nullptr)
                warning(pathStr(child(path, captureMember)) + ": capture fractions without IE: '" +
                        std::string(total) + "' is required by the " + std::string(dialect->version) + " schema");
        }
    }
}

// An end point that the data set gives and that equals Q + parent level - level
// is taken for a calculated one, so the rendering leaves it out. When the edited
// file still gives the value the document holds, nothing changed; it still counts
// as an end point fixed by the file, so it is not recalculated.
bool Updater::sameAsCalculatedEndpoint(const JsonPath& path, const EnsdfItem* newItem) {
    // Only a record at an indexed path, flagged in calculatedEndpointFlags, with a new E can
    // match.
    if (newItem == nullptr || path.empty() || !path.back().isIndex) return false;
    const std::size_t index = path.back().index;
    if (index >= calculatedEndpointFlags.size() || !calculatedEndpointFlags[index]) return false;
    const Json* object = resolve(doc, path);
    if (object == nullptr) return false;
    const Json* energy = object->get(dialect->endpointEnergy);
    // An energy already marked with isCalculated is not treated here and returns false.
    if (energy == nullptr || !energy->isObject() || energy->get("isCalculated") != nullptr) return false;
    EnsdfItem held;
    if (const Json* input = energy->get("evaluatorInput")) {
        // Splits the held evaluator input into a value and an uncertainty. For example, "  1234.5
        // 12 " gives value "1234.5" and uncertainty "12". A single word gives only a value.
        std::string text = input->str();
        const std::size_t first = text.find_first_not_of(' ');
        text = first == std::string::npos ? std::string() : text.substr(first);
        const std::size_t blank = text.find(' ');
        held.value = text.substr(0, blank);
        if (blank != std::string::npos) {
            std::string rest = text.substr(blank + 1);
            const std::size_t b = rest.find_first_not_of(' ');
            const std::size_t e = rest.find_last_not_of(' ');
            held.uncertainty = b == std::string::npos ? std::string() : rest.substr(b, e - b + 1);
        }
    } else if (const Json* value = energy->get("value")) {
        held.value = value->str();
    }
    // Joins the held reference keys with commas, e.g. ["A","B"] becomes "A,B", so they can be
    // compared with the item's nsrKeys text.
    if (const Json* keys = energy->get("nsrKeys"); keys != nullptr && keys->isArray()) {
        for (const Json& key : keys->items()) {
            if (!held.nsrKeys.empty()) held.nsrKeys += ',';
            held.nsrKeys += key.str();
        }
    }
    // An empty held value never matches, so a missing energy is not taken for the file's value.
    if (held.value.empty() || !sameItem(&held, newItem, Unit::Energy)) return false;
    // The end point is now given by the file, so it must not be recalculated later.
    fixedEndpoints.insert(index);
    return true;
}

// Dispatches one changed field to its handler. The checks run in order, and the first match wins:
// record type first (ID, H, PN, N), then field names shared by all types, then level and gamma
// specifics. Anything left goes to applyQuantityField.
void Updater::applyField(const EnsdfRecord& record, const JsonPath& path, const std::string& name,
                         const EnsdfItem* oldItem, const EnsdfItem* newItem) {
    const std::string& type = record.type;
    const bool endsInIndex = !path.empty() && path.back().isIndex;
    // These bookkeeping sets are updated before the object is resolved, so later passes see the
    // change even if the object is missing.
    if (type == "P" && (name == "QP" || name == "E")) qValueChanged = true;
    if (type == "L" && name == "E" && endsInIndex) changedLevels.insert(path.back().index);
    if (isTransition(type) && name == "E" && endsInIndex) fixedEndpoints.insert(path.back().index);

    Json* object = resolve(doc, path);
    if (object == nullptr) return;

    // Identification fields write to document-level members, not to a quantity.
    if (type == "ID") {
        applyIdentification(*object, path, name, oldItem, newItem);
        return;
    }
    // A history edit is never applied. Only a text that some rendered H record already holds stays
    // silent; any other gives a warning.
    if (type == "H") {
        // A document that keeps what the history entries do not hold renders the same items, the
        // full evaluation first: a history record the rendering gives in another place is no edit.
        if (holdsKept && newItem != nullptr)
            for (const EnsdfRecord& rendered : base.records)
                if (const EnsdfItem* text = rendered.type == "H" ? rendered.item("TEXT") : nullptr;
                    text != nullptr && sameHistoryText(text->value, newItem->value))
                    return;
        warning("history record modified (not applied): " + itemText(newItem));
        return;
    }
    // The drawing option of a PN record is stored separately and is not a normalization quantity.
    if (type == "PN" && name == "OPT") {
        applyDrawingOption(*object, path, oldItem, newItem);
        return;
    }
    if (type == "PN" || type == "N") {
        applyNormalization(record, path, name, oldItem, newItem, type == "PN");
        return;
    }
    // Column 80 is handled as an existence statement for any record type.
    if (name == "Q") {
        applyExistenceFlag(record, *object, path, oldItem, newItem);
        return;
    }
    // These fields have no place in the document, so the change is only reported.
    if (name == "COIN" || name == "MS" || name == "ION" || name == "L" || name == "S") {
        warning(fieldPrefix(record, path, name) + ": field not represented in the JSON (not applied): " +
                itemText(oldItem) + " -> " + itemText(newItem));
        return;
    }
    if (name == "FL") {
        applyFinalLevel(record, path, oldItem, newItem);
        return;
    }
    if (name == "J") {
        applySpinParity(path, oldItem, newItem);
        return;
    }
    if (name == "UN") {
        applyForbiddenness(*object, path, oldItem, newItem);
        return;
    }
    bool fromStable = false;
    // applyLevelTime gets the first chance at a level half-life. The stable handling below runs
    // only when it declines.
    if (type == "L" && name == "T" && applyLevelTime(path, oldItem, newItem)) return;
    if (type == "L" && name == "T") {
        // The value STABLE replaces the half-life quantity with the isStable flag.
        if (newItem != nullptr && isStableText(newItem->value)) {
            applyStable(path, oldItem);
            return;
        }
        // Leaving STABLE clears the flag, written as false if the dialect writes false flags, and
        // tells applyQuantityField to log the change even if the quantity itself comes out
        // identical.
        if (oldItem != nullptr && isStableText(oldItem->value)) {
            fromStable = true;
            if (dialect->writesFalseFlags)
                object->set("isStable", Json::boolean(false));
            else
                object->erase("isStable");
        }
    }
    if (type == "G") {
        if (name == "M") {
            applyMultipolarity(path, oldItem, newItem);
            return;
        }
        if (name == "MR") {
            applyMixing(path, oldItem, newItem);
            return;
        }
        // Names of three or more characters that start with E and end with C are measured
        // conversion coefficients of a gamma, and they are not applied.
        if (name.size() >= 3 && name.front() == 'E' && name.back() == 'C') {
            warning(fieldPrefix(record, path, name) +
                    ": measured conversion coefficient modified (not applied): " + itemText(oldItem) +
                    " -> " + itemText(newItem));
            return;
        }
    }
    // On a level record, fields whose name starts with '%' are branching quantities.
    const bool branch = type == "L" && !name.empty() && name.front() == '%';
    // A branch marked with kUnobservedBranch becomes the dialect's unobserved form rather than a
    // number.
    if (branch && newItem != nullptr && newItem->value == kUnobservedBranch) {
        applyUnobservedBranch(record, path, name, oldItem, newItem);
        return;
    }
    applyQuantityField(record, path, name, oldItem, newItem, branch, fromStable);
}

// DSID sets datasetName. DSREF rebuilds the list of cited references. Any other identification
// field is ignored here without a warning.
void Updater::applyIdentification(Json& object, const JsonPath& path, const std::string& name,
                                  const EnsdfItem* oldItem, const EnsdfItem* newItem) {
    if (name == "DSID" && newItem != nullptr) {
        if (store(object, "datasetName", Json::string(newItem->value)))
            changeLine(child(path, "datasetName"), oldItem, newItem);
    } else if (name == "DSREF") {
        // Only reference keys are kept, as when the document was created.
        Json cited = newItem != nullptr ? citedReferences(newItem->value, warnings) : Json::array();
        const Json* references = doc.get("references");
        const Json* oldCited = references == nullptr ? nullptr : references->get("cited");
        // Returns with no change when the cited list is equal, or when there was none and the edit
        // gives none, so an empty list is never added.
        if (oldCited != nullptr && sameJson(*oldCited, cited)) return;
        if (oldCited == nullptr && cited.size() == 0) return;
        ensureObject(doc, "references").set("cited", std::move(cited));
        modification("$.references.cited: " + itemText(oldItem) + " -> " + itemText(newItem));
    }
}

// Stores the intensity display as a number using atof. A value that is not a number is stored as
// 0. A removed option erases the member.
void Updater::applyDrawingOption(Json& object, const JsonPath& path, const EnsdfItem* oldItem,
                                 const EnsdfItem* newItem) {
    Json& options = ensureObject(object, "drawingOptions");
    bool changed;
    if (newItem == nullptr)
        changed = options.erase("intensityDisplay");
    else
        changed = store(options, "intensityDisplay", Json::number(std::atof(newItem->value.c_str())));
    if (changed)
        modification(pathStr(path) + ".drawingOptions.intensityDisplay: " + itemText(oldItem) + " -> " +
                     itemText(newItem));
}

// Column 80: "?" and "S" state how sure the record is; a blank takes the statement back.
void Updater::applyExistenceFlag(const EnsdfRecord& record, Json& object, const JsonPath& path,
                                 const EnsdfItem* oldItem, const EnsdfItem* newItem) {
    // An absent item counts as a blank column, and a blank erases existence. A flag that
    // existenceForFlag does not know leaves the document untouched.
    const std::string newValue = newItem == nullptr ? std::string() : newItem->value;
    bool changed;
    if (const std::string existence = existenceForFlag(newValue); !existence.empty())
        changed = store(object, "existence", Json::string(existence));
    else if (newValue.empty())
        changed = object.erase("existence");
    else {
        warning(fieldPrefix(record, path, "Q") + ": unknown column-80 flag '" + newValue + "'");
        return;
    }
    if (changed) changeLine(child(path, "existence"), oldItem, newItem);
}

// Writes the spin-parity text and its decoded values. An empty or removed J drops the whole member
// after rescuing its comments.
void Updater::applySpinParity(const JsonPath& path, const EnsdfItem* oldItem, const EnsdfItem* newItem) {
    const JsonPath spPath = child(path, "spinParity");
    Json* object = resolve(doc, path);
    if (object == nullptr) return;
    if (newItem == nullptr || newItem->value.empty()) {
        if (object->get("spinParity") == nullptr) return;
        // The rescue may move the holding object, which is why the object is resolved again right
        // after.
        rescueComments(path, object->get("spinParity"), spPath, "J");
        object = resolve(doc, path);
        if (object == nullptr) return;
        object->erase("spinParity");
        modification(pathStr(spPath) + ": removed (was " + itemText(oldItem) + ")");
        return;
    }
    const std::string& newValue = newItem->value;
    const Json* old = object->get("spinParity");
    // Starts from the old spin-parity object so its other members, such as comments, are kept.
    Json sp = old != nullptr && old->isObject() ? *old : Json::object();
    // The dialect chooses whether the text member is written before or after values. Each branch
    // below sets it once, on the matching side.
    const bool textFirst = dialect->spinTextBeforeValues;
    if (textFirst) sp.set(dialect->spinText, Json::string(newValue));
    Json values;
    if (parseSpinParity(newValue, values, dialect->id)) {
        sp.set("values", std::move(values));
    } else if (dialect->requiresSpinValues && sp.get("values") != nullptr) {
        warning(pathStr(spPath) + ": J '" + newValue +
                "' not decoded, the previous 'values' are kept (required by the " + std::string(dialect->version) +
                " schema)");
    } else {
        sp.erase("values");
        warning(pathStr(spPath) + ": J '" + newValue + "' not decoded, only the string is written");
    }
    if (!textFirst) sp.set(dialect->spinText, Json::string(newValue));
    // The rendering reads "evaluatorInput" first (masters converted from the beta dialect have it).
    if (sp.get("evaluatorInput") != nullptr) sp.set("evaluatorInput", Json::string(newValue));
    if (store(*object, "spinParity", std::move(sp))) changeLine(spPath, oldItem, newItem);
}

// In Text form, the value is stored lower-cased. Otherwise a trailing U sets the unique flag and
// the rest is read with atof: "2U" gives degree 2 and unique true, while "1" gives degree 1 and
// removes unique.
void Updater::applyForbiddenness(Json& object, const JsonPath& path, const EnsdfItem* oldItem,
                                 const EnsdfItem* newItem) {
    const std::string newValue = newItem == nullptr ? std::string() : newItem->value;
    const std::string_view degree = dialect->forbiddenDegree;
    if (dialect->forbiddenness == ForbiddennessForm::Text) {
        bool changed =
            newValue.empty() ? object.erase(degree) : store(object, degree, Json::string(toLower(newValue)));
        if (changed) changeLine(child(path, degree), oldItem, newItem);
        return;
    }
    const std::string_view unique = dialect->forbiddenUnique;
    // The object is copied so that one change line covers both members, and only if either
    // changed.
    const Json before = object;
    if (newValue.empty()) {
        object.erase(degree);
        object.erase(unique);
    } else {
        std::string rest = newValue;
        // newValue is non-empty in this branch, so back() is valid.
        if (rest.back() == 'U') {
            rest.pop_back();
            store(object, unique, Json::boolean(true));
        } else {
            object.erase(unique);
        }
        store(object, degree, Json::number(std::atof(rest.c_str())));
    }
    if (!sameJson(before, object))
        modification(pathStr(path) + "." + std::string(degree) + "/" + std::string(unique) + ": " +
                     itemText(oldItem) + " -> " + itemText(newItem));
}

// A level half-life replaced by STABLE: the half-life goes (its comments are kept), "isStable" comes.
void Updater::applyStable(const JsonPath& path, const EnsdfItem* oldItem) {
    // The half-life's comments are rescued before it is erased, and isStable set to true takes its
    // place.
    Json* object = resolve(doc, path);
    if (object == nullptr) return;
    const Json before = *object;
    rescueComments(path, object->get("halfLife"), child(path, "halfLife"), "T");
    object = resolve(doc, path);
    if (object == nullptr) return;
    object->erase("halfLife");
    store(*object, "isStable", Json::boolean(true));
    if (!sameJson(before, *object)) modification(pathStr(path) + ": " + itemText(oldItem) + " -> STABLE");
}

// Replaces the branch quantity with the dialect's unobserved value, carrying over the comments of
// the old quantity if it had any.
void Updater::applyUnobservedBranch(const EnsdfRecord& record, const JsonPath& path, const std::string& name,
                                    const EnsdfItem* oldItem, const EnsdfItem* newItem) {
    FieldTargetResult t;
    if (!fieldTarget(record, path, name, true, t)) return;
    Json q = unobservedBranch(*dialect);
    if (const Json* old = t.target->get(t.key); old != nullptr && old->isObject())
        if (const Json* comments = old->get("comments"); comments != nullptr && comments->isArray())
            q.set("comments", *comments);
    if (store(*t.target, t.key, std::move(q))) changeLine(child(t.targetPath, t.key), oldItem, newItem);
}

// The common rule: the field's quantity at its location is rebuilt from the new item.
void Updater::applyQuantityField(const EnsdfRecord& record, const JsonPath& path, const std::string& name,
                                 const EnsdfItem* oldItem, const EnsdfItem* newItem, bool branch, bool fromStable) {
    FieldTargetResult t;
    if (!fieldTarget(record, path, name, newItem != nullptr, t)) {
        if (newItem != nullptr)
            warning(fieldPrefix(record, path, name) + ": field not handled (not applied): " + itemText(oldItem) +
                    " -> " + itemText(newItem));
        return;
    }
    // Removing IE while other capture members remain would break the dialect's requirement, so the
    // removal is refused with a warning.
    if (dialect->captureTotalRequired && record.type == "E" && name == "IE" && newItem == nullptr &&
        t.target->size() > 1) {
        warning(fieldPrefix(record, path, name) + ": IE removed but capture fractions remain; the " +
                std::string(dialect->version) + " schema requires " + std::string(dialect->captureIntensity[0]) + "." +
                std::string(dialect->captureIntensity[1]) + " (not applied): " + itemText(oldItem) + " -> (absent)");
        return;
    }
    std::vector<std::pair<std::string, Json>> extras;
    // A new branch quantity that the dialect marks as observed starts with the mark.
    if (branch && dialect->unobserved == UnobservedForm::ObservedFlag)
        extras.emplace_back(std::string(dialect->unobservedFlag), Json::boolean(true));
    RecordCtx ctx{path, name};
    // Only a quantity anchored at the record gets a context, and that context is what lets a
    // removal rescue its comments onto the record.
    const bool anchored = t.loc.anchor == FieldLoc::Anchor::Record;
    const std::size_t before = modifications.size();
    setQuantity(t.targetPath, t.key, newItem, t.loc.unit, t.loc.unitText, oldItem, extras, anchored ? &ctx : nullptr,
                branch && newItem != nullptr);
    // Covers the return from STABLE when the quantity already held the new value and setQuantity
    // logged nothing.
    if (fromStable && modifications.size() == before) changeLine(child(t.targetPath, t.key), oldItem, newItem);
}

// Finds the object holding a field's quantity. The anchor can be the record, the document root, or
// a numbered parent. The location path, except its last step, is walked to that object, and the
// key is the last step.
bool Updater::fieldTarget(const EnsdfRecord& record, const JsonPath& path, std::string_view name,
                          bool create, FieldTargetResult& out) {
    if (!quantityLocation(dialect->id, record.type, name, effectiveMode, out.loc)) return false;
    if (out.loc.path.empty()) return false;
    Json* at = nullptr;
    JsonPath atPath;
    switch (out.loc.anchor) {
    case FieldLoc::Anchor::Record:
        atPath = path;
        break;
    case FieldLoc::Anchor::Document:
        break;
    case FieldLoc::Anchor::Parent: {
        std::size_t k = 0;
        const bool numbered = record.type == "P" || record.type == "N" || record.type == "PN";
        // For P, N and PN records, column 9 selects the parent: '2' gives parentPaths[1]. Any
        // other column-9 value, and every other record type, uses the first parent.
        if (numbered && record.column9 >= '1' && record.column9 <= '9')
            k = static_cast<std::size_t>(record.column9 - '1');
        if (k >= parentPaths.size()) return false;
        atPath = parentPaths[k];
        break;
    }
    }
    at = resolve(doc, atPath);
    if (at == nullptr || !at->isObject()) return false;
    for (std::size_t i = 0; i + 1 < out.loc.path.size(); ++i) {
        const std::string& step = out.loc.path[i];
        Json* next = at->get(step);
        // With create, a missing or non-object step is replaced by an empty object. Without
        // create, the field has no target.
        if (next == nullptr || !next->isObject()) {
            if (!create) return false;
            next = &at->set(step, Json::object());
        }
        at = next;
        atPath = child(std::move(atPath), step);
    }
    out.key = out.loc.path.back();
    // For gamma reduced transition strengths, reducedStrengthKey picks the key. When the multipole
    // key already holds a Weisskopf value, that member is renamed to key+"W" and the rename is
    // recorded.
    if (record.type == "G" && out.loc.path.size() == 2 && out.loc.path.front() == "reducedTransitionStrengths") {
        bool moveWeisskopf = false;
        out.key = reducedStrengthKey(at, out.loc.path.back(), out.loc.unitText, moveWeisskopf);
        if (moveWeisskopf) {
            // The multipole key holds the Weisskopf value of this multipole: it moves aside.
            if (!create) return false;
            for (auto& member : at->members())
                if (member.first == std::string_view(out.key)) member.first.assign(out.key + "W", at->allocator().resource());
            renames.emplace_back(child(atPath, out.key), child(atPath, out.key + "W"));
        }
    }
    out.target = at;
    out.targetPath = std::move(atPath);
    return true;
}

// Rebuilds one quantity from the new item or removes it. Members of an existing quantity object
// that are not rewritten below, such as comments, are kept.
void Updater::setQuantity(const JsonPath& targetPath, const std::string& key, const EnsdfItem* newItem,
                          Unit unit, const std::string& unitText, const EnsdfItem* oldItem,
                          const std::vector<std::pair<std::string, Json>>& extras, const RecordCtx* ctx,
                          bool observedBranch) {
    const JsonPath qPath = child(targetPath, key);
    Json* target = resolve(doc, targetPath);
    if (target == nullptr || !target->isObject()) return;
    if (newItem == nullptr) {
        // Removing a quantity that is not there changes nothing and logs nothing.
        if (target->get(key) == nullptr) return;
        if (ctx != nullptr) {
            rescueComments(ctx->path, target->get(key), qPath, ctx->field);
            target = resolve(doc, targetPath);  // the rescue may have moved the holding object
            if (target == nullptr) return;
        }
        if (target->erase(key)) modification(pathStr(qPath) + ": removed (was " + itemText(oldItem) + ")");
        return;
    }
    const Built b = buildQuantity(*newItem, unit, unitText, dialect->id, warnings, pathStr(qPath));
    const Json* old = target->get(key);
    Json q;
    // extras apply only to a quantity created fresh. An old non-object value is replaced by a bare
    // object without them.
    if (old != nullptr && old->isObject()) {
        q = *old;
    } else {
        q = Json::object();
        if (old == nullptr)
            for (const auto& [name, value] : extras) q.set(name, value);
    }
    // An existing unit stays when the built quantity gives none.
    if (!b.unit.empty()) q.set("unit", Json::string(b.unit));
    q.set("value", builtValue(b));
    q.set("uncertainty", b.uncertainty);
    q.set("evaluatorInput", Json::string(b.evaluatorInput));
    if (b.offset.empty())
        q.erase("offset");
    else
        q.set("offset", Json::string(b.offset));
    // The file gives this value now. Where a value equal to Q + parent level - level would be
    // taken for calculated, a master that marks its end points keeps the mark, as given.
    if (dialect->endpointsFoundByBalance && q.get("isCalculated") != nullptr)
        q.set("isCalculated", Json::boolean(false));
    else
        q.erase("isCalculated");
    // The reference keys always follow the new item, including removal when it has none.
    if (newItem->nsrKeys.empty())
        q.erase("nsrKeys");
    else
        q.set("nsrKeys", keyArray(newItem->nsrKeys));
    // markObserved is applied only for a branch with a new item, as computed by
    // applyQuantityField.
    if (observedBranch) markObserved(q, *dialect);
    // A quantity rebuilt identical to the old one logs nothing.
    if (store(*target, key, std::move(q))) changeLine(qPath, oldItem, newItem);
}

// PN and N records give the same normalization quantity with or without the branching ratio
// included. An edit is applied only when the held quantity's includesBranchingRatio flag matches
// the record's kind.
void Updater::applyNormalization(const EnsdfRecord& record, const JsonPath& path, const std::string& name,
                                 const EnsdfItem* oldItem, const EnsdfItem* newItem, bool isPN) {
    // A normalisation of a table without rows makes the table (the creation keeps one too).
    FieldTargetResult t;
    if (!fieldTarget(record, path, name, newItem != nullptr, t)) {
        if (newItem != nullptr)
            warning(fieldPrefix(record, path, name) + ": field not handled (not applied): " +
                    itemText(oldItem) + " -> " + itemText(newItem));
        return;
    }
    if (const Json* q = t.target->get(t.key)) {
        const Json* flag = q->get("includesBranchingRatio");
        // A missing flag counts as false, i.e. an N value. A PN edit on such a quantity is
        // refused.
        const bool includes = flag != nullptr && flag->asBool(false);
        if (includes != isPN) {
            warning(fieldPrefix(record, path, name) + ": the JSON holds the " + (isPN ? "N" : "PN") +
                    " value of this normalisation (not applied): " + itemText(oldItem) + " -> " +
                    itemText(newItem));
            return;
        }
    }
    std::vector<std::pair<std::string, Json>> extras;
    // The flag is never set on branchingRatio itself. It is written as true for PN, and as false
    // only when the dialect writes false flags.
    if (t.key != "branchingRatio" && (isPN || dialect->writesFalseFlags))
        extras.emplace_back("includesBranchingRatio", Json::boolean(isPN));
    // There is no record context here, so a removed normalization quantity loses its comments.
    setQuantity(t.targetPath, t.key, newItem, Unit::None, std::string(), oldItem, extras, nullptr);
}

// Rebuilds the spectral-shape coefficients when any coefficient name or value differs. The last
// coefficient's reference keys go on the shape object, and earlier coefficients keep their own.
void Updater::applyShape(const EnsdfRecord& baseRecord, const EnsdfRecord& modRecord, const JsonPath& path) {
    const ItemList oldCoeffs = coefficientItems(baseRecord);
    const ItemList newCoeffs = coefficientItems(modRecord);
    bool same = oldCoeffs.size() == newCoeffs.size();
    for (std::size_t i = 0; same && i < oldCoeffs.size(); ++i)
        same = oldCoeffs[i].first == newCoeffs[i].first &&
               sameItem(&oldCoeffs[i].second, &newCoeffs[i].second, Unit::None);
    if (same) return;
    Json* object = resolve(doc, path);
    if (object == nullptr || !object->isObject()) return;
    const JsonPath shapePath = child(path, "spectralShape");
    const std::string coeffPath = pathStr(child(shapePath, "coefficients"));
    // With no coefficients left, only coefficients and nsrKeys are erased. The shape object and
    // any comments stay.
    if (newCoeffs.empty()) {
        Json* shape = object->get("spectralShape");
        if (shape == nullptr || !shape->isObject()) return;
        const bool a = shape->erase("coefficients");
        const bool b = shape->erase("nsrKeys");
        if (a || b) modification(coeffPath + ": " + shapeText(oldCoeffs) + " -> (absent)");
        return;
    }
    const Json* oldShapeValue = object->get("spectralShape");
    Json oldShape = Json::object();
    // A shape held as a string is kept as its first comment, so the text survives the change to an
    // object.
    if (oldShapeValue != nullptr && oldShapeValue->isString()) {
        Json comments = Json::array();
        comments.items().push_back(*oldShapeValue);
        oldShape.set("comments", std::move(comments));
        warning(pathStr(shapePath) + ": string converted to an object to hold the coefficients");
    } else if (oldShapeValue != nullptr && oldShapeValue->isObject()) {
        oldShape = *oldShapeValue;
    }
    const Json* oldCoeffObject = oldShape.get("coefficients");
    Json coefficients = Json::object();
    std::string shapeKeys;
    for (std::size_t i = 0; i < newCoeffs.size(); ++i) {
        const auto& [name, item] = newCoeffs[i];
        const Json* previous = oldCoeffObject == nullptr ? nullptr : oldCoeffObject->get(name);
        // Existing coefficient entries keep their other members. A coefficient absent from the
        // edit is dropped, because the object is rebuilt from newCoeffs.
        Json entry = previous != nullptr && previous->isObject() ? *previous : Json::object();
        const Built b = buildQuantity(item, Unit::None, {}, dialect->id, warnings, coeffPath + "." + name);
        entry.set("value", builtValue(b));
        entry.set("uncertainty", b.uncertainty);
        entry.set("evaluatorInput", Json::string(b.evaluatorInput));
        const bool last = i + 1 == newCoeffs.size();
        // For coefficients C1 with keys K1 and C2 with keys K2, C1's entry gets K1 and K2 go on
        // the shape's nsrKeys.
        if (!item.nsrKeys.empty() && !last)
            entry.set("nsrKeys", keyArray(item.nsrKeys));
        else
            entry.erase("nsrKeys");
        if (last) shapeKeys = item.nsrKeys;
        coefficients.set(name, std::move(entry));
    }
    Json shape = Json::object();
    shape.set("coefficients", std::move(coefficients));
    if (!shapeKeys.empty()) shape.set("nsrKeys", keyArray(shapeKeys));
    // The remaining old members are copied after coefficients and nsrKeys, so those two come first
    // in the new object.
    for (const auto& [key, value] : oldShape.members())
        if (key != "coefficients" && key != "nsrKeys") shape.set(key, value);
    if (store(*object, "spectralShape", std::move(shape)))
        modification(coeffPath + ": " + shapeText(oldCoeffs) + " -> " + shapeText(newCoeffs));
}

}  // namespace ensdf
