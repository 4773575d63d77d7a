// Speed of complete analyses: all nine methods, 500 segments, 1000 CPT points and 100
// verification depths, in memory and through files.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "torva/torva.hpp"

namespace {

// An SI offshore pipe, 45 m embedded in 50 m of layered sand and clay, increment 0.1 m
// (500 segments, 451 penetration points), every method switched on.
std::string largeInput() {
  std::ostringstream in;
  in << "BENCHMARK: OPEN-ENDED PIPE 1500 MM, ALL METHODS\nTORVA\nBENCH-1\n";
  in << "2 10 6 0\n";
  in << "0 0 1500 1400 210000000 45 0\n";
  in << "0 0 0\n";
  in << "0 0.1 1 0 4 1 0\n";
  in << "1 1 1 1 1 1 1 1 1\n";
  in << "50 0\n";
  const char* rows[] = {
      "0 1 0.8 10 32 0\n0 0 0 15 0 0 0 40 3000 1 1 0\n",
      "15 1 0.8 10 34 0\n0 0 0 30 0 0 0 60 5000 1 1 0\n",
      "15 2 1 8 0 0\n0 0 60 30 2 25 0 50 2000 1 1 0\n",
      "30 2 1 8 0 0\n0 0 120 60 1.5 30 0 80 3000 1 1 0\n",
      "30 1 0.8 11 36 0\n0 0 0 40 0 0 0 90 8000 1 1 0\n",
      "50 1 0.8 11 37 0\n0 0 0 50 0 0 0 110 9000 1 1 0\n",
  };
  for (const char* r : rows) in << r;
  in << "1\n100\n";
  for (int j = 1; j <= 100; ++j) in << 0.45 * j << "\n";
  in << "2 1.0\n0 0 0\n0 0\n0 0.0\n";
  return in.str();
}

// 1000 cone readings every 0.05 m, rising with depth with a clay dip.
std::string largeCpt() {
  std::ostringstream cpt;
  cpt << "0 1000\n";
  for (int j = 1; j <= 1000; ++j) {
    const double z = 0.05 * j;
    const double qc = (z > 15 && z < 30) ? 1500 + 40 * z : 4000 + 500 * z + 800 * std::sin(z);
    cpt << z << " " << qc << "\n";
  }
  return cpt.str();
}

torva::RunOptions quietOptions() {
  torva::RunOptions options;
  options.fixedClock = torva::DateTime{2026, 1, 1, 0, 0, 0};
  return options;
}

void BM_AnalysisInMemory(benchmark::State& state) {
  torva::MemoryRun run;
  run.files = {"bench", "bench.inp", "bench.out", "bench.plt", "bench.cpt"};
  run.inputText = largeInput();
  run.cptText = largeCpt();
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
  std::ofstream(folder / "bench.inp") << largeInput();
  std::ofstream(folder / "bench.cpt") << largeCpt();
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
