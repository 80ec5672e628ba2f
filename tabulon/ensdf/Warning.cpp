/*
 * Holds one fixed description per warning kind and answers lookups on it: warningKinds hands out
 * the whole table, warningKindInfo picks one entry by the kind's enumerator value, and
 * warningTexts strips a list of raised warnings down to their texts. The table's summaries are the
 * words shown when warnings of a kind are counted; they are not the texts of single warnings,
 * which the reader and creation build where they raise them. For this reason the reader's
 * summaries start with "ENSDF: ", while the tests show that the reader's warning texts themselves
 * do not. Nothing here changes after start-up, so every reference handed out stays valid for the
 * life of the program.
 */
#include "ensdf/Warning.h"

namespace ensdf {

namespace {

using K = WarningKind;

// The reader's kinds keep the "ENSDF: " with which creation passes their texts on.
const std::vector<WarningKindInfo> kKinds = {
    {K::TabsExpanded, "tabs-expanded", "ENSDF: tabs expanded to the next multiple of 8 columns: ..."},
    {K::ControlCharacters, "control-characters", "ENSDF: control characters read as blanks: ..."},
    {K::NotUtf8, "not-utf8", "ENSDF: bytes that are not UTF-8 replaced by U+FFFD: ..."},
    {K::LongCard, "long-card", "ENSDF: card longer than 80 characters (truncated): ..."},
    {K::BlankCard, "blank-card", "ENSDF: card blank within its 80 columns ignored"},
    {K::SeveralDatasets, "several-data-sets", "ENSDF: the file contains several data sets: only the first one is read"},
    {K::CommentContinuationAlone, "comment-continuation-alone", "ENSDF: comment continuation without comment: ..."},
    {K::ContinuationAlone, "continuation-alone", "ENSDF: continuation card before any record: ..."},
    {K::ContinuationItem, "continuation-item", "ENSDF: continuation item not understood: '...'"},
    {K::RecordTypeUnknown, "record-type-unknown", "ENSDF: record type not recognised: ..."},
    {K::RecordTypeNotHandled, "record-type-not-handled", "ENSDF: record type '...' is not handled"},
    {K::TimeWithoutUnit, "time-without-unit", "time without unit '...'"},
    {K::NonNumericValue, "non-numeric-value", "non-numeric value '...' written as a string"},
    {K::UncertaintyApproximate, "uncertainty-approximate",
     "uncertainty 'AP' written as type '...' (name not confirmed by the NNDC files)"},
    {K::UncertaintyWithoutEquivalent, "uncertainty-without-equivalent",
     "'...' has no equivalent in the schema: written as an approximation, the code kept in evaluatorInput"},
    {K::UncertaintyTypeUnconfirmed, "uncertainty-type-unconfirmed",
     "uncertainty '...' written as type '...' (name not confirmed by the NNDC files)"},
    {K::UncertaintyNotUnderstood, "uncertainty-not-understood",
     "uncertainty '...' not understood (kept in evaluatorInput)"},
    {K::NotNsrKey, "not-nsr-key", "DSREF: '...' is not an NSR key (not written)"},
    {K::CommentMarkup, "comment-markup", "comment text: character or command without translation, kept as is"},
    {K::NoFullEvaluation, "no-full-evaluation",
     "no history record TYP=FUL: header.history.fullEvaluation is required by the schema"},
    {K::NoParent, "no-parent", "no parent record (P): '...' is required by the schema"},
    {K::NuclideUnknown, "nuclide-unknown", "nuclide '...' not recognised"},
    {K::GeneralDecayMode, "general-decay-mode", "decay mode '...': general decay data set (levels and gammas only)"},
    {K::HistoryField, "history-field", "history field '...' not converted"},
    {K::HistoryCutoffDate, "history-cut-off-date", "history: cut-off date '...' not understood"},
    {K::HistoryDate, "history-date", "history: date '...' not understood"},
    {K::SeveralParents, "several-parents", "several parents: only the first one is written"},
    {K::ParentWidth, "parent-width", "width of the parent level not representable (written as half-life)"},
    {K::SeveralNormalizations, "several-normalizations", "several N records: only the first one is written"},
    {K::NormalizationOtherParent, "normalization-other-parent", "N record for another parent: written anyway"},
    {K::NormalizationNotConverted, "normalization-not-converted", "normalisation not converted: '...'"},
    {K::PnNotConverted, "pn-not-converted", "PN field not converted"},
    {K::PnBesideN, "pn-beside-n", "the N value of this normalisation is kept, the PN value '...' is not written"},
    {K::RecordNotConverted, "record-not-converted", "record type '...' not converted: ..."},
    {K::FieldNotRepresented, "field-not-represented", "field not represented in the schema: '...'"},
    {K::EnergyMissing, "energy-missing", "energy missing (required)"},
    {K::RepeatedField, "repeated-field", "field given again: the first value kept, this one kept as text"},
    {K::FlagUnknown, "flag-unknown", "unknown column-80 flag '...'"},
    {K::SpinParityNotDecoded, "spin-parity-not-decoded", "J '...' not decoded ('values' is required by the schema)"},
    {K::CoincidenceFlag, "coincidence-flag", "coincidence flag not represented in the schema"},
    {K::MixingWithoutMultipolarity, "mixing-without-multipolarity", "mixing ratio without multipolarity"},
    {K::PureMultipolarity, "pure-multipolarity", "mixing ratio for a pure multipolarity"},
    {K::FinalLevelNoMatch, "final-level-no-match", "FL=... matches no level"},
    {K::FinalLevelUncertain, "final-level-uncertain",
     "final level uncertain (closest level at ... keV from E(initial) - E(gamma))"},
    {K::FinalLevelNotFound, "final-level-not-found", "final level not found, the gamma is written without final level"},
    {K::BetaInOtherMode, "beta-in-other-mode", "beta record in a '...' data set, not written"},
    {K::BetaBeforeLevel, "beta-before-level", "beta record before the first level, not written"},
    {K::Forbiddenness, "forbiddenness", "forbiddenness '...' does not match the schema"},
    {K::CaptureWithoutTotal, "capture-without-total",
     "capture fractions without IE ('total' is required by the schema)"},
    {K::SeveralBetasFeed, "several-betas-feed", "several betas feed a level (only one index kept)"},
    {K::SeveralAlphasFeed, "several-alphas-feed", "several alphas feed a level (only one index kept)"},
    {K::EndpointInput, "endpoint-input",
     "endpoint energy: an input missing, not numeric or of an uncertainty taken as 0"},
    {K::EndpointNotCalculated, "endpoint-not-calculated", "endpoint energy not calculated (required by the schema)"},
    {K::EndpointNotPositive, "endpoint-not-positive", "calculated endpoint energy is not positive"},
    {K::FieldCommentWithoutValue, "field-comment-without-value",
     "comment on a field without value: kept in the record comments with a label"},
    {K::NormalizationComment, "normalization-comment", "normalisation comment on '...' kept in the parent comments"},
    {K::ParentCommentWithoutParent, "parent-comment-without-parent",
     "comment on the parent without parent record (P): kept in the general comments"},
    {K::GeneralCommentFields, "general-comment-fields",
     "general comment with field list '...': field list kept as a label"},
    {K::CommentOnRecordType, "comment-on-record-type", "comment on record type '...' kept in the general comments"},
    {K::TableCommentColumn, "table-comment-column",
     "table comment: field '...' has no column in the schema, kept as column name"},
};

}  // namespace

// Returns the table by reference, so callers can walk every kind in enumeration order without
// copying. They can pair each entry's name with a count kept per kind, with kWarningKindCount as
// the array size.
const std::vector<WarningKindInfo>& warningKinds() { return kKinds; }

// Indexes the table with the enumerator's underlying value, so this works only while the table
// lists every kind once and in exactly the order of the enumeration, with no gaps. For example,
// WarningKind::LongCard is the fourth enumerator, value 3, so this returns kKinds[3], the
// "long-card" entry. Adding a kind therefore means adding its row at the same place in the table.
// Without that, every later kind would return its neighbour's name and summary. The argument must
// be one of the declared enumerators.
const WarningKindInfo& warningKindInfo(WarningKind kind) { return kKinds[static_cast<std::size_t>(kind)]; }

// Keeps the texts in the order the warnings were raised and drops their kinds. The tests use it to
// compare what the user would read. An empty list gives an empty vector.
std::vector<std::string> warningTexts(const std::vector<Warning>& warnings) {
    std::vector<std::string> texts;
    // Reserving space for one text per warning means the loop's push_back calls never reallocate.
    texts.reserve(warnings.size());
    // Copies each text, so the returned vector does not depend on the warnings it came from.
    for (const Warning& w : warnings) texts.push_back(w.text);
    return texts;
}

}  // namespace ensdf
