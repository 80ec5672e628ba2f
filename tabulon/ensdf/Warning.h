#pragma once
// A warning of the reading or the creation: what kind of problem it is, for counting, and the
// text the user reads. The kind is set where the warning is raised, so that nobody has to read
// it back out of the text.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace ensdf {

enum class WarningKind {
    // Reading the cards.
    TabsExpanded,
    ControlCharacters,
    NotUtf8,
    LongCard,
    BlankCard,
    SeveralDatasets,
    CommentContinuationAlone,
    ContinuationAlone,
    ContinuationItem,
    RecordTypeUnknown,
    RecordTypeNotHandled,
    // Values.
    TimeWithoutUnit,
    NonNumericValue,
    UncertaintyApproximate,
    UncertaintyWithoutEquivalent,
    UncertaintyTypeUnconfirmed,
    UncertaintyNotUnderstood,
    NotNsrKey,
    CommentMarkup,
    // The document's header.
    NoFullEvaluation,
    NoParent,
    NuclideUnknown,
    GeneralDecayMode,
    HistoryField,
    HistoryCutoffDate,
    HistoryDate,
    SeveralParents,
    ParentWidth,
    SeveralNormalizations,
    NormalizationOtherParent,
    NormalizationNotConverted,
    PnNotConverted,
    PnBesideN,
    // Records and fields.
    RecordNotConverted,
    FieldNotRepresented,
    EnergyMissing,
    RepeatedField,
    FlagUnknown,
    SpinParityNotDecoded,
    CoincidenceFlag,
    MixingWithoutMultipolarity,
    PureMultipolarity,
    FinalLevelNoMatch,
    FinalLevelUncertain,
    FinalLevelNotFound,
    BetaInOtherMode,
    BetaBeforeLevel,
    Forbiddenness,
    CaptureWithoutTotal,
    SeveralBetasFeed,
    SeveralAlphasFeed,
    EndpointInput,
    EndpointNotCalculated,
    EndpointNotPositive,
    // Comments.
    FieldCommentWithoutValue,
    NormalizationComment,
    ParentCommentWithoutParent,
    GeneralCommentFields,
    CommentOnRecordType,
    TableCommentColumn,  // the last kind: kWarningKindCount counts up to it
};

inline constexpr std::size_t kWarningKindCount = static_cast<std::size_t>(WarningKind::TableCommentColumn) + 1;

struct Warning {
    WarningKind kind;
    std::string text;

    bool operator==(const Warning&) const = default;
};

// One entry per kind, in the order of the enumeration: a stable short name, and the words
// that stand for every warning of the kind in a count.
struct WarningKindInfo {
    WarningKind kind;
    std::string_view name;
    std::string_view summary;
};

// Every kind, once, in the order of the enumeration.
const std::vector<WarningKindInfo>& warningKinds();

const WarningKindInfo& warningKindInfo(WarningKind kind);

// The texts alone, in order.
std::vector<std::string> warningTexts(const std::vector<Warning>& warnings);

}  // namespace ensdf
