// End points the data set gives but the energies would also give.

#include "create/Builder.h"
#include "schema/Endpoint.h"

namespace ensdf {

// Marks the beta end points that the data set gives but that calculatedEndpoints would also derive
// from the energy balance. It does this by adding isCalculated false to their energy objects. Only
// betas within both list lengths are visited, and an isCalculated that is already there is never
// replaced.
void markGivenEndpoints(Json& document) {
    const std::vector<bool> byBalance = calculatedEndpoints(kCreatedDialect, document);
    Json* table = document.get("betasTable");
    Json* betas = table == nullptr ? nullptr : table->get("betas");
    if (betas == nullptr || !betas->isArray()) return;
    for (std::size_t i = 0; i < byBalance.size() && i < betas->size(); ++i) {
        if (!byBalance[i]) continue;
        Json* energy = (*betas)[i].get("energy");
        if (energy == nullptr || !energy->isObject() || energy->get("isCalculated") != nullptr) continue;
        energy->set("isCalculated", Json::boolean(false, energy->allocator()));
    }
}

}  // namespace ensdf
