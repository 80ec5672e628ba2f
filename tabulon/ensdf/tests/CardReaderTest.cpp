/*
 * Tests the card reader from file to data set. readCards splits a file into lines, cols and rtrim
 * cut out columns, recordLayout gives the fixed fields of each record type, and parseEnsdf turns
 * the lines into records, comments and warnings. Most tests read fixtures from TEST_DATA_DIR, such
 * as attach.ens, its CRLF twin, several.ens and pn.ens. The others build cards in memory with
 * card, whose pairs put a text at a 1-based column. The helpers below reduce a record or a data
 * set to a list of names, so that one assertion checks both order and absence.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "ensdf/CardReader.h"
#include "ensdf/Text.h"
#include "testsupport/Cards.h"

namespace ensdf {
namespace {

using testing::card;

// TEST_DATA_DIR must be defined by the build as the folder of the fixtures.
std::string dataPath(const std::string& name) { return std::string(TEST_DATA_DIR) + "/" + name; }

// Goes through readCards and then parseEnsdf, the same two steps a caller takes. A missing fixture
// therefore fails as a runtime_error from readCards.
EnsdfDataset parseFile(const std::string& name) { return parseEnsdf(readCards(dataPath(name))); }

// Item names in the record's stored order; fields a card leaves blank have no item and so do not
// appear.
std::vector<std::string> itemNames(const EnsdfRecord& r) {
    std::vector<std::string> names;
    for (const auto& [name, item] : r.items) names.push_back(name);
    return names;
}

// Record types in card order. An unrecognised type shows as its two raw columns, such as "X ".
std::vector<std::string> recordTypes(const EnsdfDataset& ds) {
    std::vector<std::string> types;
    for (const auto& r : ds.records) types.push_back(r.type);
    return types;
}

// The LF and CRLF fixtures must give identical vectors, which shows that line ends never reach the
// returned strings.
TEST(ReadCards, SplitsAtLineFeedsAndDropsLineEnds) {
    const auto lf = readCards(dataPath("attach.ens"));
    const auto crlf = readCards(dataPath("attach_crlf.ens"));
    ASSERT_EQ(lf.size(), 21u);
    EXPECT_EQ(lf, crlf);
    EXPECT_EQ(lf[0], " 60NI    60CO B- DECAY                 1999AB12                           202401");
}

// readCards keeps an empty line and a line of blanks exactly as they are; skipping blank cards is
// left to parseEnsdf. A missing file and a directory both throw runtime_error with the text
// "cannot open " followed by the path.
TEST(ReadCards, KeepsEmptyLinesAndReportsMissingFile) {
    const auto lines = readCards(dataPath("several.ens"));
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[3], "");
    EXPECT_EQ(lines[6], "   ");
    const std::string missing = dataPath("no-such-file.ens");
    try {
        readCards(missing);
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "cannot open " + missing);
    }
    const std::string dir = TEST_DATA_DIR;
    try {
        readCards(dir);
        FAIL() << "no exception for a directory";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "cannot open " + dir);
    }
}

// Traces each line end: "A\r\r\n" gives "A" with both carriage returns dropped, the lone "\n"
// gives "", "B\r\n" gives "B", "\r\n" gives "", and the final "C" with no line feed is still a
// line. That makes five strings.
TEST(ReadCards, LastLineWithoutLineFeedAndStrayCarriageReturns) {
    // the working directory is the build folder of this suite, so parallel builds do not collide
    const auto path = (std::filesystem::current_path() / "readcards_line_ends.ens").string();
    {
        // Binary mode writes the bytes exactly as given on every platform; text mode on Windows
        // would turn each "\n" into "\r\n" and change what is tested.
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("A\r\r\n\nB\r\n\r\nC", f);
        std::fclose(f);
    }
    EXPECT_EQ(readCards(path), (std::vector<std::string>{"A", "", "B", "", "C"}));
    std::filesystem::remove(path);
}

// cols takes 1-based inclusive columns and trims the result. Columns 10-15 of "123456789  ab  "
// are "  ab  ", which trims to "ab". A range running past the end is clipped, so 4-80 of "12345"
// gives "45", and a range that starts past the end gives "". cols also trims tabs, but rtrim
// removes only blanks, so "a\t" keeps its tab.
TEST(Cols, ClipsToCardAndTrims) {
    EXPECT_EQ(cols("123456789  ab  ", 10, 15), "ab");
    EXPECT_EQ(cols("12345", 4, 80), "45");
    EXPECT_EQ(cols("12345", 6, 10), "");
    EXPECT_EQ(cols("\tx\t", 1, 3), "x");
    EXPECT_EQ(rtrim("  a b  "), "  a b");
    EXPECT_EQ(rtrim("a\t"), "a\t");
    EXPECT_EQ(rtrim("   "), "");
}

// Each type's fields must come back in layout order. Types with no layout, such as Q and H, give
// an empty span rather than failing.
TEST(RecordLayout, FieldsOfEveryType) {
    struct Case {
        std::string type;
        std::vector<std::string> names;
    };
    const std::vector<Case> cases = {
        {"ID", {"DSID", "DSREF", "PUB", "DATE"}},
        {"G", {"E", "RI", "M", "MR", "CC", "TI", "COIN"}},
        {"A", {"E", "IA", "HF"}},
        {"E", {"E", "IB", "IE", "LOGFT", "TI", "UN"}},
        {"B", {"E", "IB", "LOGFT", "UN"}},
        {"L", {"E", "J", "T", "L", "S", "MS"}},
        {"PN", {"NRBR", "NTBR", "COL32", "NBBR", "NPBR", "COL77", "OPT"}},
        {"N", {"NR", "NT", "BR", "NB", "NP", "COL65"}},
        {"P", {"E", "J", "T", "QP", "ION"}},
        {"Q", {}},
        {"H", {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> names;
        for (const auto& f : recordLayout(c.type)) names.emplace_back(f.name);
        EXPECT_EQ(names, c.names) << c.type;
    }
    // Gamma MR has its value in columns 42-49 and its uncertainty in 50-55. M has no uncertainty
    // columns, so it has 0 and 0. The parent's ION runs to column 80, the last column of a card.
    const auto g = recordLayout("G");
    EXPECT_EQ(g[3].first, 42);
    EXPECT_EQ(g[3].last, 49);
    EXPECT_EQ(g[3].uncFirst, 50);
    EXPECT_EQ(g[3].uncLast, 55);
    EXPECT_EQ(g[2].uncFirst, 0);
    const auto p = recordLayout("P");
    EXPECT_EQ(p[4].first, 77);
    EXPECT_EQ(p[4].last, 80);
}

// The ten records of attach.ens in card order; a comment card makes no record.
TEST(ParseEnsdf, RecordsAndFixedFields) {
    const EnsdfDataset ds = parseFile("attach.ens");
    EXPECT_EQ(recordTypes(ds),
              (std::vector<std::string>{"ID", "H", "P", "N", "PN", "L", "L", "G", "B", "Q"}));

    // The ID's values are trimmed. Its blank PUB columns give no item at all (nullptr), not an
    // item with an empty value.
    const EnsdfRecord& id = ds.records[0];
    EXPECT_EQ(id.nucid, " 60NI");
    EXPECT_EQ(id.item("DSID")->value, "60CO B- DECAY");
    EXPECT_EQ(id.item("DSREF")->value, "1999AB12");
    EXPECT_EQ(id.item("PUB"), nullptr);
    EXPECT_EQ(id.item("DATE")->value, "202401");

    const EnsdfRecord& h = ds.records[1];
    ASSERT_EQ(h.items.size(), 1u);
    // A history record keeps all its text as one TEXT item, with the fields joined by "$".
    EXPECT_EQ(h.item("TEXT")->value, "TYP=FUL$AUT=A. AUTHOR$CIT=NDS 1,1 (2024)$CUT=1-Jan-2024$");

    const EnsdfRecord& p = ds.records[2];
    EXPECT_EQ(p.nucid, " 60CO");
    EXPECT_EQ(p.cardIndex, 5u);
    EXPECT_EQ(itemNames(p), (std::vector<std::string>{"E", "J", "T", "QP"}));
    // EnsdfItem is built as {value, uncertainty, nsrKeys}: here "5.2714 Y" with uncertainty "5"
    // and no keys.
    EXPECT_EQ(*p.item("T"), (EnsdfItem{"5.2714 Y", "5", ""}));
    EXPECT_EQ(*p.item("QP"), (EnsdfItem{"2823.07", "21", ""}));

    EXPECT_EQ(itemNames(ds.records[3]), (std::vector<std::string>{"NR", "NT", "BR"}));
    EXPECT_EQ(*ds.records[4].item("OPT"), (EnsdfItem{"3", "", ""}));

    const EnsdfRecord& g = ds.records[7];
    EXPECT_EQ(itemNames(g), (std::vector<std::string>{"E", "RI", "M"}));
    EXPECT_EQ(*g.item("E"), (EnsdfItem{"1332.492", "4", ""}));
    // card is the first card right-trimmed, so its column-80 "B" is kept and also shows up in the
    // record's flags.
    EXPECT_EQ(g.card, " 60NI  G 1332.492  4 100       E2                                           B");
}

// A second value of a field keeps both: the field its first, the record the other aside.
TEST(ParseEnsdf, ContinuationItemsGivingAFieldAgainAreKeptAside) {
    // In attach.ens, record 6 is the second level, with the continuation cards.
    const EnsdfDataset ds = parseFile("attach.ens");
    const EnsdfRecord& level = ds.records[6];
    EXPECT_EQ(itemNames(level), (std::vector<std::string>{"E", "J", "T", "Q", "XREF", "BE"}));
    EXPECT_EQ(*level.item("E"), (EnsdfItem{"1332.514", "4", ""}));
    // The continuation gives E=1332.5 3 while the first card gave 1332.514 4. The field keeps the
    // first card's value, and the other value is moved to repeated instead of being lost.
    ASSERT_EQ(level.repeated.size(), 1u);
    EXPECT_EQ(level.repeated[0].first, "E");
    EXPECT_EQ(level.repeated[0].second, (EnsdfItem{"1332.5", "3", ""}));
    EXPECT_EQ(*level.item("Q"), (EnsdfItem{"?", "", ""}));
    EXPECT_EQ(*level.item("XREF"), (EnsdfItem{"AB", "", ""}));
    // Only a continuation item fills nsrKeys: the comma-separated keys after BE's value and
    // uncertainty.
    EXPECT_EQ(*level.item("BE"), (EnsdfItem{"1.23", "4", "1999AB12,2000CD34"}));
    EXPECT_EQ(level.cardIndex, 11u);
    // The "*" in column 77 and the "?" in column 80 of this card become the flags "*" and the item
    // Q seen above.
    EXPECT_EQ(level.card, " 60NI  L 1332.514  4 2+                0.7 PS    2                          *  ?");
}

TEST(ParseEnsdf, FlagsFromColumn77AndFlagItems) {
    // For a level and a gamma, flags are collected from column 77 and from FLAG items.
    const EnsdfDataset ds = parseFile("attach.ens");
    EXPECT_EQ(ds.records[6].flags, "*");
    EXPECT_EQ(ds.records[7].flags, "B");
    const EnsdfRecord& beta = ds.records[8];
    EXPECT_EQ(beta.flags, "CXY");
    // The beta's continuation adds EAV and C after the fixed fields, then TEXT for a piece that is
    // no item.
    EXPECT_EQ(itemNames(beta), (std::vector<std::string>{"E", "IB", "LOGFT", "UN", "EAV", "C", "TEXT"}));
    // a piece that is no item is kept as written
    EXPECT_EQ(*beta.item("TEXT"), (EnsdfItem{"bogus", "", ""}));
    EXPECT_EQ(*beta.item("UN"), (EnsdfItem{"1U", "", ""}));
    EXPECT_EQ(*beta.item("EAV"), (EnsdfItem{"95.77", "4", ""}));
    // the shape flag before a piece is dropped
    EXPECT_EQ(*beta.item("C"), (EnsdfItem{"1.5", "2", ""}));
    // records of other types keep no flags from column 77
    EXPECT_EQ(ds.records[2].flags, "");
}

TEST(ParseEnsdf, CommentsAttachByRecordLetter) {
    const EnsdfDataset ds = parseFile("attach.ens");
    // Two comments belong to no record: the general comment before the first record, and a level
    // comment placed after a gamma.
    ASSERT_EQ(ds.comments.size(), 2u);
    const EnsdfComment& general = ds.comments[0];
    EXPECT_EQ(general.kind, 'c');
    EXPECT_EQ(general.recordType, ' ');
    EXPECT_EQ(general.fields, "");
    // The two cards of the general comment are joined with one blank in text, while lines keeps
    // each card separately.
    EXPECT_EQ(general.text, "General comment on the decay. continued here.");
    EXPECT_EQ(general.lines, (std::vector<std::string>{"General comment on the decay.", "continued here."}));
    EXPECT_EQ(general.cardIndex, 3u);

    // column 8 names L, but the last record is a gamma
    const EnsdfComment& stray = ds.comments[1];
    EXPECT_EQ(stray.recordType, 'L');
    EXPECT_EQ(stray.fields, "J");
    EXPECT_EQ(stray.text, "level letter after gamma");
    EXPECT_EQ(stray.cardIndex, 15u);

    // The normalisation comment is attached to the N record at index 3 even though the PN record
    // at index 4 comes between them.
    ASSERT_EQ(ds.records[3].comments.size(), 1u);  // cN after PN goes to N
    EXPECT_EQ(ds.records[3].comments[0].fields, "NR");
    EXPECT_EQ(ds.records[3].comments[0].text, "normalization comment");
    EXPECT_TRUE(ds.records[4].comments.empty());

    ASSERT_EQ(ds.records[5].comments.size(), 1u);
    EXPECT_EQ(ds.records[5].comments[0].fields, "E");
    EXPECT_EQ(ds.records[5].comments[0].text, "level comment");
    EXPECT_TRUE(ds.records[6].comments.empty());

    ASSERT_EQ(ds.records[7].comments.size(), 1u);
    EXPECT_EQ(ds.records[7].comments[0].fields, "RI");

    ASSERT_EQ(ds.records[8].comments.size(), 1u);
    const EnsdfComment& shape = ds.records[8].comments[0];
    EXPECT_EQ(shape.fields, "Exp.shape");
    EXPECT_EQ(shape.text, "shape factor text");
    // fields is written as "Exp.shape" whatever case the card used, while lines keeps the card's
    // own "EXP.SHAPE$".
    EXPECT_EQ(shape.lines, (std::vector<std::string>{"EXP.SHAPE$shape factor text"}));
}

TEST(ParseEnsdf, WarningsOfTheAttachFixture) {
    const EnsdfDataset ds = parseFile("attach.ens");
    // The reader's warning texts do not carry the "ENSDF: " that the kind summaries have.
    EXPECT_EQ(ensdf::warningTexts(ds.warnings), (std::vector<std::string>{"continuation item not understood: 'bogus'",
                                                     "record type 'Q' is not handled"}));
    const EnsdfRecord& q = ds.records[9];
    // An unhandled type is still kept as a record, with no items and with its card, so nothing in
    // the file is lost.
    EXPECT_TRUE(q.items.empty());
    EXPECT_EQ(q.card, " 60NI  Q -2823.07  21");
}

TEST(ParseEnsdf, CarriageReturnLineEndsReadTheSame) {
    // Whether CRs are removed by readCards or still sit on the lines handed to parseEnsdf, the
    // data set must compare equal as a whole.
    EXPECT_EQ(parseFile("attach.ens"), parseFile("attach_crlf.ens"));
    // lines handed over with their carriage returns still on them are read the same too
    auto lines = readCards(dataPath("attach.ens"));
    for (auto& l : lines) l += '\r';
    EXPECT_EQ(parseEnsdf(lines), parseFile("attach.ens"));
}

TEST(ParseEnsdf, ProductionNormalizationCommentsGoToTheNearestN) {
    // pn.ens has two parents, each with its N and PN records.
    const EnsdfDataset ds = parseFile("pn.ens");
    EXPECT_EQ(recordTypes(ds), (std::vector<std::string>{"ID", "P", "N", "PN", "N", "PN"}));
    // column9 keeps the parent's number, which shows which parent each N belongs to.
    EXPECT_EQ(ds.records[1].column9, '1');
    EXPECT_EQ(ds.records[2].column9, '1');
    EXPECT_EQ(ds.records[4].column9, '2');
    EXPECT_EQ(*ds.records[5].item("NRBR"), (EnsdfItem{"1.0", "", ""}));

    ASSERT_EQ(ds.records[2].comments.size(), 1u);
    EXPECT_EQ(ds.records[2].comments[0].text, "about the first N");
    ASSERT_EQ(ds.records[4].comments.size(), 1u);
    // The comment on the second N spans two cards. Its cardIndex, 8, is that of its first card,
    // and its text joins both cards with a blank.
    const EnsdfComment& second = ds.records[4].comments[0];
    EXPECT_EQ(second.fields, "NT");
    EXPECT_EQ(second.text, "about the second N second card");
    EXPECT_EQ(second.lines.size(), 2u);
    EXPECT_EQ(second.cardIndex, 8u);
    EXPECT_TRUE(ds.records[3].comments.empty());
    EXPECT_TRUE(ds.records[5].comments.empty());

    // A comment naming the parent (P) that comes after a PN card is not attached backwards to a P
    // record but goes to the data set's comments; no warning is raised for this.
    ASSERT_EQ(ds.comments.size(), 2u);
    EXPECT_EQ(ds.comments[0].text, "no level yet");
    EXPECT_EQ(ds.comments[1].recordType, 'P');
    EXPECT_EQ(ds.comments[1].text, "parent letter after PN");
    EXPECT_TRUE(ds.warnings.empty());
}

TEST(ParseEnsdf, SeveralDataSetsAndOverlongCards) {
    // Only the three records of the first data set are read, and one warning notes that more data
    // sets follow.
    const EnsdfDataset ds = parseFile("several.ens");
    const auto lines = readCards(dataPath("several.ens"));
    ASSERT_EQ(ds.records.size(), 3u);
    // The long-card warning shows the first 80 characters followed by " ... (81 characters)".
    EXPECT_EQ(ensdf::warningTexts(ds.warnings),
              (std::vector<std::string>{"card longer than 80 characters (truncated): " + lines[2].substr(0, 80) +
                                            " ... (81 characters)",
                                        "the file contains several data sets: only the first one is read"}));
    const EnsdfRecord& level = ds.records[2];
    EXPECT_EQ(*level.item("E"), (EnsdfItem{"1274.537", "7", ""}));
    // The 81st character is cut off, so the Q item, taken from column 80, is not set.
    EXPECT_EQ(level.item("Q"), nullptr);  // column 81 is lost, column 80 is blank
    EXPECT_EQ(level.card, " 22NE  L 1274.537  7 2+");
}

TEST(ParseEnsdf, EmptyAndBlankInput) {
    // No lines, and lines that hold only blanks, a tab or a CR, both give a default data set with
    // no warnings.
    EXPECT_EQ(parseEnsdf({}), EnsdfDataset{});
    EXPECT_EQ(parseEnsdf({"", "   ", "\t", "\r"}), EnsdfDataset{});
}

TEST(ParseEnsdf, LeadingBlankLinesAreSkippedButCounted) {
    // Two blank lines come before the ID card.
    const EnsdfDataset ds = parseEnsdf({"", "  ", card(" 60NI", {{10, "60CO B- DECAY"}}),
                                        card(" 60NI  L", {{10, "0.0"}})});
    ASSERT_EQ(ds.records.size(), 2u);
    EXPECT_EQ(ds.records[0].type, "ID");
    // The blank lines are skipped but still counted, so cardIndex stays a line index into the file
    // (2 and 3 here).
    EXPECT_EQ(ds.records[0].cardIndex, 2u);
    EXPECT_EQ(ds.records[1].cardIndex, 3u);
    EXPECT_TRUE(ds.warnings.empty());
}

TEST(ParseEnsdf, RecordTypesFromColumns7And8) {
    // Column 8 of the first card is set, yet the record's type is read from column 8 as G. The
    // next cards give a blank type, X in column 7, and the type S.
    const EnsdfDataset ds = parseEnsdf({
        card(" 60NI  G", {{10, "100"}}),  // first record, but column 8 is set
        card(" 60NI", {{10, "second blank type"}}),
        card(" 60NI X"),
        card(" 60NI  S", {{10, "1"}}),
    });
    EXPECT_EQ(recordTypes(ds), (std::vector<std::string>{"G", "  ", "X ", "S"}));
    // An unrecognised type raises two warnings: the card quoted in full, then that its type is not
    // handled. S is a recognised type and raises only the second.
    EXPECT_EQ(ensdf::warningTexts(ds.warnings), (std::vector<std::string>{
                               "record type not recognised: " + card(" 60NI", {{10, "second blank type"}}),
                               "record type '  ' is not handled",
                               "record type not recognised:  60NI X",
                               "record type 'X ' is not handled",
                               "record type 'S' is not handled",
                           }));
}

TEST(ParseEnsdf, ContinuationsWithoutTheirOwner) {
    // Cards with a non-blank column 6 before any record is read.
    const EnsdfDataset ds = parseEnsdf({
        card(" 60NI2 L", {{10, "XREF=A"}}),
        card(" 60NI2c", {{10, "orphan text"}}),
        card(" 60NI3c", {{10, "more"}}),
    });
    // The level continuation before any record is dropped with a warning. The first comment
    // continuation still opens a comment, with a warning, and the next continuation extends it.
    EXPECT_TRUE(ds.records.empty());
    EXPECT_EQ(ensdf::warningTexts(ds.warnings), (std::vector<std::string>{"continuation card before any record:  60NI2 L XREF=A",
                                                     "comment continuation without comment:  60NI2c  orphan text"}));
    ASSERT_EQ(ds.comments.size(), 1u);
    EXPECT_EQ(ds.comments[0].text, "orphan text more");
    EXPECT_EQ(ds.comments[0].cardIndex, 1u);
}

TEST(ParseEnsdf, CommentAfterRecordContinuationNeedsANewStart) {
    // a record card ends the current comment, so the next comment continuation has nothing to extend
    const EnsdfDataset ds = parseEnsdf({
        card(" 60NI"),
        card(" 60NI cL", {{10, "E$first"}}),
        card(" 60NI  L", {{10, "0.0"}}),
        card(" 60NI2cL", {{10, "tail"}}),
    });
    // The comment continuation after the level card raises a warning but still opens a new
    // comment, attached to that level.
    ASSERT_EQ(ds.records.size(), 2u);
    ASSERT_EQ(ds.warnings.size(), 1u);
    EXPECT_EQ(ds.warnings[0].text, "comment continuation without comment:  60NI2cL tail");
    ASSERT_EQ(ds.records[1].comments.size(), 1u);
    EXPECT_EQ(ds.records[1].comments[0].text, "tail");
    // The first comment is a level comment that comes before any level, so it goes to the data
    // set's comments.
    EXPECT_EQ(ds.comments.size(), 1u);  // the first comment came before any L record
}

TEST(ParseEnsdf, CommentFieldHeads) {
    struct Case {
        std::string line;
        std::string fields;
        std::string text;
    };
    // The cases are: a head before "$" with no blanks and at most 40 characters is a field list; a
    // card longer than 10 characters can instead have a fixed head in upper-case columns 10-19
    // with column 19 blank, except on general comments; and EXP.SHAPE in any case is a head only
    // as a whole word.
    const std::vector<Case> cases = {
        {card(" 60NI cG", {{10, "E,RI$from 1999AB12"}}), "E,RI", "from 1999AB12"},
        {card(" 60NI cG", {{10, "E,RI$   spaced"}}), "E,RI", "spaced"},
        {card(" 60NI cG", {{10, "E,RI$"}}), "E,RI", ""},
        // a head holding a blank is no field list
        {card(" 60NI cG", {{10, "see E $ here"}}), "", "see E $ here"},
        // a head over 40 characters neither
        {card(" 60NI cG", {{10, std::string(41, 'X') + "$t"}}), "", std::string(41, 'X') + "$t"},
        {card(" 60NI cG", {{10, "E(A),RI"}, {20, "fixed head"}}), "E(A),RI", "fixed head"},
        {card(" 60NI cG", {{20, "empty head"}}), "", "empty head"},
        // lower case in columns 10-19 is text
        {card(" 60NI cG", {{10, "Measured"}, {20, "value"}}), "", "Measured  value"},
        // column 19 not blank
        {card(" 60NI cG", {{10, "E"}, {19, "xy"}}), "", "E" + std::string(8, ' ') + "xy"},
        // a card text of 10 characters or fewer has no head
        {card(" 60NI cG", {{10, "E"}}), "", "E"},
        // general comments have no fixed head
        {card(" 60NI c ", {{10, "E"}, {20, "general"}}), "", "E" + std::string(9, ' ') + "general"},
        {card(" 60NI cB", {{10, "Exp.shape C=1.5"}}), "Exp.shape", "C=1.5"},
        {card(" 60NI cB", {{10, "exp.shape $ C=1.5"}}), "Exp.shape", "C=1.5"},
        {card(" 60NI cB", {{10, "EXP.SHAPES are text"}}), "", "EXP.SHAPES are text"},
    };
    for (const auto& c : cases) {
        const EnsdfDataset ds = parseEnsdf({c.line});
        ASSERT_EQ(ds.comments.size(), 1u) << c.line;
        EXPECT_EQ(ds.comments[0].fields, c.fields) << c.line;
        EXPECT_EQ(ds.comments[0].text, c.text) << c.line;
    }
}

TEST(ParseEnsdf, DocumentationAndTableCommentsAreComments) {
    // d, t, D and T cards in column 7.
    const EnsdfDataset ds = parseEnsdf({
        card(" 60NI"),
        card(" 60NI  L", {{10, "0.0"}}),
        card(" 60NI dL", {{10, "E$doc"}}),
        card(" 60NI tL", {{10, "table line"}}),
        card(" 60NI DL", {{10, "upper"}}),
        card(" 60NI TL", {{10, "TABLE"}}),
    });
    ASSERT_EQ(ds.records.size(), 2u);
    std::string kinds;
    for (const auto& c : ds.records[1].comments) kinds += c.kind;
    // These are kept as comments on the level in card order, each keeping its own letter as kind.
    EXPECT_EQ(kinds, "dtDT");
}

TEST(ParseEnsdf, HistoryContinuationReadsTheCardEndAsABlankOrAnItemEnd) {
    struct Case {
        const char* first;
        const char* next;
        const char* text;
    };
    // Each case joins columns 10 onwards of a second H card to the first. A card end followed by
    // "CIT=" or "COM=" gets a "$" put in; "B$" and "Mo=Y$" are joined after a blank; a first card
    // ending in "$" is joined as is.
    const Case cases[] = {
        {"TYP=FUL$AUT=A", "B$", "TYP=FUL$AUT=A B$"},
        {"TYP=FUL$AUT=A$", "CIT=X$", "TYP=FUL$AUT=A$CIT=X$"},
        {"TYP=FUL$CIT=X", "COM=Y$", "TYP=FUL$CIT=X$COM=Y$"},
        {"TYP=FUL$COM=X,", "   Y$", "TYP=FUL$COM=X,   Y$"},
        {"TYP=FUL$COM=X", "Mo=Y$", "TYP=FUL$COM=X Mo=Y$"},
    };
    for (const Case& c : cases) {
        const EnsdfDataset ds = parseEnsdf({
            card(" 60NI"),
            card(" 60NI  H", {{10, c.first}}),
            card(" 60NI2 H", {{10, c.next}}),
        });
        EXPECT_EQ(ds.records[1].item("TEXT")->value, c.text);
    }
}

TEST(ParseEnsdf, ContinuationPieces) {
    // One continuation holds pieces split at "$", including empty and blank pieces.
    const EnsdfDataset ds = parseEnsdf({
        card(" 60NI"),
        card(" 60NI  L", {{10, "100"}}),
        card(" 60NI2 L", {{10, "$$ BE=1 $ $XREF=A$ABC$E=2 $FLAG=F$EXP.SHAPE$FLAG=G"}}),
    });
    const EnsdfRecord& level = ds.records[1];
    // Empty pieces are skipped, FLAG=F and FLAG=G go to flags, and the EXP.SHAPE piece is dropped.
    // ABC is not an item, so it becomes TEXT and raises the only warning.
    EXPECT_EQ(itemNames(level), (std::vector<std::string>{"E", "BE", "XREF", "TEXT"}));
    EXPECT_EQ(level.item("TEXT")->value, "ABC");
    // E=2 gives the energy again: the field keeps 100, the 2 is kept aside.
    EXPECT_EQ(level.item("E")->value, "100");
    ASSERT_EQ(level.repeated.size(), 1u);
    EXPECT_EQ(level.repeated[0].second.value, "2");
    EXPECT_EQ(level.flags, "FG");
    EXPECT_EQ(ensdf::warningTexts(ds.warnings), (std::vector<std::string>{"continuation item not understood: 'ABC'"}));
}

TEST(ParseEnsdf, ElectronCaptureAlphaAndParentColumns) {
    // One card for each of P, E, A and G, built with values in chosen columns.
    const EnsdfDataset ds = parseEnsdf({
        card(" 60NI"),
        card(" 60CO  P", {{10, "58.59"}, {20, "1"}, {22, "2+"}, {40, "10.47 M"}, {50, "4"}, {65, "2823"}, {77, "1+ "}}),
        card(" 60NI  E", {{10, "1000"}, {20, "5"}, {22, "12"}, {30, "2"}, {32, "3.4"}, {40, "11"}, {42, "6.5"},
                          {50, "+3-2"}, {65, "15.4"}, {75, "20"}, {77, "*"}, {78, "2U"}, {80, "?"}}),
        card(" 60NI  A", {{10, "4500"}, {20, "10"}, {22, "75"}, {30, "3"}, {32, "1.2"}, {40, "1"}, {77, "&"}}),
        card(" 60NI  G", {{10, "58.6"}, {42, "-0.2"}, {50, "1"}, {56, "0.12"}, {63, "2"}, {65, "30"}, {78, "C"}}),
    });
    ASSERT_EQ(ds.records.size(), 5u);
    const EnsdfRecord& p = ds.records[1];
    EXPECT_EQ(*p.item("E"), (EnsdfItem{"58.59", "1", ""}));
    EXPECT_EQ(*p.item("ION"), (EnsdfItem{"1+", "", ""}));
    EXPECT_EQ(p.flags, "");
    // ION takes columns 77-80 of a parent card, so no Q item is made from column 80 and the "1+"
    // is trimmed.
    EXPECT_EQ(p.item("Q"), nullptr);  // column 80 is part of the ION field here

    const EnsdfRecord& e = ds.records[2];
    EXPECT_EQ(itemNames(e), (std::vector<std::string>{"E", "IB", "IE", "LOGFT", "TI", "UN", "Q"}));
    EXPECT_EQ(*e.item("IE"), (EnsdfItem{"3.4", "11", ""}));
    // An asymmetric uncertainty such as "+3-2" in columns 50-55 is kept as written.
    EXPECT_EQ(*e.item("LOGFT"), (EnsdfItem{"6.5", "+3-2", ""}));
    EXPECT_EQ(*e.item("TI"), (EnsdfItem{"15.4", "20", ""}));
    EXPECT_EQ(*e.item("UN"), (EnsdfItem{"2U", "", ""}));
    EXPECT_EQ(*e.item("Q"), (EnsdfItem{"?", "", ""}));
    // The electron capture's column-77 "*" goes to flags, while its column-80 "?" becomes the item
    // Q.
    EXPECT_EQ(e.flags, "*");

    const EnsdfRecord& a = ds.records[3];
    EXPECT_EQ(itemNames(a), (std::vector<std::string>{"E", "IA", "HF"}));
    EXPECT_EQ(*a.item("HF"), (EnsdfItem{"1.2", "1", ""}));
    EXPECT_EQ(a.flags, "&");

    const EnsdfRecord& g = ds.records[4];
    // Gamma fields left blank (RI, M) get no item. COIN is read from column 78.
    EXPECT_EQ(itemNames(g), (std::vector<std::string>{"E", "MR", "CC", "TI", "COIN"}));
    EXPECT_EQ(*g.item("MR"), (EnsdfItem{"-0.2", "1", ""}));
    EXPECT_EQ(*g.item("CC"), (EnsdfItem{"0.12", "2", ""}));
    EXPECT_EQ(*g.item("COIN"), (EnsdfItem{"C", "", ""}));
    EXPECT_TRUE(ds.warnings.empty());
}

TEST(ParseEnsdf, NormalizationCommentAfterPnWithoutAnyN) {
    // A normalisation comment with no N record before it.
    const EnsdfDataset ds = parseEnsdf({
        card(" 60NI"),
        card(" 60NI PN", {{10, "1.0"}}),
        card(" 60NI cN", {{10, "NR$nothing to attach to"}}),
    });
    // With no N record to attach to, the comment goes to the data set's comments, and the PN
    // record gets none.
    ASSERT_EQ(ds.comments.size(), 1u);
    EXPECT_EQ(ds.comments[0].text, "nothing to attach to");
    EXPECT_TRUE(ds.records[1].comments.empty());
}

TEST(ParseEnsdf, ReparsingGivesTheSameResult) {
    const auto lines = readCards(dataPath("attach.ens"));
    // Parsing the same lines twice must give equal data sets, so parseEnsdf carries no state from
    // one call to the next.
    EXPECT_EQ(parseEnsdf(lines), parseEnsdf(lines));
}

}  // namespace
}  // namespace ensdf
