#include <gtest/gtest.h>

#include <string>

#include "tests/support/TraceCapture.h"
#include "tests/update/UpdateTestSupport.h"
#include "update/CHttpClient.h"

namespace {

using updatetest::BodyOf;

class CheckForUpdateTest : public updatetest::HttpsTest {
 protected:
  UpdateInfo Check(const std::string& reply, int version, int firmware,
                   const std::string& key = "OVRIN_2_M1_MOUSE_3") {
    server().Route(Route("/api/updates", 200, reply));
    return client_.CheckForUpdate(key, version, firmware);
  }
  CHttpClient client_;
};

TEST_F(CheckForUpdateTest, FirmwareItemWithANewerVersion) {
  const UpdateInfo info = Check(
      R"({"path": "https://example.org/fw.bin", "name": "Mouse", "version_name": "1.3",
          "version": "0103", "device_id": 2})",
      0x0102, 2);
  const Json::Value request = server().NextRequest();
  EXPECT_EQ(request["method"].asString(), "POST");
  EXPECT_EQ(request["path"].asString(), "/api/updates");
  EXPECT_EQ(BodyOf(request), std::string("app_key=OVRIN_2_M1_MOUSE_3&version=102\0", 39));
  EXPECT_EQ(info.name, "Mouse");
  EXPECT_EQ(info.url, "https://example.org/fw.bin");
  EXPECT_EQ(info.currentVersion, "V0102");
  EXPECT_EQ(info.newVersion, "V0103");
  EXPECT_EQ(info.versionName, "1.3");
  EXPECT_EQ(info.deviceId, 2);
  EXPECT_EQ(info.status, 1);
  EXPECT_EQ(info.expectedSize, -1);
  EXPECT_EQ(info.sha256, "");
}

TEST_F(CheckForUpdateTest, ApplicationItemUpToDate) {
  const UpdateInfo info = Check(
      R"({"path": "https://example.org/app.deb", "name": "TQ580", "version_name": "1.0.5",
          "version": 105, "device_id": 1})",
      105, 0);
  EXPECT_EQ(BodyOf(server().NextRequest()),
            std::string("app_key=OVRIN_2_M1_MOUSE_3&version=105\0", 39));
  EXPECT_EQ(info.status, 7);
  EXPECT_EQ(info.currentVersion, "V105");
  EXPECT_EQ(info.newVersion, "1.0.5");
  EXPECT_EQ(info.deviceId, 1);
}

// A check moved elsewhere by 301, 302 or 303 goes on as a plain GET and is
// answered; a GET still announcing the POST's body would wait for it until the
// receive time-out (here 1 s) and end with no answer.
TEST_F(CheckForUpdateTest, RedirectedCheckIsAnsweredAsAPlainGet) {
  server().Route(
      Route("/api/moved", 200,
            R"({"path": "https://example.org/fw.bin", "name": "Mouse", "version": "0103"})"));
  for (const int status : {301, 302, 303}) {
    SCOPED_TRACE(status);
    Json::Value moved = Route("/api/updates", status, "");
    Json::Value location(Json::arrayValue);
    location.append("Location");
    location.append(server().Url("/api/moved"));
    moved["headers"].append(location);
    server().Route(moved);
    const UpdateInfo info = client_.CheckForUpdate("OVRIN_2_M1_MOUSE_3", 0x0102, 2);
    EXPECT_EQ(info.name, "Mouse");
    EXPECT_EQ(info.newVersion, "V0103");
    EXPECT_EQ(server().NextRequest()["method"].asString(), "POST");
    const Json::Value followed = server().NextRequest();
    EXPECT_EQ(followed["method"].asString(), "GET");
    EXPECT_EQ(followed["path"].asString(), "/api/moved");
    EXPECT_TRUE(updatetest::HeaderValues(followed, "Content-Length").empty());
    EXPECT_EQ(BodyOf(followed), "");
  }
}

TEST_F(CheckForUpdateTest, RepliesTable) {
  const std::string sha(64, 'A');
  struct Case {
    const char* name;
    std::string reply;
    int version;
    int firmware;
    std::string expectName;
    std::string expectNew;
    int expectStatus;
    int expectDevice;
  };
  const Case cases[] = {
      {"no JSON", "<html>busy</html>", 1, 0, "", "", 0, 0},
      {"empty reply", "", 1, 0, "", "", 0, 0},
      {"an array", R"([{"name": "x"}])", 1, 0, "", "V", 7, 0},
      {"comments kept", "// note\n{\"name\": \"A\", /* c */ \"version\": \"9\"}", 1, 0, "A", "", 1,
       0},
      {"device_id text", R"({"name": "A", "version": "2", "device_id": "abc"})", 1, 1, "A", "V2", 1,
       0},
      {"version object", R"({"name": "A", "version": {"v": 1}})", 1, 1, "A", "V", 7, 0},
      {"version number, firmware", R"({"name": "A", "version": 105})", 0x104, 1, "A", "V105", 1, 0},
      {"hex beyond 32 bits saturates", R"({"name": "A", "version": "1FFFFFFFFF"})", 5, 1, "A",
       "V1FFFFFFFFF", 7, 0},
      {"hex stops at a non-hex digit", R"({"name": "A", "version": "0103-beta"})", 0x102, 1, "A",
       "V0103-beta", 1, 0},
      {"over nine digits reads 0", R"({"name": "A", "version": "1234567890"})", 1, 0, "A", "", 7,
       0},
      {"text after a zero byte is ignored", std::string("{\"name\": \"A\"}\0garbage", 22), 1, 0,
       "A", "", 7, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const UpdateInfo info = Check(c.reply, c.version, c.firmware);
    EXPECT_EQ(info.name, c.expectName);
    if (!c.expectName.empty()) {
      EXPECT_EQ(info.newVersion, c.expectNew);
      EXPECT_EQ(info.status, c.expectStatus);
      EXPECT_EQ(info.deviceId, c.expectDevice);
    }
    server().Drain();
  }
}

TEST_F(CheckForUpdateTest, SizeAndSha256WhenGiven) {
  const std::string upper(64, 'A');
  UpdateInfo info =
      Check(R"({"name": "A", "version": "2", "size": 3000, "sha256": ")" + upper + R"("})", 1, 1);
  EXPECT_EQ(info.expectedSize, 3000);
  EXPECT_EQ(info.sha256, std::string(64, 'a'));
  info = Check(R"({"name": "A", "version": "2", "size": "big", "sha256": "abc"})", 1, 1);
  EXPECT_EQ(info.expectedSize, -1);
  EXPECT_EQ(info.sha256, "");
}

TEST_F(CheckForUpdateTest, WithoutAnHttpsApiBaseNothingIsSent) {
  for (std::string base : {std::string(), "http://localhost:" +
                                              std::to_string(server().Port("plain")) + "/api/"}) {
    SCOPED_TRACE(base);
    HttpTestSeam seam = *GetHttpTestSeam();
    seam.apiBase = base;
    SetHttpTestSeam(seam);
    CHttpClient client;
    testsupport::TraceCapture trace;
    for (int item = 0; item < 3; ++item)
      EXPECT_EQ(client.CheckForUpdate("K", 1, item).name, "NO_LINK_SERVER");
    EXPECT_EQ(trace.records().size(), 1u);
    EXPECT_TRUE(server().NextRequest(200).isNull());
  }
}

TEST_F(CheckForUpdateTest, UnreachableServerGivesTheMarker) {
  HttpTestSeam seam = *GetHttpTestSeam();
  seam.apiBase = server().Url("/api/", "unknownca");
  SetHttpTestSeam(seam);
  EXPECT_EQ(client_.CheckForUpdate("K", 1, 0).name, "NO_LINK_SERVER");
}

TEST(AppKeyTest, MadeFromTheItem) {
  DeviceVersionInfo item{2, 3, 0x0102, "OVRIN", "M1", "MOUSE", "Mouse", ""};
  EXPECT_EQ(CHttpClient::MakeAppKey(item), "OVRIN_2_M1_MOUSE_3");
  item.appKeyNumber = -1;
  EXPECT_EQ(CHttpClient::MakeAppKey(item), "OVRIN_2_M1_MOUSE_-1");
  item.version = 0;
  EXPECT_EQ(CHttpClient::MakeAppKey(item), "NULL");
}

TEST(InstalledVersionTest, FromTheBuildsVersionText) {
  EXPECT_EQ(CHttpClient::GetInstalledVersion(), 104);
  struct Case {
    const char* text;
    int number;
  };
  for (const Case& c : {Case{"1.0.3", 103}, Case{"1.0.4", 104}, Case{"10.2", 102},
                        Case{"", 0}, Case{"1.0.3-rc1", 103}, Case{"123.456.7890", 0},
                        Case{"x1", 0}}) {
    EXPECT_EQ(VersionTextToNumber(c.text), c.number) << c.text;
  }
}

}  // namespace
