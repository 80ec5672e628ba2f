#pragma once
// The extension member that keeps the fields, flags and column marks of a record that the schema
// has no place for (a gamma's coincidence flag, a level's MS or G=, a gamma's K/T= or %IG=, the
// identification record's DATE and PUB, flags no comment names, ...). It is an object in the
// object of the record (header, level, gamma, beta, alpha), one member per field, named as the
// ENSDF field: {"MS": {"value": "M1"}, "%IG": {"value": "12.3", "uncertainty": "4"}}. The texts
// are those of the card: "uncertainty" holds the digits or the limit symbol (LT, GE, AP, ...),
// "nsrKeys" the reference keys of a continuation item; empty texts are left out. The rendering
// writes a field of the record's fixed columns back in its columns, any other as a continuation
// item, and the flags ("FLAG") in column 77 or on a flag card.

#include <string_view>

#include "ensdf/Continuation.h"
#include "ensdf/EnsdfTypes.h"
#include "json/Json.h"

namespace ensdf {

inline constexpr std::string_view kKeptFields = "keptFields";
// The name under which the flags of a record that no comment names are kept.
inline constexpr std::string_view kKeptFlags = "FLAG";
// The name under which a parent keeps the number in column 9 of its P and N cards.
inline constexpr std::string_view kKeptParentNumber = "COL9";
// The text of the columns of an N card (65-80) and of a PN card (32-41) that belong to no field,
// kept by the parent and by the header.
inline constexpr std::string_view kNormalizationStray = "COL65";
inline constexpr std::string_view kProductionStray = "COL32";
// The name under which a parent keeps a NUCID that names no known element (columns 1-5 as written),
// and a history entry the NUCID of its record when it is not the data set's.
inline constexpr std::string_view kKeptNucid = "NUCID";
// The name under which a parent keeps the column 9 of its N card when it is not that of its P card
// (a blank as " ").
inline constexpr std::string_view kKeptNormalizationNumber = "NCOL9";
// The member of a table comment that keeps the lines of a tabular comment (t in column 7) as
// written, one string per card (columns 10-80, an empty line as one blank), so that the rendering
// writes the table back in its layout; "text" still holds the words.
inline constexpr std::string_view kTableLines = "tableLines";
// The member (true) of a table comment without columns whose text a general comment of the data set
// also has: that general comment is one of its own, written as given, not a copy of the table
// comment to be written once.
inline constexpr std::string_view kGeneralTextApart = "generalTextApart";
// The document's member that keeps the data-set comments about delayed particles (letter D),
// the general comments with a particle letter in column 9 and those whose field list is reference
// keys, which the document's comments cannot place: one object per comment, {"recordType": "D", "column9": "P", "fields": "IP(a)", "text": "..."}
// (a blank letter or column 9 and an empty field list left out), the text as a comment's text in
// the document ("Document: " before that of a documentation comment), the field list as written
// (flags included); a tabular comment's lines (t in column 7) also in "tableLines", as a table
// comment keeps them.
inline constexpr std::string_view kParticleComments = "particleComments";
// Whether creation keeps the data-set comment in particleComments. A general comment whose field list
// is reference keys (`2001He35$ Source of ...`) is kept there too: as a label in the document's
// comments it would be a text that begins "2001He35: ", and many texts begin so.
inline bool isParticleComment(const EnsdfComment& comment) {
    if (comment.recordType == 'D') return true;
    if (comment.recordType != ' ') return false;
    return comment.column9 != ' ' ||
           (comment.kind != 'T' && comment.kind != 't' && isNsrKeyList(comment.fields));
}
// The particleComments element of such a comment, its text already in the markup of comments.
Json particleCommentValue(const EnsdfComment& comment, std::string_view text, const Json::allocator_type& alloc = {});
// The parent's member that keeps the comments of the normalization record that no normalization
// value of the document takes (a comment without field list, or on a normalization not given),
// as the texts of a "comments" array (a tabular one as an object of its "text" and "tableLines");
// the rendering writes them after the normalization card.
inline constexpr std::string_view kNormalizationComments = "normalizationComments";

// The JSON form of one kept field.
Json keptFieldValue(const EnsdfItem& item, const Json::allocator_type& alloc = {});
// The item a kept field stands for; a value of another kind gives an empty item.
EnsdfItem keptFieldItem(const Json& value);
// A field the update keeps as text when the document holds kept fields: the record's fields
// without a place in the schema that creation keeps in this member.
bool isKeptFieldName(std::string_view recordType, std::string_view name, std::string_view decayMode);

}  // namespace ensdf
