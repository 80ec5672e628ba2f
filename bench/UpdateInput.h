#pragma once
// The update benchmark's input: a base document created from a synthetic data
// set of a given number of levels, and its rendering with one field edited.

#include <string>
#include <vector>

#include "Synthetic.h"
#include "create/Create.h"
#include "generate/Generate.h"
#include "json/Json.h"

namespace synth {

struct UpdateInput {
    ensdf::Json base;
    std::vector<std::string> rendered;
    std::vector<std::string> edited;
};

inline UpdateInput updateInput(std::size_t levels) {
    UpdateInput in;
    ensdf::CreateOptions options;
    options.historyDate = "2026-01-01";
    ensdf::CreateReport report;
    in.base = ensdf::createJsonFromEnsdf(decayCards(levels * 8 + 8), options, report);
    ensdf::Json scratch = in.base;  // rendering sets used marks; keep the base pristine
    in.rendered = ensdf::jsonToEnsdf(scratch, ensdf::JsonToEnsdfOptions{}).cards;
    in.edited = in.rendered;
    // One field: the intensity (columns 22-29) of the gamma in the middle of the file.
    std::vector<std::size_t> gammas;
    for (std::size_t i = 0; i < in.edited.size(); ++i)
        if (in.edited[i].size() > 8 && in.edited[i].substr(5, 3) == "  G") gammas.push_back(i);
    if (!gammas.empty()) {
        std::string& card = in.edited[gammas[gammas.size() / 2]];
        card.resize(80, ' ');
        card.replace(21, 8, "55.5    ");
        while (!card.empty() && card.back() == ' ') card.pop_back();
    }
    return in;
}

}  // namespace synth
