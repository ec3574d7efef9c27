#pragma once

#include <optional>
#include <string>

// What tests replace in the HTTP client: the program never calls this. The
// API base and the only trusted certificates (a CA file instead of the
// system's store), and shorter time-outs.
struct HttpTestSeam {
  std::string apiBase;
  std::string caFile;
  int connectMs = 60000;
  int sendMs = 30000;
  int receiveMs = 30000;
};

void SetHttpTestSeam(std::optional<HttpTestSeam> seam);
std::optional<HttpTestSeam> GetHttpTestSeam();
