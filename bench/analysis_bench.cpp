// Speed of complete analyses: all nine methods, 500 segments, 1000 CPT points and 100
// verification depths, in memory and through files.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench_case.hpp"
#include "torva/torva.hpp"

namespace {

torva::RunOptions quietOptions() {
  torva::RunOptions options;
  options.fixedClock = torva::DateTime{2026, 1, 1, 0, 0, 0};
  return options;
}

void BM_AnalysisInMemory(benchmark::State& state) {
  torva::MemoryRun run;
  run.files = {"bench", "bench.inp", "bench.out", "bench.plt", "bench.cpt"};
  run.inputText = torva::bench::offshoreInput();
  run.cptText = torva::bench::offshoreCpt();
  const torva::RunOptions options = quietOptions();
  for (auto _ : state) {
    const int32_t code = torva::runInMemory(run, options);
    if (code != 0) state.SkipWithError("the analysis did not complete");
    benchmark::DoNotOptimize(run.report.data());
  }
  state.counters["report_bytes"] = static_cast<double>(run.report.size());
}
BENCHMARK(BM_AnalysisInMemory)->Unit(benchmark::kMillisecond);

void BM_AnalysisThroughFiles(benchmark::State& state) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::temp_directory_path() / "torva-bench";
  fs::create_directories(folder);
  std::ofstream(folder / "bench.inp") << torva::bench::offshoreInput();
  std::ofstream(folder / "bench.cpt") << torva::bench::offshoreCpt();
  std::ofstream(folder / "names.dat")
      << "bench\n\n\n1\nbench.inp\nbench.out\nbench.plt\nbench.cpt\n";
  torva::RunOptions options = quietOptions();
  options.workingFolder = folder;
  for (auto _ : state) {
    if (torva::runFromNamesFile(options) != 0) state.SkipWithError("the analysis did not complete");
  }
  fs::remove_all(folder);
}
BENCHMARK(BM_AnalysisThroughFiles)->Unit(benchmark::kMillisecond);

}  // namespace
