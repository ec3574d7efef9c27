#include "tests/update/HttpsTestServer.h"

#include <gtest/gtest.h>
#include <json/writer.h>

#include <stdexcept>

#include "storage/JsonReader.h"

namespace updatetest {

HttpsTestServer& HttpsTestServer::Get() {
  static HttpsTestServer server;
  return server;
}

HttpsTestServer::HttpsTestServer()
    : process_({"/usr/bin/env", "python3", TQ580_HTTPS_SERVER, "--certs", TQ580_UPDATE_CERTS}) {
  auto line = process_.ReadLine(20000);
  auto ports = line ? ParseJsonText(*line) : std::nullopt;
  if (!ports || !ports->isObject()) throw std::runtime_error("the HTTPS test server did not start");
  for (const auto& name : ports->getMemberNames()) ports_[name] = (*ports)[name].asInt();
}

std::string HttpsTestServer::Url(const std::string& path, const std::string& listener) const {
  const char* host = listener == "other" ? "127.0.0.1" : "localhost";
  const char* scheme = listener == "plain" ? "http" : "https";
  return std::string(scheme) + "://" + host + ":" + std::to_string(Port(listener)) + path;
}

std::string HttpsTestServer::CaFile() const { return std::string(TQ580_UPDATE_CERTS) + "/ca.pem"; }

void HttpsTestServer::Route(const Json::Value& route) {
  Json::StreamWriterBuilder writer;
  writer["indentation"] = "";
  ASSERT_TRUE(process_.Write(Json::writeString(writer, route) + "\n"));
  // Requests logged before it and not read are dropped with the answer.
  std::optional<std::string> line;
  do {
    line = process_.ReadLine();
  } while (line && *line != "ok");
  EXPECT_EQ(line, "ok");
}

Json::Value HttpsTestServer::NextRequest(int timeoutMs) {
  auto line = process_.ReadLine(timeoutMs);
  if (!line) return Json::Value();
  auto parsed = ParseJsonText(*line);
  return parsed ? *parsed : Json::Value();
}

void HttpsTestServer::Drain() {
  while (process_.ReadLine(30)) {
  }
}

std::vector<std::string> HeaderValues(const Json::Value& request, const std::string& name) {
  std::vector<std::string> values;
  for (const auto& header : request["headers"]) {
    std::string key = header[0].asString();
    if (key.size() == name.size() &&
        std::equal(key.begin(), key.end(), name.begin(),
                   [](char a, char b) { return std::tolower(a) == std::tolower(b); }))
      values.push_back(header[1].asString());
  }
  return values;
}

std::string BodyOf(const Json::Value& request) {
  const std::string hex = request["body_hex"].asString();
  std::string bytes;
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  return bytes;
}

}  // namespace updatetest
