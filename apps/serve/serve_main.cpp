// SPDX-License-Identifier: Apache-2.0
// torva-serve [FILE|DIR]: the analysis.toml of FILE (or DIR/analysis.toml) edited and run live in
// the browser. `torva serve` starts this program; it is a program of its own so that the HTTP
// library and what it needs are loaded by it alone, not by every `torva run`.

#include <CLI/CLI.hpp>

#include <pthread.h>
#include <signal.h>

#include <chrono>
#include <atomic>
#include <csignal>
#include <memory>
#include <thread>
#include <filesystem>
#include <iostream>
#include <string>

#include "formats/analysis_file.hpp"
#include "pdf_print.hpp"
#include "serve_api.hpp"
#include "serve_http.hpp"
#include "torva/torva.hpp"

namespace {

namespace fs = std::filesystem;

constexpr int kFailed = 2;
constexpr int kUsageError = 64;

// The analysis.toml that `given` names: itself, or the one in the folder.
bool startedFile(const std::string& given, fs::path& file, std::ostream& err) {
  std::error_code ec;
  if (fs::is_directory(given, ec)) {
    file = fs::path(given) / torva::formats::kAnalysisFileName;
    if (!fs::is_regular_file(file, ec)) {
      err << "torva serve: '" << given << "' has no " << torva::formats::kAnalysisFileName
          << " (a names.dat folder becomes one with 'torva convert')\n";
      return false;
    }
    return true;
  }
  if (const std::string problem = torva::formats::analysisSourceProblem(given); !problem.empty()) {
    err << "torva serve: " << given << ": " << problem << '\n';
    return false;
  }
  file = given;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string given = ".";
  torva::serve::ServeOptions options;
  double runLimit = 10;
  double printLimit = 60;
  bool hostGiven = false;
  CLI::App app("Design a pile live in the browser: the analysis.toml of FILE or DIR, edited and run as you type.",
               "torva serve");
  app.set_version_flag("-V,--version", std::string("torva ") + torva::versionString(), "Show the version and exit");
  app.set_help_flag("-h,--help", "Show this help and exit");
  app.get_formatter()->column_width(22);
  app.add_option("FILE|DIR", given, "The analysis.toml, or its folder (default: the current folder)")->type_name("");
  app.add_option("--port", options.port, "The port (default: 8765; 0 picks a free one)")
      ->check(CLI::Range(0, 65535).description(""))->type_name("N");
  CLI::Option* host = app.add_option("--host", options.host,
                                     "The address to listen on (default: 127.0.0.1, this machine only)")
                          ->type_name("ADDRESS");
  app.add_option("--time-limit", runLimit, "Seconds one analysis may take before its request is answered (default: 10)")
      ->check(CLI::Range(0.001, 3600.0).description(""))->type_name("S");
  app.add_option("--pdf-time-limit", printLimit, "Seconds Chromium may take to print a PDF download (default: 60)")
      ->check(CLI::Range(0.001, 3600.0).description(""))->type_name("S");
  app.footer(
      "The first line on standard output is the address to open, with the token every request\n"
      "needs. The server reads the analysis.toml and the CPT file it names in its folder, and\n"
      "writes that analysis.toml only when you save on the page. " TORVA_DOC_DIR "/serve.md\n"
      "describes the page and the API.\n"
      "\n"
      "Exit status: 0 stopped; 2 the file cannot be served or the port is taken; 64 usage error.");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    if (e.get_exit_code() == 0) return app.exit(e);
    std::cerr << "torva serve: " << e.what() << " (see 'torva serve --help')\n";
    return kUsageError;
  }
  hostGiven = host->count() > 0;
  options.runLimit = std::chrono::milliseconds(static_cast<long long>(runLimit * 1000));

  fs::path file;
  if (!startedFile(given, file, std::cerr)) return kFailed;
  // The PDF download is offered when a Chromium is there to print it.
  torva::serve::Printing printing;
  printing.chromium = torva::cli::findChromium();
  printing.limit = std::chrono::milliseconds(static_cast<long long>(printLimit * 1000));
  const auto stopping = std::make_shared<std::atomic<bool>>(false);
  printing.stop = stopping;
  // Ctrl-C, TERM and HUP are taken by a thread of their own (every thread started after this
  // inherits them blocked): the server stops, a Chromium printing is stopped and its folder
  // removed, then the program ends.
  sigset_t stops;
  sigemptyset(&stops);
  for (const int sig : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&stops, sig);
  pthread_sigmask(SIG_BLOCK, &stops, nullptr);
  const auto server = std::make_shared<torva::serve::Server>(torva::serve::Api(file, printing), options);
  std::string error;
  if (!server->bind(error)) {
    std::cerr << "torva serve: " << error << '\n';
    return kFailed;
  }
  std::cout << server->url() << std::endl;
  if (hostGiven && options.host != "127.0.0.1" && options.host != "localhost" && options.host != "::1")
    std::cerr << "torva serve: warning: listening on " << options.host
              << ": other machines that can reach it may connect (the token still guards every request)\n";
  std::cerr << "torva serve: serving " << file.string() << "; open the address above, Ctrl-C stops\n";
  if (printing.chromium.empty())
    std::cerr << "torva serve: no Chromium on the PATH, so no PDF download (Debian: apt-get install chromium)\n";
  std::signal(SIGPIPE, SIG_IGN);
  std::thread([server, stopping, stops] {
    int sig = 0;
    sigwait(&stops, &sig);
    stopping->store(true);
    server->stop();
  }).detach();
  server->listen();
  server->waitForPrintouts(std::chrono::seconds(10));
  return 0;
}
