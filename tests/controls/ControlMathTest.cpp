#include <gtest/gtest.h>

#include <climits>

#include "controls/CAudioRecordUI.h"
#include "controls/CChartViewUI.h"
#include "controls/CCircleProgressUI.h"
#include "controls/HandImage.h"
#include "tests/support/TraceCapture.h"

namespace {

using DuiLib::CAudioRecordUI;
using DuiLib::CChartViewUI;
using DuiLib::CCircleProgressUI;
using DuiLib::ChartItem;
using DuiLib::RECT;

TEST(RingSweep, ScalesTheValueInsideTheRange) {
  struct Case {
    const char* name;
    int value, min, max, degrees;
  } cases[] = {
      {"a quarter", 25, 0, 100, 90},
      {"empty", 0, 0, 100, 0},
      {"full", 100, 0, 100, 360},
      {"truncated", 1, 0, 7, 51},
      {"minimum counts", 70, 20, 120, 180},
      {"max equals min", 5, 5, 5, 0},
      {"max below min", 5, 10, 0, 0},
      {"above max", 150, 0, 100, 360},
      {"below min", -5, 0, 100, 0},
      {"extremes do not overflow", INT_MAX, INT_MIN, INT_MAX, 360},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CCircleProgressUI::SweepDegrees(c.value, c.min, c.max), c.degrees) << c.name;
}

TEST(Waveform, OneLineEverySecondPixelUpToFiveHundred) {
  EXPECT_EQ(CAudioRecordUI::LineCount(600), 300);
  EXPECT_EQ(CAudioRecordUI::LineCount(601), 301);
  EXPECT_EQ(CAudioRecordUI::LineCount(1), 1);
  EXPECT_EQ(CAudioRecordUI::LineCount(0), 0);
  EXPECT_EQ(CAudioRecordUI::LineCount(-4), 0);
  EXPECT_EQ(CAudioRecordUI::LineCount(5000), 500);

  CAudioRecordUI wave;
  EXPECT_EQ(wave.GetSample(0), 0);
  EXPECT_EQ(wave.GetSample(255), 255);
  EXPECT_EQ(wave.GetSample(256), 0);
  EXPECT_EQ(wave.GetSample(500), 0);
}

TEST(Waveform, LineTopsStayInsideTheRectangle) {
  const RECT rc{0, 100, 600, 8292};  // 8192 high: one pixel per unit
  EXPECT_EQ(CAudioRecordUI::LineTop(rc, 0), 8292);
  EXPECT_EQ(CAudioRecordUI::LineTop(rc, 255), 8292 - 255);
  EXPECT_EQ(CAudioRecordUI::LineTop(rc, 8192), 100);
  EXPECT_EQ(CAudioRecordUI::LineTop(rc, 100000), 100);
  EXPECT_EQ(CAudioRecordUI::LineTop(rc, -7), 8292);
  EXPECT_EQ(CAudioRecordUI::LineTop({0, 0, 10, 0}, 4000), 0);
}

TEST(ChartMaths, PieSlicesShareTheCircle) {
  EXPECT_EQ(CChartViewUI::PieSweeps({{"a", 1}, {"b", 3}}), (std::vector<double>{90, 270}));
  EXPECT_EQ(CChartViewUI::PieSweeps({{"a", -2}, {"b", 2}}), (std::vector<double>{0, 360}));
  EXPECT_TRUE(CChartViewUI::PieSweeps({{"a", 0}, {"b", 0}}).empty());
  EXPECT_TRUE(CChartViewUI::PieSweeps({{"a", -1}}).empty());
  EXPECT_TRUE(CChartViewUI::PieSweeps({}).empty());
}

TEST(ChartMaths, HistogramGuardsItsDivisions) {
  EXPECT_EQ(CChartViewUI::HistogramGap(300, 20), 30);
  EXPECT_EQ(CChartViewUI::HistogramGap(300, 0), 0);
  EXPECT_EQ(CChartViewUI::HistogramGap(300, -3), 0);
  EXPECT_EQ(CChartViewUI::PillarHeight(100, 5, 10), 50);
  EXPECT_EQ(CChartViewUI::PillarHeight(100, 5, 0), 0);
  EXPECT_EQ(CChartViewUI::PillarHeight(100, -5, 10), 0);
  EXPECT_EQ(CChartViewUI::PieColor(0), 0xFF3F96F5u);
  EXPECT_EQ(CChartViewUI::PieColor(19), 0xFFFF5A01u);
}

TEST(ChartAttributes, FollowTheSkinNames) {
  CChartViewUI chart;
  EXPECT_EQ(chart.GetView(), CChartViewUI::kPieView);
  EXPECT_TRUE(chart.IsShowText());
  chart.SetAttribute("view", "histpgram");
  EXPECT_EQ(chart.GetView(), CChartViewUI::kHistogramView);
  chart.SetAttribute("view", "bars");  // unknown views change nothing
  EXPECT_EQ(chart.GetView(), CChartViewUI::kHistogramView);
  chart.SetAttribute("showtext", "yes");
  EXPECT_FALSE(chart.IsShowText());
  chart.SetAttribute("showtext", "true");
  EXPECT_TRUE(chart.IsShowText());
  chart.SetAttribute("pillarimagewidth", "24");
  testsupport::TraceCapture trace;
  chart.SetAttribute("pillarimagewidth", "wide");
  EXPECT_EQ(chart.GetPillarImageWidth(), 24);
  EXPECT_TRUE(trace.Contains("pillarimagewidth"));
}

TEST(HandImageText, ParsesTheKeysOfThePictureButtons) {
  const auto bare = DuiLib::ParseHandImageText("/home/u/pic.png");
  EXPECT_EQ(bare.file, "/home/u/pic.png");

  const auto full = DuiLib::ParseHandImageText(
      "file='/tmp/a b.png' restype='PNG' dest='1,2,3,4' source='0,0,40,30' corner='2,2,2,2' "
      "mask='#FF00FF' fade='128' hole='true' xtiled='true' ytiled='false' hsl='true'");
  EXPECT_EQ(full.file, "/tmp/a b.png");
  EXPECT_EQ(full.resType, "PNG");
  EXPECT_EQ(full.dest, (RECT{1, 2, 3, 4}));
  EXPECT_EQ(full.source, (RECT{0, 0, 40, 30}));
  EXPECT_EQ(full.corner, (RECT{2, 2, 2, 2}));
  EXPECT_EQ(full.mask, 0xFF00FFu);
  EXPECT_EQ(full.fade, 128);
  EXPECT_TRUE(full.hole && full.xtiled && !full.ytiled && full.hsl);

  EXPECT_EQ(DuiLib::ParseHandImageText("res='x.png' mask='ff0000'").mask, 0xFF0000u);

  testsupport::TraceCapture trace;
  const auto bad = DuiLib::ParseHandImageText("file='p.png' source='a,b' fade='999' mask='#zz'");
  EXPECT_EQ(bad.file, "p.png");
  EXPECT_EQ(bad.source, RECT{});
  EXPECT_EQ(bad.fade, 255);
  EXPECT_EQ(bad.mask, 0u);
  EXPECT_EQ(trace.Count("bad value in image text"), 3u);

  EXPECT_TRUE(DuiLib::IsRelativeImageName("icons/a.png"));
  EXPECT_TRUE(DuiLib::IsRelativeImageName("C:icons"));
  EXPECT_FALSE(DuiLib::IsRelativeImageName("/home/a.png"));
  EXPECT_FALSE(DuiLib::IsRelativeImageName(""));
}

}  // namespace
