// What a data set says keeps its meaning through creation, export and update: a field given
// twice, limits with more than a value, FL=? and end points calculated or given.

#include <gtest/gtest.h>

#include <algorithm>

#include "ensdf/CardReader.h"
#include "generate/Generate.h"
#include "update/tests/TestSupport.h"

namespace ensdf {
namespace {

using namespace ensdf::testing;

std::vector<std::string> rendered(const Json& doc) { return jsonToEnsdf(doc, JsonToEnsdfOptions{true, ""}).cards; }

bool hasCard(const std::vector<std::string>& cards, const std::string& text) {
    return std::find(cards.begin(), cards.end(), text) != cards.end();
}

// The unchanged file updates its master silently and the export reads as the file did.
void expectRoundTrip(const std::vector<std::string>& cards) {
    const Json doc = createdDocument(cards);
    Json updated = Json::parse(doc.dump(4));
    const UpdateReport report = updateJsonFromEnsdf(updated, cards, UpdateOptions{});
    EXPECT_TRUE(report.modifications.empty()) << joined(report.modifications);
    EXPECT_TRUE(report.warnings.empty()) << joined(report.warnings);
    EXPECT_EQ(updated.dump(4), doc.dump(4));
    // The export, created again, is the same document.
    EXPECT_EQ(createdDocument(rendered(doc)).dump(4), doc.dump(4));
}

const std::vector<std::string> kTwice = {
    " 99NB    99NB IT DECAY",
    " 99NB  P 365.1       1/2-              2.5 M     2              0.0",
    " 99NB  N 1.0                   1.0",
    " 99NB  L 0.0         9/2+",
    " 99NB  L 365.1       1/2-              2.5 M     2",
    " 99NB  G 365.1     1 72.9      [M4]                    0.372  5",
    " 99NBS G KC=0.311 5$M=0.00914 13",
    " 99NBS G CC=0.32 8$KC=0.2 3$EKC=0.30 4$EKC=0.33 5",
};

TEST(MeaningKept, FieldGivenTwiceKeepsBothValues) {
    CreateReport report;
    const Json doc = Json::parse(createJsonFromEnsdf(kTwice, CreateOptions{"", "", "2020-01-01", false}, report).dump(4));
    const Json& gamma = doc.get("gammasTable")->get("gammas")->items()[0];
    // M= is the M-shell value, not the multipolarity; the fixed CC and the first KC stay the fields.
    EXPECT_NE(gamma.get("multipolarity")->get("[M4]"), nullptr);
    const Json& coefficients = *gamma.get("internalConversion")->get("coefficients");
    EXPECT_EQ(coefficients.get("total")->get("evaluatorInput")->str(), "0.372 5");
    EXPECT_EQ(coefficients.get("shells")->get("K")->get("evaluatorInput")->str(), "0.311 5");
    EXPECT_EQ(gamma.get("repeatedFields")->dump(0),
              Json::parse(R"([{"name":"M","value":"0.00914","uncertainty":"13"},
                             {"name":"CC","value":"0.32","uncertainty":"8"},
                             {"name":"KC","value":"0.2","uncertainty":"3"}])").dump(0));
    // A measured coefficient has a list of values: both are in it.
    EXPECT_EQ(gamma.get("internalConversion")->get("measurements")->get("shells")->get("K")->get("coefficients")
                  ->get("values")->size(), 2u);
    EXPECT_EQ(std::count_if(report.warnings.begin(), report.warnings.end(),
                            [](const ensdf::Warning& w) { return w.text.find("given again") != std::string::npos; }),
              3);
    expectRoundTrip(kTwice);

    // An edit of a kept value is a modification with its path.
    std::vector<std::string> edited = kTwice;
    edited[7] = " 99NBS G CC=0.32 8$KC=0.25 3$EKC=0.30 4$EKC=0.33 5";
    Json updated = doc;
    const UpdateReport u = updateJsonFromEnsdf(updated, edited, UpdateOptions{});
    EXPECT_EQ(u.modifications,
              std::vector<std::string>{"$.gammasTable.gammas[0].repeatedFields[2]: 'KC=0.2 3' -> 'KC=0.25 3'"});
    EXPECT_EQ(updated.get("gammasTable")->get("gammas")->items()[0].get("repeatedFields")->items()[2].get("value")->str(),
              "0.25");
}

// A second FL= is kept as given again; the first is written back even where the energies make it
// evident, or the second would read back as the first.
TEST(MeaningKept, FinalLevelGivenTwiceKeepsItsOrder) {
    const std::vector<std::string> cards = {
        " 90ZR    90Y B- DECAY",
        " 90Y   P 0.0         2-                                         2280.1    16",
        " 90ZR  L 0.0         0+",
        " 90ZR  L 401.00",
        " 90ZR  L 500",
        " 90ZR  G 99",
        " 90ZR2 G FL=401.00$FL=X",
    };
    // Also where the rendering is asked to write no FL= at all.
    for (const bool writeFinalLevels : {true, false}) {
        const std::vector<std::string> out =
            jsonToEnsdf(createdDocument(cards), JsonToEnsdfOptions{writeFinalLevels, ""}).cards;
        const auto first = std::find(out.begin(), out.end(), " 90ZRL G FL=401.00");
        ASSERT_NE(first, out.end());
        EXPECT_TRUE(std::find(first, out.end(), " 90ZR2 G FL=X") != out.end());
    }
    expectRoundTrip(cards);
}

// A piece read by its limit symbol whose name holds "=" (FL=40+ 3 KEV LT 5 is the item
// "FL=40+ 3 KEV" below 5) is written back with the symbol, not as "FL=40+ 3 KEV<5", which reads
// as FL= given again.
TEST(MeaningKept, ItemReadByItsSymbolKeepsItsName) {
    expectRoundTrip({
        " 90ZR    90Y B- DECAY",
        " 90Y   P 0.0         2-                                         2280.1    16",
        " 90ZR  L 0.0         0+",
        " 90ZR  L 200",
        " 90ZR  G 200",
        " 90ZRS G FL=40+             3 KEV     LT           5",
    });
}

// A field the schema has no place for, given twice: the first value is kept with the row's other
// such fields, the second beside the values given again, and an edit of either is applied.
TEST(MeaningKept, FieldWithoutAPlaceGivenTwiceKeepsBothValues) {
    std::vector<std::string> cards = kTwice;
    cards.resize(6);
    cards.push_back(" 99NBS G K/T=0.80 2$K/T=0.82 3");
    CreateReport report;
    const Json doc = Json::parse(createJsonFromEnsdf(cards, CreateOptions{"", "", "2020-01-01", false}, report).dump(4));
    const Json& gamma = doc.get("gammasTable")->get("gammas")->items()[0];
    EXPECT_EQ(gamma.get("keptFields")->get("K/T")->dump(0), Json::parse(R"({"value":"0.80","uncertainty":"2"})").dump(0));
    EXPECT_EQ(gamma.get("repeatedFields")->dump(0),
              Json::parse(R"([{"name":"K/T","value":"0.82","uncertainty":"3"}])").dump(0));
    expectRoundTrip(cards);

    std::vector<std::string> edited = cards;
    edited.back() = " 99NBS G K/T=0.80 2$K/T=0.85 3";
    Json updated = doc;
    const UpdateReport u = updateJsonFromEnsdf(updated, edited, UpdateOptions{});
    EXPECT_EQ(u.modifications,
              std::vector<std::string>{"$.gammasTable.gammas[0].repeatedFields[0]: 'K/T=0.82 3' -> 'K/T=0.85 3'"});
    EXPECT_TRUE(u.warnings.empty()) << joined(u.warnings);
}

TEST(MeaningKept, LimitsWithUncertaintiesOrRangesAndFinalLevelsNamingNoLevel) {
    const std::vector<std::string> cards = {
        " 47SC    47CA B- DECAY",
        " 47CA  P 0.0         7/2-              4.536 D   3              1992.0    12",
        " 47SC  N 1.0                   1.0       1.0",
        " 47SC  G 50.0      1 1",
        " 47SCS G FL=30.0",
        " 47SC  L 0.0         7/2-",
        " 47SC  B",
        " 47SC3 B IB LE 0.04 4$LOGFT GE 10.2 5",
        " 47SC  L 100.0       5/2-",
        " 47SC  B",
        " 47SC2 B IB LT 1.26 18 GE 0.48 9",
        " 47SC  G 100.0     1 10        M1",
        " 47SC3 G EKC<0.08 3$MR LE 0.0449 27",
        " 47SC  G 60.0      1 5",
        " 47SCS G FL=?",
        " 47SC  G 70.0      1 5",
        " 47SCS G FL=55.5",
        " 47SC  G 80.0      1 5         D+Q",
        " 47SC3 G MR GT -1.8 LT 0.0$FL=?",
    };
    const Json doc = createdDocument(cards);
    const std::vector<std::string> out = rendered(doc);
    // Each item reads back as the data set wrote it.
    const EnsdfDataset original = parseEnsdf(cards);
    const EnsdfDataset back = parseEnsdf(out);
    // The n-th record of a type.
    const auto nth = [](const EnsdfDataset& set, const std::string& type, std::size_t n) -> const EnsdfRecord* {
        for (const EnsdfRecord& r : set.records)
            if (r.type == type && n-- == 0) return &r;
        return nullptr;
    };
    const std::pair<const char*, std::size_t> records[] = {{"B", 0}, {"B", 1}};
    for (const auto& [type, n] : records)
        for (const std::string name : {"IB", "LOGFT"}) {
            const EnsdfItem* a = nth(original, type, n)->item(name);
            if (a == nullptr) continue;
            ASSERT_NE(nth(back, type, n), nullptr);
            const EnsdfItem* b = nth(back, type, n)->item(name);
            ASSERT_NE(b, nullptr) << name;
            EXPECT_EQ(a->value + "|" + a->uncertainty, b->value + "|" + b->uncertainty) << name;
        }
    const EnsdfRecord* gammaBack = nullptr;
    for (const EnsdfRecord& r : back.records)
        if (r.type == "G" && r.item("E") != nullptr && r.item("E")->value == "100.0") gammaBack = &r;
    ASSERT_NE(gammaBack, nullptr);
    for (const std::string name : {"EKC", "MR"}) {
        const EnsdfItem* a = original.records[8].item(name);
        const EnsdfItem* b = gammaBack->item(name);
        ASSERT_NE(b, nullptr) << name;
        EXPECT_EQ(a->value + "|" + a->uncertainty, b->value + "|" + b->uncertainty) << name;
    }
    // FL=? and an FL of no level: no final level, the text kept and written back; so for the FL
    // of a gamma before the first level.
    const Json& gammas = *doc.get("gammasTable")->get("gammas");
    for (std::size_t g = 0; g < gammas.size(); ++g) {
        const Json& gamma = gammas.items()[g];
        const std::string energy = gamma.get("energy")->get("evaluatorInput")->str();
        if (energy == "100.0 1") continue;
        EXPECT_EQ(gamma.get("finalLevel"), nullptr) << energy;
        ASSERT_NE(gamma.get("finalLevelText"), nullptr) << energy;
    }
    EXPECT_TRUE(hasCard(out, " 47SCL G FL=?"));
    EXPECT_TRUE(hasCard(out, " 47SCL G FL=55.5"));
    EXPECT_TRUE(hasCard(out, " 47SCL G FL=30.0"));
    // A range of two limits is one mixing ratio, the whole range kept.
    const EnsdfRecord* rangeBack = nullptr;
    for (const EnsdfRecord& r : back.records)
        if (r.type == "G" && r.item("E") != nullptr && r.item("E")->value == "80.0") rangeBack = &r;
    ASSERT_NE(rangeBack, nullptr);
    ASSERT_NE(rangeBack->item("MR"), nullptr);
    EXPECT_EQ(rangeBack->item("MR")->value + "|" + rangeBack->item("MR")->uncertainty, "-1.8 LT 0.0|GT");
    expectRoundTrip(cards);
}

TEST(MeaningKept, CalculatedEndPointsLeftOutGivenOnesKept) {
    // Q 2828 25: the calculated end point 1495.5 is rounded to 1500 (30), which misses the energy
    // balance by more than half a unit of its last digit; the given 1490.3 meets it.
    const std::vector<std::string> cards = {
        " 60NI    60CO B- DECAY",
        " 60CO  P 0.0         5+                5.2714 Y  5              2828      25",
        " 60NI  N 1.0                   1.0       1.0",
        " 60NI  L 0.0         0+                STABLE",
        " 60NI  B 2828      25 0.1",
        " 60NI  L 1332.5    1 2+",
        " 60NI  B             99.9    1",
    };
    const Json doc = createdDocument(cards);
    const Json& betas = *doc.get("betasTable")->get("betas");
    EXPECT_EQ(betas.items()[0].get("energy")->get("isCalculated")->dump(0), "false");
    EXPECT_EQ(betas.items()[1].get("energy")->get("isCalculated")->dump(0), "true");
    EXPECT_EQ(betas.items()[1].get("energy")->get("evaluatorInput")->str(), "1500 30");
    const std::vector<std::string> out = rendered(doc);
    EXPECT_TRUE(hasCard(out, " 60NI  B 2828      25 0.1"));
    EXPECT_TRUE(hasCard(out, " 60NI  B             99.9    1"));
    expectRoundTrip(cards);
}

}  // namespace
}  // namespace ensdf
