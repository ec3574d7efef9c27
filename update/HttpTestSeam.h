#pragma once

#include <cstdint>
#include <optional>
#include <string>

// What tests replace in the HTTP client: the program never calls this. The
// API base and the only trusted certificates (a CA file instead of the
// system's store), shorter time-outs and a smaller bound on downloads whose
// size the update check did not give.
struct HttpTestSeam {
  std::string apiBase;
  std::string caFile;
  int connectMs = 60000;
  int sendMs = 30000;
  int receiveMs = 30000;
  int64_t unsizedDownloadLimit = 256 * 1024 * 1024;
};

void SetHttpTestSeam(std::optional<HttpTestSeam> seam);
std::optional<HttpTestSeam> GetHttpTestSeam();
