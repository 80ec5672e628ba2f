#pragma once
// The working state of one creation and the steps that fill it, record by record.

#include <array>
#include <cstddef>
#include <initializer_list>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "create/Create.h"
#include "ensdf/EnsdfTypes.h"
#include "json/Json.h"
#include "schema/DialectDescription.h"
#include "schema/Quantity.h"

namespace ensdf {

// Tree helpers of the builder.
// Puts the named members first, in this order, the others after them as they were; a repeated
// key keeps its first member only.
void reorder(Json& object, std::initializer_list<std::string_view> names);
void reorder(Json& object, std::span<const std::string_view> names);
// The member order of a gamma row (its conversion coefficients and shells included) and of a
// beta row (its capture shells included).
void orderGammaRow(Json& gamma);
void orderBetaRow(Json& beta);
// set() and then reorder(), for one new member of an object whose members are in that order.
Json& setInOrder(Json& object, std::string_view key, Json&& value, std::span<const std::string_view> names);
// Walks the path creating objects on the way and sets the last member.
void putPath(Json& object, const std::vector<std::string>& path, Json&& value);
// The array member of that name, replacing any other value by an empty array.
Json& arrayMember(Json& object, std::string_view name);
// Stable sort of the rows by energy value; the flags follow. Returns old index -> new index.
std::vector<std::size_t> sortBy(Json::Items& rows, std::vector<std::string>& flags);
// The same with the rows' energies already taken (sortEnergy of each row, in row order).
std::vector<std::size_t> sortBy(Json::Items& rows, std::vector<std::string>& flags,
                                const std::vector<double>& keys);
// A row's numeric energy value, if it has one.
std::optional<double> energyValue(const Json& row);
// A row's energy value for sorting: energyValue, or kNoEnergy, which sorts after every energy.
inline constexpr double kNoEnergy = 1e300;
double sortEnergy(const Json& row);
// "$." + table path + "[" + row + "]".
std::string where(std::string_view tablePath, std::size_t row);
// The label of a field in warnings, "<row> [<type> <name>]", written into a buffer that the
// fields of a record share, so that a label costs no allocation of its own.
const std::string& fieldLabel(std::string& buffer, std::string_view rowLabel, std::string_view type,
                              std::string_view name);
// Top-level comma-separated names as [{"name": ...}, ...].
Json authors(std::string_view text);
// Orders the members of a shell map as total, K, L, M, ... then the others.
void canonicalShells(Json& object);
// Given end points that equal Q + parent level - level are marked given ("isCalculated": false),
// so the export does not take them for calculated ones (Endpoints.cpp).
void markGivenEndpoints(Json& document);

struct PendingFinalLevel {
    std::size_t gamma = 0;
    std::size_t initial = 0;
    std::string fl;
    std::optional<double> energy;  // the gamma's energy value, taken while its row is at hand
};

// Where a record of the data set went in the document; None for a record the document does
// not hold, which is kept as its card images instead.
struct RecordPlace {
    enum class Kind {
        None, Header, FullEvaluation, Update, Parent, Normalization, Production, Level, Gamma, Beta, Alpha
    };
    Kind kind = Kind::None;
    std::size_t index = 0;  // row or history update
};

class Builder {
public:
    Builder(const CreateOptions& options, CreateReport& report);

    // Header, parent and normalisation records.
    void identification(const EnsdfRecord& record);
    void history(const EnsdfRecord& record);
    // Picks the P and N records the document holds; called before the record walk.
    void chooseParent(const std::vector<EnsdfRecord>& records);
    // Room for the rows of each table, counted once before the record walk: the row lists live
    // in the document's arena, which would keep every outgrown block until the end.
    void reserveRows(const std::vector<EnsdfRecord>& records);
    void parentRecord(const EnsdfRecord& record);
    void normalization(const EnsdfRecord& record);
    void pnRecord(const EnsdfRecord& record);

    // Level scheme records.
    void level(const EnsdfRecord& record);
    void gamma(const EnsdfRecord& record);
    void beta(const EnsdfRecord& record);
    void alpha(const EnsdfRecord& record);

    // Links and order of the rows once every record is read.
    void resolveFinalLevels();
    void sortTables();

    // Comments.
    void attachComments(const EnsdfRecord& record, Json& target, std::string_view recordType,
                        const std::string& label);
    // The object that takes a comment on one field of a record (schema commentPlace), made where
    // the place says so; nullptr when there is none.
    Json* commentTarget(Json& record, std::string_view recordType, std::string_view field);
    void normalizationComment(const EnsdfComment& comment);
    void generalComment(const EnsdfComment& comment);
    void tableComment(const EnsdfComment& comment);

    Json assemble();

    void warn(WarningKind kind, std::string text) { report_.warnings.push_back({kind, std::move(text)}); }

    // The quantity object of one item.
    Json quantity(const EnsdfItem& item, Unit unit, const std::string& unitText, const std::string& context);

    const std::vector<EnsdfComment>& pendingNormalizationComments() const { return pendingNormalizationComments_; }

    // Records the document does not hold (Verbatim.cpp). The progress before a record and the
    // builder's state after it tell where the record went.
    struct Progress {
        std::size_t levels = 0, gammas = 0, betas = 0, alphas = 0, updates = 0, pnValues = 0;
        bool parent = false, normalization = false;
    };
    Progress progress() const;
    RecordPlace placeOf(const EnsdfRecord& record, const Progress& before) const;
    // Once every record is read: keeps each record the document does not hold, as its cards,
    // in the object of the last held record before it. Returns the card indexes of the
    // comments kept with them, which are not to be converted as well.
    std::set<std::size_t> keepUnheldRecords(const EnsdfDataset& dataset, const std::vector<std::string>& lines,
                                            std::vector<RecordPlace> places);
    // Once the table comments are read: the flags of each row that no table comment names are
    // kept with the row's kept fields (Extensions.cpp).
    void keepUnnamedFlags();

private:
    void nuclide(std::string_view nucid, Json& target);
    Json spinParity(const EnsdfItem& item, const std::string& label);
    void existence(const EnsdfRecord& record, Json& row);
    // The field rule shared by all row records; false when the field has no place.
    bool commonField(std::string_view recordType, const std::string& name, const EnsdfItem& item, Json& row,
                     const std::string& fieldLabel);
    void notRepresented(const std::string& fieldLabel, const EnsdfItem& item, bool withUncertainty);
    // Keeps a field the schema has no place for in the keptFields member of the row (Extensions.cpp).
    void keepField(Json& row, std::string_view name, const EnsdfItem& item);
    // The object of a kept field, made without value when the row has none.
    Json& keptFieldSlot(Json& row, std::string_view name);
    // Keeps the history record's items the entry does not hold as given: a type other than FUL
    // or UPD, CUT of an update, DAT and COM of a full evaluation, dates not understood, other
    // keys, and a NUCID other than the data set's (Extensions.cpp).
    void keepHistoryFields(Json& entry, const EnsdfRecord& record, bool full);
    // The items the record gives again for a field it has (Repeated.cpp).
    void keepRepeatedFields(const EnsdfRecord& record, Json& row, const std::string& rowLabel);
    void calculateEndpoint(Json& row, const std::string& rowLabel);
    void appendText(Json& target, const EnsdfComment& comment, const std::string& label);
    // A comment addressed to the parent object.
    void parentComment(const EnsdfComment& comment, const std::string& label);
    std::string commentText(const EnsdfComment& comment, const std::string& label);
    // Whether the rendering writes a normalization card, a production-normalization card.
    bool normalizationCardDue() const;
    bool productionCardDue() const;
    Json& verbatimOwner(const RecordPlace& place);
    // The value of a normalization field by its key (NR, NT, NB, NP, BR); nullptr for another.
    Json* normalizationValue(std::string_view key);
    // The normalizations a table holds, by member name, in the order of the dialect's places.
    std::vector<std::pair<std::string, Json*>> tableNormalizations(std::string_view table);
    void markGeneralTextApart(Json& comment, const Json* generalComments);
    void buildTable(Json& document, const std::string& tableName, const std::string& rowsName,
                    Json::Items& rows, const std::vector<std::pair<std::string, Json*>>& extras);

    CreateOptions options_;
    CreateReport& report_;

    // The document and its arena come first: every value below is built in that arena, so that
    // putting it into the document moves it, and the arena outlives them all.
    Json document_ = Json::document();
    Json::allocator_type alloc_ = document_.allocator();

    std::string decayMode_;
    std::string betaLetter_ = "B";
    Json header_{alloc_}, parent_{alloc_}, references_{alloc_}, fullEvaluation_{alloc_}, drawingOptions_{alloc_};
    Json updates_ = Json::array(alloc_);
    Json comments_ = Json::array(alloc_);
    Json particleComments_ = Json::array(alloc_);
    Json tables_ = Json::array(alloc_);
    // The normalization values, one per place of the created dialect's description (NR, NT, NB,
    // NP, BR): where each is written comes from there.
    std::array<Json, 5> normalizations_{Json(alloc_), Json(alloc_), Json(alloc_), Json(alloc_), Json(alloc_)};
    bool hasParent_ = false;
    bool hasNormalization_ = false;
    char parentColumn9_ = ' ';
    static constexpr std::size_t kNoCard = static_cast<std::size_t>(-1);
    std::size_t chosenParentCard_ = kNoCard;
    std::size_t chosenNormalizationCard_ = kNoCard;
    std::vector<EnsdfComment> pendingNormalizationComments_;
    // Rows and comments in the arena too: a plain move out of it would copy them to the heap.
    Json::Items levels_{alloc_}, gammas_{alloc_}, betas_{alloc_}, alphas_{alloc_};
    std::vector<std::string> levelFlags_, gammaFlags_, betaFlags_, alphaFlags_;
    std::vector<double> gammaEnergies_;  // sortEnergy of each gamma row, taken while it is built
    std::map<std::string, Json::Items> tableComments_;
    std::map<std::string, std::string> namedFlags_;
    std::string datasetNucid_;  // columns 1-5 of the identification record  // table name -> the flag characters its comments name
    std::vector<PendingFinalLevel> pendingFinalLevels_;
    long currentLevel_ = -1;
    std::size_t pnValuesTaken_ = 0;
    Json headerVerbatim_ = Json::object(alloc_);  // holds the records kept after the identification record
};

}  // namespace ensdf
