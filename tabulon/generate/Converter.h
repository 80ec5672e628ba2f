#pragma once
// The state of one rendering of a JSON document as ENSDF cards, and the
// operations the record, field and comment writers share. Private to the
// generation module; its tests drive single steps through the public functions.

#include <array>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ensdf/CardWriter.h"
#include "ensdf/EnsdfTypes.h"
#include "generate/Generate.h"
#include "json/Json.h"
#include "schema/Dialect.h"
#include "schema/DialectDescription.h"
#include "schema/Rules.h"

namespace ensdf {

// One rendered quantity: value text and uncertainty text as ENSDF writes them.
struct Field {
    bool present = false;
    std::string value;
    std::string uncertainty;  // digits, +a-b, LT LE GT GE AP CA SY, or empty
    std::string nsrKeys;
    // Written as a continuation item even where the field has columns (a limit with more text).
    bool itemOnly = false;
    // The card gave the uncertainty with its value columns blank: written so again.
    bool blankValue = false;
};

// (ENSDF field or item name, JSON quantity object) whose comments follow the record.
using QuantityObjects = std::vector<std::pair<std::string, const Json*>>;

// Number texts of the ENSDF way: value with its uncertainty in units of the last digit.
std::pair<std::string, std::string> ensdfValueUnc(double value, double uncertainty);
std::string shortNumber(double x);
// Continuation item of a field: RI=12.5 3, T<1.2 NS, BR AP 0.5, E=100.0 2 (1999XY01).
std::string contItem(std::string_view name, const Field& field);
// The string elements of an array joined with ","; empty for anything else.
std::string joinKeys(const Json* keys);
// "Document: " removed from the text gives 'd', anything else 'c'.
char commentType(std::string& text);
// Day-Mon-year form of a YYYY-MM-DD date; any other text unchanged.
std::string ensdfDate(const std::string& text);
// Cards of an experimental spectral-shape comment.
std::vector<std::string> shapeCommentCards(std::string_view nucid, char marker, char recordType,
                                           std::string_view text);

class Converter {
public:
    struct TableComment {
        std::string labels;
        std::string text;
        const Json* source = nullptr;
    };
    // The records an object keeps as card images, after the cards of the object's own record.
    // A parent's are written in three places: its further parent records after its own card,
    // its further normalization records after its normalization card, the others after the
    // production-normalization card.
    enum class KeptRecords { All, Parents, Normalizations, Others };

    Converter(const Json& document, const JsonToEnsdfOptions& options);

    // The whole rendering in data set order.
    void run();
    // The cards, their origins, the dialect and the warnings of the rendering (after run).
    JsonToEnsdfResult takeResult();

    // --- member access that tolerates missing or wrong-kind values
    static std::string str(const Json* object, std::string_view name);
    static bool flag(const Json* object, std::string_view name);
    static const Json* member(const Json* object, std::string_view name);
    // Indexes of a member that holds one integer or an array of them; -1 for unreadable ones.
    static std::vector<long long> indexList(const Json* value);

    // --- single steps, open to the tests
    Field quantity(const Json* q, bool withUnit);
    std::string spin(const Json* spinParity);
    void existence(Card& card, const Json* record);
    static FieldColumns column(std::string_view recordType, std::string_view field);
    // Puts text into the value columns the layout gives the field; false when it does not fit.
    static bool putText(Card& card, std::string_view recordType, std::string_view field, std::string_view text);
    void putField(Card& card, const FieldColumns& columns, const Field& field,
                  std::vector<std::string>& items);
    bool parseLabels(const std::string& text, char recordType, std::string& labels,
                     std::string& rest) const;
    const std::vector<std::string>& reportedWarnings() const { return warnings; }

private:
    // --- member access
    const Json* tableArray(std::string_view table, std::string_view array) const;
    double levelEnergy(long long index) const;
    // Distance from e to the nearest level energy other than that of level `except`
    // (1e30 when there is none); the sorted energies are read once per rendering.
    double nearestOtherLevel(double e, long long except);
    void warn(std::string text) { warnings.push_back(std::move(text)); }

    // --- identification, history, parents (driver)
    void writeIdentification(const Json& header);
    static std::vector<std::string> nameContinuation(std::string& name, const Json* kept);
    void writeHistory(const Json& header);
    void writeHRecord(const std::vector<std::string>& items, const std::string& recordNucid);
    // The items of a history record with those its entry keeps (KeptFieldCards.cpp).
    std::vector<std::string> withKeptHistoryFields(std::vector<std::string> items, const Json& entry);
    std::string keptHistoryNucid(const Json& entry);
    void writeGeneralComments();
    void writeTables();
    void writeParents(const Json& header);
    // Values held for the PN card (NRBR, NTBR, NBBR, NPBR) while the N cards are written.
    struct ProductionNormalization {
        std::array<Field, 4> held{};
        bool due = false;
    };
    void writeParent(const Json& parent, char number);
    void writeNormalization(const Json* parent, char number, const Json* origin, ProductionNormalization& pn);
    void writeProductionNormalization(const Json& header, const ProductionNormalization& pn);
    const Json* heldNormalizations(const Json* parent) const;
    const Json* normalizationOfOtherKind(const Json* held) const;
    bool isParentNormalizationMember(std::string_view key) const;
    void markTransitionUse();
    void checkOtherTables();
    void writeVerbatim(const Json* owner, KeptRecords which = KeptRecords::All);
    void moveKeptRecordsPast(std::size_t begin);

    // --- fields and quantities
    const Json* mainField(Card& card, const Json* record, std::string_view recordType,
                          std::string_view field, const Json* owner, std::vector<std::string>& items,
                          QuantityObjects& quantities);
    std::string toEnsdfText(std::string_view text);
    void emitRecord(const std::string& mainCard, const Json* record, char recordType,
                    const std::vector<std::string>& items, char contChar, const CardList& extra,
                    const CardList& flagCards, const QuantityObjects& quantities,
                    const CardList& recordComments);

    // --- record writers
    void writeLevel(const Json& level, long long index);
    void writeGamma(long long index, long long levelIndex);
    const Json* putMultipolarity(Card& card, const Json& gamma, std::vector<std::string>& items,
                                 std::vector<const Json*>& multipolarityComments);
    void conversionItems(const Json* coefficients, std::vector<std::string>& items, QuantityObjects& quantities);
    void strengthItems(const Json* strengths, std::vector<std::string>& items, QuantityObjects& quantities);
    std::vector<std::string> measuredConversionItems(const Json* measurements);
    CardList finalLevelCard(const Json& gamma, const Json* energy, long long levelIndex);
    // The items a row keeps in repeatedFields, on cards of their own after the record's other
    // continuation cards, so that they are read again after the fields' first values.
    CardList repeatedFieldCards(const Json* row, char recordType);
    void writeBeta(long long index);
    void skipCalculatedEndpoint(const Json& beta, const std::string& typeText, QuantityObjects& quantities);
    std::string forbiddennessText(const Json& beta);
    void captureFractionItems(const Json* fractions, std::vector<std::string>& items, QuantityObjects& quantities);
    void writeShape(const Json& shape, char type, CardList& shapeCards, CardList& shapeComments);
    void writeShapeFactors(const Json& shape, char type, CardList& shapeCards, CardList& shapeComments);
    void writeAlpha(long long index);

    // --- fields and flags kept as text (KeptFieldCards.cpp)
    void putKeptFields(Card& card, const Json& row, std::string_view recordType, std::vector<std::string>& items,
                       QuantityObjects& quantities);
    // The flag letters of a row followed by those it keeps that are not among them.
    std::string withKeptFlags(const std::string& letters, const Json& row);

    // --- comments and flags
    void prepareFlags();
    void applyFlags(Card& card, const std::string& letters, char recordType, CardList& cards);
    // The comments of the N record that no normalization value takes: texts, and tables as
    // objects of their text and lines.
    void writeNormalizationComments(const Json* comments);
    void writeComments(std::string_view nucidText, char recordType, std::string_view labels,
                       const Json* comments, bool parse, CardList* cards);
    void writeOneComment(std::string_view nucidText, char recordType, std::string labels, bool indent,
                         std::string text, bool parse, CardList* cards, const CardOrigin& origin);
    void quantityComments(std::string_view nucidText, char recordType, std::string_view label,
                          const Json* q, CardList& cards);
    void writeTableComments();
    void writeParticleComments(std::size_t afterIdentification);
    void particleCommentCards(CardList& list, std::string& recordTypes);
    std::vector<std::string> tableCards(char recordType, const Json& lines);
    // Marker, label check and cards of one comment, shared by the comment writers.
    std::vector<std::string> commentCardsFor(std::string_view nucidText, char recordType,
                                             std::string labels, bool indent, std::string text,
                                             bool parse);
    const std::string& flagsOf(const std::string& table, long long index) const;

    // --- state
    const Json& root;
    bool writeFinalLevels = false;
    std::string identificationDate;
    const DialectDescription* dialect = &describe(kCreatedDialect);
    std::string decayMode;
    CardList out;
    std::vector<std::string> warnings;
    std::string nucid;
    bool captureDecay = false;
    const Json* levels = nullptr;
    const Json* gammas = nullptr;
    const Json* betas = nullptr;
    const Json* alphas = nullptr;
    std::vector<const Json*> parents;
    std::vector<bool> calculatedEndpoints;
    std::map<std::string, std::vector<std::string>> flags;
    std::map<std::string, std::vector<TableComment>> tableComments;
    std::vector<bool> gammaUsed, betaUsed, alphaUsed;
    // Betas and alphas that no level lists but whose "finalLevel" names one (a level
    // keeps one index only): written after the transitions that level lists.
    std::map<long long, std::vector<long long>> betasByFinalLevel, alphasByFinalLevel;
    // Texts of the table comments without columns, with how many there are of each.
    std::map<std::string, std::size_t> tableCommentTexts;
    std::map<std::string, std::vector<const Json*>> mergedComments;
    const Json* historyOwner = nullptr;
    std::vector<std::pair<double, long long>> sortedLevelEnergies;  // (energy, index), numeric energies only
    bool levelEnergiesSorted = false;
};

// A card that starts a record, as the reader takes it: column 6 blank (no continuation) and no
// comment letter in column 7.
bool startsRecordCard(std::string_view card);
// The record type of a card with columns 6 and 7 blank: the letter of column 8; else a blank.
char keptRecordType(std::string_view card);

}  // namespace ensdf
