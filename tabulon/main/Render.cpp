#include "main/Render.h"

namespace ensdf {

JsonToEnsdfResult renderForEditing(const Json& document) {
    JsonToEnsdfOptions options;
    options.writeFinalLevels = true;  // as the update renders its base; no identification date
    return jsonToEnsdf(document, options);
}

void writeCardText(std::ostream& out, const std::vector<std::string>& cards) {
    for (const std::string& card : cards) {
        out.write(card.data(), static_cast<std::streamsize>(card.size()));
        out.put('\n');
    }
}

}  // namespace ensdf
