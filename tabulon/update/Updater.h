#pragma once
// Internal state and operations of one update run (see Update.h for the entry point).

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ensdf/EnsdfTypes.h"
#include "generate/Generate.h"
#include "json/Json.h"
#include "schema/Schema.h"
#include "update/Update.h"

namespace ensdf {

// One step of a path into a document: a member key or an array index.
struct PathElem {
    bool isIndex = false;
    std::string key;
    std::size_t index = 0;

    bool operator==(const PathElem&) const = default;
};
using JsonPath = std::vector<PathElem>;

// "$" followed by ".key" or "[index]" per step.
std::string pathStr(const JsonPath& path);
// The value at path, or nullptr when a step does not exist.
Json* resolve(Json& doc, const JsonPath& path);
JsonPath child(JsonPath path, std::string_view key);
JsonPath childIndex(JsonPath path, std::size_t index);
// At most 100 bytes, "..." appended when cut.
std::string shorten(std::string_view text);
// Member key (object) or array element, stored; replaces a value of another kind.
Json& ensureArray(Json& object, std::string_view key);
Json& ensureObject(Json& object, std::string_view key);
// Structural equality: kinds, member order and keys, number texts, strings.
bool sameJson(const Json& a, const Json& b);

// The paths of chosen values of a document (the values cards were rendered from), found by one
// walk. Addresses are looked up in an open-addressing table behind a bit filter small enough to
// stay in cache, so most values of the walk cost one bit test; paths are kept as compact steps
// (interned keys, indexes).
class ValuePaths {
public:
    // Asks for the path of a value; null is ignored. All asks come before collect().
    // holdsOthers false is a guess that no other value asked for lies below this one, so that
    // the walk can pass over its contents (most of a large document); a wrong guess costs a
    // second, whole walk, never a path.
    void want(const Json* value, bool holdsOthers = true);
    // Makes room for at least `count` values asked for, so that asking never rebuilds the table.
    void reserve(std::size_t count);
    // Walks the document and records the path of every value asked for. The walk uses the
    // writable accessors only to avoid setting read marks; it changes nothing.
    void collect(Json& root);
    // Whether the last collect() needed the whole walk after the walk that trusts the guesses.
    bool walkedTwice() const { return walkedTwice_; }
    // The recorded path of a value; false when it was not asked for or not met.
    bool find(const Json* value, JsonPath& path) const;

private:
    struct Entry {
        std::uint32_t first = 0;  // steps [first, first + count) of steps_
        std::uint32_t count = 0;
        bool met = false;
        bool leaf = false;  // guessed to hold no other value asked for
    };
    struct Step {
        const Json::Text* key = nullptr;  // null: an index step
        std::size_t index = 0;
        std::uint32_t id = kNoId;  // of key, once recorded
    };
    static constexpr std::uint32_t kNoId = 0xffffffffu;
    std::size_t slotOf(const Json* value) const;
    std::size_t filterBitOf(const Json* value) const;  // the value's bit in filter_
    std::size_t lookup(const Json* value) const;  // slot of the value, or npos
    void grow(std::size_t size);
    void record(std::size_t slot, std::vector<Step>& stack);
    void walk(Json& value, std::vector<Step>& stack, bool trustLeaves);
    std::uint32_t keyId(std::string_view key);
    void forgetMet();

    std::vector<const Json*> keys_;  // open addressing, null for a free slot
    std::vector<Entry> entries_;     // beside keys_
    std::vector<std::uint64_t> filter_;  // one bit per hash value of a wanted address
    std::size_t used_ = 0;
    std::size_t met_ = 0;  // entries met by the walk
    bool walkedTwice_ = false;
    unsigned shift_ = 64;
    std::vector<std::uint32_t> steps_;  // kKeyStep | key id, or an index
    std::vector<std::string> keyNames_;
    std::unordered_map<std::string, std::uint32_t> keyIds_;
};

// True for the path of a record kept as card images (an element of a verbatimRecords array).
bool isVerbatimPath(const JsonPath& path);
// True when the header or a row of the document keeps fields as text (keptFields): then a field
// without a place that an edit adds is kept as well.
bool holdsKeptFields(const Json& doc);
// The flag letters the table comments of a data set about a record type name, as "E(A)".
std::string namedFlagLetters(const EnsdfDataset& dataset, char recordType);
// Two texts of a history record giving the same items, whatever their order and blanks and the
// way their dates are written.
bool sameHistoryText(std::string_view a, std::string_view b);

// The pairs (index in a, index in b) of the longest common subsequence of two key sequences,
// walked from the start: equal keys pair; otherwise a key of b is skipped only when that keeps a
// strictly longer subsequence than skipping the key of a.
std::vector<std::pair<std::size_t, std::size_t>> lcsPairs(const std::vector<std::string>& keysA,
                                                          const std::vector<std::string>& keysB);

// Comment keys and table helpers.
std::string commentKey(const EnsdfComment& comment);
std::string looseCommentKey(const EnsdfComment& comment);
Json tableLines(const EnsdfComment& comment);
std::string rowList(const Json* value);
std::string rowSummary(const Json& object);
using ItemList = std::vector<std::pair<std::string, EnsdfItem>>;
std::string shapeText(const ItemList& items);

// The record a removed quantity belongs to, so that its comments can be kept.
struct RecordCtx {
    JsonPath path;
    std::string field;
};

// A comment removal waiting for the end of the comment pass.
struct PendingRemoval {
    JsonPath path;
    bool hasMerged = false;
    JsonPath mergedPath;
    std::size_t line = 0;  // index of its modification line
};

// A comment appended to a comments array during the comment pass.
struct AddedComment {
    JsonPath arrayPath;
    std::size_t index = 0;
    std::size_t line = 0;
    bool cancelled = false;
    std::string note;  // a warning that stands only when the addition does (not a move)
};

// Which comments of the base and edited records the comment pass has paired so far, and the
// general copies of table comments found unchanged.
struct CommentPairing {
    std::vector<bool> base;
    std::vector<bool> modified;
    std::set<const Json*> keptCopies;
};

// Where the quantity of a field lives: the holding object, its path and the member key.
struct FieldTargetResult {
    Json* target = nullptr;
    JsonPath targetPath;
    std::string key;
    FieldLoc loc;
};

// The pairing of the records of two data sets: for each record the index of its partner, or -1.
struct Alignment {
    std::vector<std::ptrdiff_t> baseMatch;
    std::vector<std::ptrdiff_t> modifiedMatch;
    std::vector<std::string> warnings;  // the added and removed records
    std::size_t recordsAddedOrRemoved = 0;
};

class Updater {
public:
    Updater(Json& document, const UpdateOptions& options);

    UpdateReport run(const std::vector<std::string>& cards);

    // --- single steps, open to the tests
    // Aligns the records of two data sets, as run does before it applies anything.
    Alignment alignRecords(EnsdfDataset baseSet, EnsdfDataset modifiedSet);
    // A path of the base document as it reads after the renames made so far.
    JsonPath remap(JsonPath path) const;
    // A value moved from one path to another (a renamed key or a comment moved to another array).
    void recordRename(JsonPath from, JsonPath to);
    // Removes, at the end of the run, the value at path (an object only loses its comments).
    void scheduleDeletion(JsonPath path);
    void performDeletions();

private:
    // Alignment.
    std::string recordKey(const EnsdfRecord& record) const;
    void align();
    void refuseUnrelatedFile() const;  // throws UpdateRefused when most base records are unmatched

    // Paths.
    void collectPaths();  // of the values cards came from and of the parents
    bool originPath(std::size_t cardIndex, JsonPath& path) const;
    bool pathOf(const Json* value, JsonPath& path) const;

    // Record and field changes.
    void applyRecord(const EnsdfRecord& base, const EnsdfRecord& modified, const JsonPath& path);
    void applyField(const EnsdfRecord& record, const JsonPath& path, const std::string& name,
                    const EnsdfItem* oldItem, const EnsdfItem* newItem);
    void applyIdentification(Json& object, const JsonPath& path, const std::string& name, const EnsdfItem* oldItem,
                             const EnsdfItem* newItem);
    void applyDrawingOption(Json& object, const JsonPath& path, const EnsdfItem* oldItem, const EnsdfItem* newItem);
    void applyExistenceFlag(const EnsdfRecord& record, Json& object, const JsonPath& path, const EnsdfItem* oldItem,
                            const EnsdfItem* newItem);
    void applySpinParity(const JsonPath& path, const EnsdfItem* oldItem, const EnsdfItem* newItem);
    void applyForbiddenness(Json& object, const JsonPath& path, const EnsdfItem* oldItem, const EnsdfItem* newItem);
    void applyStable(const JsonPath& path, const EnsdfItem* oldItem);
    // A level T that is or becomes a width; false when neither text is one.
    bool applyLevelTime(const JsonPath& path, const EnsdfItem* oldItem, const EnsdfItem* newItem);
    void applyUnobservedBranch(const EnsdfRecord& record, const JsonPath& path, const std::string& name,
                               const EnsdfItem* oldItem, const EnsdfItem* newItem);
    void applyQuantityField(const EnsdfRecord& record, const JsonPath& path, const std::string& name,
                            const EnsdfItem* oldItem, const EnsdfItem* newItem, bool branch, bool fromStable);
    bool sameAsCalculatedEndpoint(const JsonPath& path, const EnsdfItem* newItem);
    std::string fieldPrefix(const EnsdfRecord& record, const JsonPath& path,
                            std::string_view name) const;
    void changeLine(const JsonPath& path, const EnsdfItem* oldItem, const EnsdfItem* newItem);
    bool fieldTarget(const EnsdfRecord& record, const JsonPath& path, std::string_view name,
                     bool create, FieldTargetResult& out);
    void setQuantity(const JsonPath& targetPath, const std::string& key, const EnsdfItem* newItem,
                     Unit unit, const std::string& unitText, const EnsdfItem* oldItem,
                     const std::vector<std::pair<std::string, Json>>& extras, const RecordCtx* ctx,
                     bool observedBranch = false);
    void applyNormalization(const EnsdfRecord& record, const JsonPath& path, const std::string& name,
                            const EnsdfItem* oldItem, const EnsdfItem* newItem, bool isPN);
    void applyMultipolarity(const JsonPath& path, const EnsdfItem* oldItem, const EnsdfItem* newItem);
    void applyMixing(const JsonPath& path, const EnsdfItem* oldItem, const EnsdfItem* newItem);
    Json* mixingObject(Json& gamma, bool create, std::string& mixingKey, std::string& mpKey);
    void applyShape(const EnsdfRecord& base, const EnsdfRecord& modified, const JsonPath& path);
    // A gamma's FL (FinalLevel.cpp).
    void applyFinalLevel(const EnsdfRecord& record, const JsonPath& path, const EnsdfItem* oldItem,
                         const EnsdfItem* newItem);
    // The items given again for a field the record has (Repeated.cpp).
    void applyRepeated(const EnsdfRecord& base, const EnsdfRecord& modified, const JsonPath& path);
    void recomputeEndpoints();
    void markRecomputableEndpoints();
    // Fields and flags kept as text (KeptFields.cpp).
    bool keptFieldApplies(const std::string& recordType, const JsonPath& path, std::string_view name);
    void applyKeptField(const JsonPath& path, std::string_view name, const EnsdfItem* oldItem,
                        const EnsdfItem* newItem);
    void applyKeptFlags(const EnsdfRecord& baseRecord, const EnsdfRecord& modRecord, const JsonPath& path);
    // A record kept as card images: the edited cards replace the stored ones as text.
    void applyVerbatim(const JsonPath& path, const std::vector<std::string>& cards);

    // Comment changes.
    void applyComments(const std::vector<EnsdfComment>& baseComments,
                       const std::vector<EnsdfComment>& modifiedComments, const EnsdfRecord* record,
                       const JsonPath* recordPath,
                       const std::vector<const EnsdfComment*>* orphans = nullptr);
    void pairIdenticalComments(const std::vector<EnsdfComment>& baseComments,
                               const std::vector<EnsdfComment>& modComments, CommentPairing& pairing);
    void pairCommentsHeldAsJsonText(const std::vector<EnsdfComment>& baseComments,
                                    const std::vector<EnsdfComment>& modComments, bool ofDataset,
                                    CommentPairing& pairing);
    void pairCommentsKeptAsGeneral(const std::vector<EnsdfComment>& baseComments,
                                   const std::vector<const EnsdfComment*>& orphans, CommentPairing& pairing);
    void pairGeneralCopiesOfTableComments(const std::vector<EnsdfComment>& baseComments,
                                          const std::vector<EnsdfComment>& modComments, CommentPairing& pairing);
    void pairEditedComments(const std::vector<EnsdfComment>& baseComments,
                            const std::vector<EnsdfComment>& modComments, bool ofRecord, CommentPairing& pairing);
    void rewriteTableComment(const EnsdfComment& comment, const CardOrigin& origin, const JsonPath& path, Json& value,
                             const CommentPairing& pairing);
    void rewriteComment(const EnsdfComment& comment, bool ofRecord, Json& value);
    static bool heldAsNormalizationComment(const JsonPath& path);
    bool keepsNormalizationComments(const JsonPath& parentPath);
    void addNormalizationComment(const EnsdfComment& comment, const JsonPath& parentPath, std::string note);
    Json normalizationCommentValue(const EnsdfComment& comment, bool table);
    void settleBaseComments(const std::vector<EnsdfComment>& baseComments,
                            const std::vector<EnsdfComment>& modComments, const CommentPairing& pairing);
    void addUnpairedComments(const std::vector<EnsdfComment>& modComments, const EnsdfRecord* record,
                             const JsonPath* recordPath, const CommentPairing& pairing);
    std::vector<std::string> jsonTextCandidates(const EnsdfComment& comment);
    bool holdsJsonText(const EnsdfComment& baseComment, const EnsdfComment& comment,
                       const std::vector<std::string>& texts, bool anyFields = false);
    void addRecordComment(const EnsdfComment& comment, const EnsdfRecord& record, const JsonPath& recordPath);
    void addDatasetComment(const EnsdfComment& comment);
    void tableColumnsRows(const EnsdfComment& comment, Json& object);
    void rescueComments(const JsonPath& targetPath, const Json* source, const JsonPath& sourcePath,
                        std::string_view field);

    // Driver steps.
    void readerWarnings(const std::vector<std::string>& rendered, const std::vector<std::string>& cards);
    void pairMovedNormalizationComments();
    void settleRemovedComments();
    void updateTableRows();
    // Appends text to the "comments" array of the object at objectPath and records
    // the modification line; false when there is no object there.
    bool addComment(const JsonPath& objectPath, std::string text, const std::string& line);
    void dropEmptyShapes();
    // Betas whose "spectralShape" is an object without members.
    std::set<std::size_t> emptyShapes();
    void addHistory();

    // Report lines.
    void modification(std::string line) { modifications.push_back(std::move(line)); }
    void warning(std::string line) { warnings.push_back(std::move(line)); }
    std::string commentText(const EnsdfComment& comment, std::string_view label);

    Json& doc;
    std::string historyAuthor, historyComment, historyDate;
    bool ensdfRounding = false;
    bool refuseUnrelated = false;
    const DialectDescription* dialect = &describe(kCreatedDialect);
    std::vector<std::string> modifications;
    std::vector<std::string> warnings;
    std::size_t recordsAddedOrRemoved = 0;
    ValuePaths paths;
    std::vector<JsonPath> parentPaths;
    std::vector<CardOrigin> origins;
    std::vector<bool> calculatedEndpointFlags;
    // Betas whose end point equals the calculated value but escaped calculatedEndpoints
    // (a value rounded to tens or more): rendered, yet absent from the data set.
    std::vector<bool> roundedEndpoints;
    EnsdfDataset base;
    EnsdfDataset modified;
    std::vector<std::ptrdiff_t> baseMatch;
    std::vector<std::ptrdiff_t> modifiedMatch;
    std::string decayMode;
    std::string effectiveMode;
    bool qValueChanged = false;
    std::set<std::size_t> changedLevels;
    std::set<std::size_t> fixedEndpoints;
    std::vector<JsonPath> deletions;
    std::vector<std::pair<JsonPath, EnsdfComment>> pendingTables;
    std::vector<std::pair<JsonPath, JsonPath>> renames;
    std::vector<PendingRemoval> pendingRemovals;
    std::vector<AddedComment> addedComments;
    std::set<std::size_t> cancelledLines;
    // First cards of comments paired by pairMovedNormalizationComments (base and modified cards).
    std::set<std::size_t> movedBaseComments, movedModComments;
    std::set<std::size_t> emptyShapesBefore;
    bool holdsKept = false;  // the document keeps fields as text
    std::map<char, std::string> namedBaseFlags, namedModFlags;  // by record type, found when first needed
};

}  // namespace ensdf
