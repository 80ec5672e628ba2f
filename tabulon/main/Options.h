#pragma once
// The option values of one run of the command line, shared by its modes.

#include <string>
#include <vector>

namespace ensdf {

struct CliOptions {
    std::string inputPath;            // the (last) positional argument
    std::vector<std::string> inputs;  // every positional argument, for --all
    std::string basePath;
    std::string outputPath;  // empty: standard output
    std::string reportPath;  // empty: standard error
    std::string renderPath;  // --render: the JSON document to export as ENSDF
    std::string drawPath;    // --draw: the JSON document whose level scheme is drawn
    std::string outDir;      // --all: the folder of the documents
    unsigned threads = 0;    // --all: data sets converted at a time; 0: one per core
    std::string historyAuthor;
    std::string historyComment;
    std::string historyDate;
    bool ensdfRounding = false;
    bool strict = false;
    bool quiet = false;
    bool all = false;
};

}  // namespace ensdf
