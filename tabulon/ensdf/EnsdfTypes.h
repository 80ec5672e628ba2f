#pragma once
// The in-memory form of one ENSDF data set: records with their named fields,
// flags and attached comments, the free comments, and the reader's warnings.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ensdf/Warning.h"

namespace ensdf {

// One fixed field of a record layout; columns are 1-based and inclusive.
struct FieldColumns {
    std::string_view name;
    int first = 0;
    int last = 0;
    int uncFirst = 0;  // 0 and 0 when the field has no uncertainty columns
    int uncLast = 0;
};

struct EnsdfItem {
    std::string value;
    std::string uncertainty;  // digits, an asymmetric form, or LT GT LE GE AP CA SY
    std::string nsrKeys;      // comma-separated reference keys of a continuation item

    bool operator==(const EnsdfItem&) const = default;
};

struct EnsdfComment {
    char kind = 'C';        // column 7: C D T c d t
    char recordType = ' ';  // column 8; blank for a general comment
    char column9 = ' ';     // the particle letter (P, N, A) or the parent's number
    std::string fields;     // heading field names, "Exp.shape", or empty
    std::string text;
    std::vector<std::string> lines;  // columns 10-80 of every card, right-trimmed
    std::size_t cardIndex = 0;

    bool operator==(const EnsdfComment&) const = default;
};

struct EnsdfRecord {
    std::string type;   // ID H P N PN L G B E A Q ..., or two characters when not recognised
    std::string nucid;  // columns 1-5, not trimmed
    char column9 = ' ';
    std::vector<std::pair<std::string, EnsdfItem>> items;
    // Continuation items of a level, gamma, beta or alpha that name a field the record already
    // has, with another value, in card order: the first value is the field's, the others are
    // kept here (also a gamma's M= that is a number: an M-shell value, not a multipolarity).
    std::vector<std::pair<std::string, EnsdfItem>> repeated;
    std::string flags;
    std::vector<EnsdfComment> comments;
    std::size_t cardIndex = 0;
    std::string card;  // first card, truncated to 80 columns, right-trimmed

    // The first item with exactly this name, or nullptr.
    const EnsdfItem* item(std::string_view name) const;
    EnsdfItem* item(std::string_view name);
    // Replaces the texts of an existing item in place, else appends.
    void setItem(std::string_view name, const EnsdfItem& value);

    bool operator==(const EnsdfRecord&) const = default;
};

struct EnsdfDataset {
    std::vector<EnsdfComment> comments;  // comments attached to no record
    std::vector<EnsdfRecord> records;
    std::vector<Warning> warnings;

    bool operator==(const EnsdfDataset&) const = default;
};

}  // namespace ensdf
