// Errors carry their kind and place beside the message the program shows: callers branch on the
// kind, and the message stays the text users know.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "json/Error.h"
#include "json/Json.h"

namespace ensdf {
namespace {

// Returns the Error the thrower raises. Any other exception type passes through to the test.
Error caught(void (*thrower)()) {
    try {
        thrower();
    } catch (const Error& e) {
        return e;
    }
    ADD_FAILURE() << "no Error thrown";
    // A dummy value, so the test can go on after the failure is recorded.
    return Error(ErrorKind::Internal, "none");
}

TEST(Error, ParseErrorsTellLineAndColumn) {
    const Error e = caught([] { Json::parse("{\n  \"a\" 1}"); });
    EXPECT_EQ(e.kind(), ErrorKind::BadJson);
    EXPECT_STREQ(e.what(), "JSON parse error at line 2, column 7: ':' expected");
    EXPECT_EQ(e.place().line, 2u);
    EXPECT_EQ(e.place().column, 7u);
    // The text was parsed from a string, not a file, so no file name is attached.
    EXPECT_EQ(e.place().file, "");
}

TEST(Error, FilesThatCannotBeOpenedOrAreNotJson) {
    namespace fs = std::filesystem;
    // The process id in the folder name keeps test runs that happen at the same time from sharing
    // files.
    const fs::path dir = fs::temp_directory_path() / ("tabulon-error-test-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string bad = (dir / "bad.json").string();
    std::ofstream(bad) << "[1,\n2 3]";
    const struct {
        std::string path;
        ErrorKind kind;
        std::string message;
        std::size_t line;
    } cases[] = {
        {(dir / "missing.json").string(), ErrorKind::CannotOpen, "cannot open " + (dir / "missing.json").string(), 0},
        {dir.string(), ErrorKind::CannotOpen, "cannot open " + dir.string(), 0},  // a folder is no file
        {bad, ErrorKind::BadJson, "JSON parse error at line 2, column 3: ',' or ']' expected", 2},
    };
    for (const auto& c : cases) {
        try {
            Json::parseFile(c.path);
            // Reached only when parseFile returns without throwing.
            ADD_FAILURE() << c.path;
        } catch (const Error& e) {
            EXPECT_EQ(e.kind(), c.kind) << c.path;
            EXPECT_EQ(e.what(), c.message) << c.path;
            EXPECT_EQ(e.place().file, c.path);
            EXPECT_EQ(e.place().line, c.line) << c.path;
        }
    }
    fs::remove_all(dir);
}

// Told of a file, an error names it first, unless its message names it already.
TEST(Error, RethrownInAFile) {
    const struct {
        void (*thrower)();
        ErrorKind kind;
        const char* message;
    } cases[] = {
        {[] { throw Error(ErrorKind::BadJson, "JSON parse error at line 1, column 1: value expected"); },
         ErrorKind::BadJson, "m.json: JSON parse error at line 1, column 1: value expected"},
        {[] { throw Error(ErrorKind::CannotOpen, "cannot open x.json"); }, ErrorKind::CannotOpen, "cannot open x.json"},
        {[] { throw Error(ErrorKind::CannotRead, "cannot read x.json"); }, ErrorKind::CannotRead, "cannot read x.json"},
        {[] { throw std::runtime_error("something else"); }, ErrorKind::Internal, "m.json: something else"},
    };
    for (const auto& c : cases) {
        try {
            try {
                c.thrower();
            } catch (const std::exception&) {
                // rethrowInFile takes no exception argument, so it is called inside the handler
                // while the caught exception is still active.
                rethrowInFile("m.json");
            }
        } catch (const Error& e) {
            EXPECT_EQ(e.kind(), c.kind) << c.message;
            EXPECT_STREQ(e.what(), c.message);
            // Messages about opening and reading already name their own file, so the file in the
            // place is not checked for them.
            if (c.kind != ErrorKind::CannotOpen && c.kind != ErrorKind::CannotRead) {
                EXPECT_EQ(e.place().file, "m.json");
            }
        }
    }
}

}  // namespace
}  // namespace ensdf
