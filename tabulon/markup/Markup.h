#pragma once
// ENSDF special-character markup (|a, {+2}, {Itext}) to LaTeX-style markup and back.

#include <string>
#include <string_view>
#include <vector>

namespace ensdf {

// Problems are appended to *problems when it is not null.
std::string ensdfToLatex(std::string_view text, std::vector<std::string>* problems = nullptr);
std::string latexToEnsdf(std::string_view text, std::vector<std::string>* problems = nullptr);

}  // namespace ensdf
