// JSON parse and dump of one ~20 MB document of the creation's shape with the
// project's Json, nlohmann::ordered_json and RapidJSON's DOM, in the same run.
// Bytes per second are those of the input text for parsing and of the written
// text for dumping (all three write with an indentation of 4).

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>
#include <string>

#include "Synthetic.h"
#include "json/Json.h"

namespace {

const std::string& document() {
    static const std::string text = [] {
        const char* mb = std::getenv("BENCH_JSON_MB");
        const std::size_t bytes = static_cast<std::size_t>((mb ? std::atof(mb) : 20.0) * 1e6);
        return synth::creationShapedJson(bytes);
    }();
    return text;
}

void BM_Parse_Json(benchmark::State& state) {
    const std::string& text = document();
    for (auto _ : state) {
        ensdf::Json doc = ensdf::Json::parse(text);
        benchmark::DoNotOptimize(doc);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_Parse_NlohmannOrdered(benchmark::State& state) {
    const std::string& text = document();
    for (auto _ : state) {
        nlohmann::ordered_json doc = nlohmann::ordered_json::parse(text);
        benchmark::DoNotOptimize(doc);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_Parse_RapidJSON(benchmark::State& state) {
    const std::string& text = document();
    for (auto _ : state) {
        rapidjson::Document doc;
        doc.Parse(text.data(), text.size());
        if (doc.HasParseError()) state.SkipWithError("RapidJSON parse error");
        benchmark::DoNotOptimize(doc);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_Dump_Json(benchmark::State& state) {
    const ensdf::Json doc = ensdf::Json::parse(document());
    std::size_t size = 0;
    for (auto _ : state) {
        std::string out = doc.dump(4);
        size = out.size();
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}

void BM_Dump_NlohmannOrdered(benchmark::State& state) {
    const nlohmann::ordered_json doc = nlohmann::ordered_json::parse(document());
    std::size_t size = 0;
    for (auto _ : state) {
        std::string out = doc.dump(4);
        size = out.size();
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}

void BM_Dump_RapidJSON(benchmark::State& state) {
    rapidjson::Document doc;
    doc.Parse(document().data(), document().size());
    std::size_t size = 0;
    for (auto _ : state) {
        rapidjson::StringBuffer buffer;
        rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
        writer.SetIndent(' ', 4);
        doc.Accept(writer);
        size = buffer.GetSize();
        benchmark::DoNotOptimize(buffer.GetString());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}

}  // namespace

BENCHMARK(BM_Parse_Json)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Parse_NlohmannOrdered)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Parse_RapidJSON)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Dump_Json)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Dump_NlohmannOrdered)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Dump_RapidJSON)->Unit(benchmark::kMillisecond);

// Large blocks from the heap and freed memory kept: otherwise each 20 MB output text is a
// fresh mmap whose pages fault in again on every iteration, and how often that happens
// depends on what the benchmarks before it freed, not on the library measured.
int main(int argc, char** argv) {
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
