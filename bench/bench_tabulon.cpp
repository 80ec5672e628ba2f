// In-process timings of tabulon's modes on synthetic inputs: reading cards,
// creation of decay data sets of 25,000, 100,000 and 400,000 cards (1x, 4x,
// 16x), and the update of documents of 2,000 and 8,000 levels with a
// one-field edit (the 16x update, 32,000 levels, runs as a program only). Items
// per second are cards.

#include <benchmark/benchmark.h>

#include <string>

#include "Synthetic.h"
#include "UpdateInput.h"
#include "create/Create.h"
#include "ensdf/CardReader.h"
#include "update/Update.h"

namespace {

std::size_t bytesOf(const std::vector<std::string>& cards) {
    std::size_t n = 0;
    for (const auto& c : cards) n += c.size() + 1;
    return n;
}

void BM_ParseEnsdf(benchmark::State& state) {
    const auto cards = synth::decayCards(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        auto ds = ensdf::parseEnsdf(cards);
        benchmark::DoNotOptimize(ds);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * cards.size()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytesOf(cards)));
}

void BM_Create(benchmark::State& state) {
    const auto cards = synth::decayCards(static_cast<std::size_t>(state.range(0)));
    ensdf::CreateOptions options;
    options.historyDate = "2026-01-01";
    for (auto _ : state) {
        ensdf::CreateReport report;
        ensdf::Json doc = ensdf::createJsonFromEnsdf(cards, options, report);
        benchmark::DoNotOptimize(doc);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * cards.size()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytesOf(cards)));
    state.counters["us_per_card"] = benchmark::Counter(
        static_cast<double>(state.iterations() * cards.size()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}

void BM_Update(benchmark::State& state) {
    const auto in = synth::updateInput(static_cast<std::size_t>(state.range(0)));
    ensdf::UpdateOptions options;
    options.historyDate = "2026-01-01";
    std::size_t modifications = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ensdf::Json doc = in.base;
        state.ResumeTiming();
        auto report = ensdf::updateJsonFromEnsdf(doc, in.edited, options);
        modifications = report.modifications.size();
        benchmark::DoNotOptimize(doc);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * in.edited.size()));
    state.counters["cards"] = static_cast<double>(in.edited.size());
    state.counters["modifications"] = static_cast<double>(modifications);
}

}  // namespace

BENCHMARK(BM_ParseEnsdf)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Create)->Arg(25000)->Arg(100000)->Arg(400000)->Unit(benchmark::kMillisecond);
// bench/run.sh times the 32,000-level update as a program run only: it would
// add minutes here while the update grows faster than its input.
BENCHMARK(BM_Update)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
