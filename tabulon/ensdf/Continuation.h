#pragma once
// Continuation items such as BE=1.23 4, T>2.5 NS, MR AP 0.5, and the
// spectral-shape flag that may precede a piece or a comment text.

#include <cstddef>
#include <string>
#include <string_view>

#include "ensdf/EnsdfTypes.h"

namespace ensdf {

bool parseContinuationItem(std::string_view text, std::string& name, EnsdfItem& item);
bool isNsrKeyList(std::string_view text);
// 9 when the text begins with a spectral-shape flag, else 0.
std::size_t shapeFlagAt(std::string_view text);
// True when the text in upper case is EXP.SHAPE.
bool isShapeFlag(std::string_view text);

}  // namespace ensdf
