// Values moving between documents that own their memory: whatever is put into a document, or
// taken out of one, stays intact when the other side is gone.
#include <gtest/gtest.h>

#include <memory_resource>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "json/Json.h"

using ensdf::Json;

namespace {

std::string compact(const Json& j) { return j.dump(0); }

TEST(JsonArena, HeapValuesPutIntoAParsedDocumentStayAfterTheirOriginals) {
    Json doc = Json::parse(R"({"a": [1]})");
    {
        Json entry = Json::object();
        entry.set("text", Json::string("a text longer than any inline string buffer"));
        entry.set("n", Json::number(2.5));
        doc.set("b", entry);                       // copied
        doc.get("a")->items().push_back(std::move(entry));  // moved
    }
    EXPECT_EQ(compact(doc),
              "{\n\"a\": [\n1,\n{\n\"text\": \"a text longer than any inline string buffer\",\n\"n\": 2.5\n}\n],\n"
              "\"b\": {\n\"text\": \"a text longer than any inline string buffer\",\n\"n\": 2.5\n}\n}");
}

TEST(JsonArena, SubtreesTakenFromADocumentOutliveIt) {
    Json target = Json::parse(R"({"kept": true})");
    Json copied;
    {
        Json source = Json::parse(R"({"x": {"long key of more than fifteen bytes": "and a long string value, too"}})");
        target.set("moved", std::move(*source.get("x")));  // into another document: copied there
        copied = *source.get("x");                         // moved-from, still a value
        Json whole = source;                               // a copy of the whole document
        source = Json();
        EXPECT_EQ(compact(whole), "{\n\"x\": null\n}");
    }
    EXPECT_EQ(compact(target),
              "{\n\"kept\": true,\n\"moved\": {\n\"long key of more than fifteen bytes\": "
              "\"and a long string value, too\"\n}\n}");
    EXPECT_TRUE(copied.isNull());
}

// A value move-constructed out of a document, with no allocator to say where it goes, is a heap
// value: it must not point into the document's arena, which goes with the document.
TEST(JsonArena, ValuesMoveConstructedOutOfADocumentOutliveIt) {
    const std::string text = R"({"k": {"long key of more than fifteen bytes": ["and a long string value, too", 2.50]},)"
                             R"( "s": "a string of more than fifteen bytes"})";
    std::optional<Json> doc = Json::parse(text);
    Json out(std::move(*doc->get("k")));
    std::vector<Json> kept;
    kept.push_back(std::move(*doc->get("s")));
    EXPECT_TRUE(doc->get("k")->isNull());  // moved from, as after any move
    EXPECT_EQ(out.allocator().resource(), std::pmr::new_delete_resource());
    doc.reset();
    Json reuse = Json::parse(text);  // likely to take the freed blocks back
    EXPECT_EQ(compact(out), "{\n\"long key of more than fifteen bytes\": [\n\"and a long string value, too\",\n2.50\n]\n}");
    EXPECT_EQ(kept[0].asString(), "a string of more than fifteen bytes");
    out.set("more", Json::string("another string of more than fifteen bytes"));
    EXPECT_EQ(out.get("more")->asString(), "another string of more than fifteen bytes");
}

// A key moved out of a document with its member, with no allocator to say where it goes, is on
// the heap like the value beside it: it must not point into the document's arena either.
TEST(JsonArena, KeysMovedOutOfADocumentOutliveIt) {
    const std::string text = R"({"a long key of more than fifteen bytes": "a long value of more than fifteen bytes",)"
                             R"( "short": 1})";
    std::optional<Json> doc = Json::parse(text);
    std::vector<Json::Member> members;
    for (Json::Member& member : doc->members()) members.push_back(std::move(member));
    Json::Text key(std::move(members[0].first));
    doc.reset();
    Json reuse = Json::parse(R"({"another key, longer than fifteen": "and another value, also long"})");
    EXPECT_EQ(key.view(), "a long key of more than fifteen bytes");
    EXPECT_EQ(members[0].second.asString(), "a long value of more than fifteen bytes");
    EXPECT_EQ(members[1].first.view(), "short");
}

TEST(JsonArena, DocumentsMoveWithTheirArena) {
    std::vector<Json> documents;
    for (int i = 0; i < 3; ++i) documents.push_back(Json::parse("[\"" + std::string(40, 'a' + i) + "\"]"));
    Json list = Json::array();
    for (Json& d : documents) list.items().push_back(std::move(d));
    documents.clear();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[2][0].asString(), std::string(40, 'c'));
    std::optional<Json> holder;
    holder.emplace(std::move(list[1]));
    list = Json();
    EXPECT_EQ((*holder)[0].asString(), std::string(40, 'b'));
}

TEST(JsonArena, ADocumentBecomesOneOfItsOwnValues) {
    Json doc = Json::parse(R"({"inner": {"deep": ["a string of more than fifteen bytes"]}, "n": 1.50})");
    doc = std::move(*doc.get("inner"));
    EXPECT_EQ(compact(doc), "{\n\"deep\": [\n\"a string of more than fifteen bytes\"\n]\n}");
    doc.set("more", Json::number(3));
    EXPECT_EQ(compact(doc), "{\n\"deep\": [\n\"a string of more than fifteen bytes\"\n],\n\"more\": 3\n}");

    Json other = Json::parse(R"({"n": 1.50, "s": "x"})");
    other = Json(*other.get("n"));
    EXPECT_EQ(compact(other), "1.50");

    Json texts = Json::parse(R"({"t": "a string of more than fifteen bytes"})");
    texts = Json::string(texts.get("t")->asString());  // made before the document it reads from goes
    EXPECT_EQ(texts.asString(), "a string of more than fifteen bytes");
}

TEST(JsonArena, ValuesBuiltInADocumentsArenaGiveTheSameDocument) {
    Json onHeap = Json::object();
    Json inArena = Json::document();
    for (Json* doc : {&onHeap, &inArena}) {
        const Json::allocator_type alloc = doc->allocator();
        Json rows = Json::array(alloc);
        for (int i = 0; i < 100; ++i) {
            Json row = Json::object(alloc);
            row.add("index", Json::number(i, alloc));
            row.add("label", Json::string("row number " + std::to_string(i) + " of the table", alloc));
            row.set("index", Json::number(i * 2, alloc));  // replaced in place
            rows.items().push_back(std::move(row));
        }
        doc->set("rows", std::move(rows));
        doc->get("rows")->items().erase(doc->get("rows")->items().begin());
    }
    EXPECT_EQ(onHeap.dump(), inArena.dump());
    EXPECT_EQ(inArena.get("rows")->size(), 99u);
    EXPECT_EQ((*inArena.get("rows"))[0].get("index")->asString(), "2");
    EXPECT_TRUE(inArena.unusedPaths().empty());
}

}  // namespace

// Keys and texts of up to 15 bytes are held in the value itself, longer ones in its memory:
// texts on both sides of that boundary survive building, copying into a document, moving
// between documents and reading back.
TEST(JsonArena, TextsAroundTheInlineLengthKeepTheirBytes) {
    for (const std::size_t n : {0, 1, 14, 15, 16, 17, 100}) {
        const std::string key(n, 'k');
        const std::string text = std::string(n, 't') + std::string(n > 0 ? 1 : 0, '\0');
        Json heap = Json::object();
        heap.set(key, Json::string(text));
        heap.members().emplace_back(key + "2", Json::number(1.5));
        Json doc = Json::document();
        {
            Json source = Json::parse(heap.dump());
            doc.set("copied", heap);
            doc.set("moved", std::move(source));
        }
        for (const char* name : {"copied", "moved"}) {
            const Json* value = doc.get(name)->get(key);
            ASSERT_NE(value, nullptr) << name << " " << n;
            EXPECT_EQ(value->asString(), text) << name << " " << n;
            EXPECT_EQ(doc.get(name)->members().back().first, key + "2") << name << " " << n;
        }
        EXPECT_EQ(Json::parse(doc.dump()).dump(), doc.dump()) << n;
    }
}
