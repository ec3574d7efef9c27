// The spectrum against golden vectors that tools/gen_spectrum_golden.py
// computed from the step's own rules, and the fast transform against the
// plain recurrence bit for bit. The same file is built a second time at -O3
// with -march=native: the results must not move.
#include <gtest/gtest.h>

#include <bit>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <vector>

#include "music/SpectrumStep.h"
#include "music/SpectrumTransform.h"
#include "storage/JsonReader.h"

namespace {

const Json::Value& Golden() {
  static const Json::Value golden = [] {
    std::ifstream file(TQ580_SPECTRUM_GOLDEN);
    std::stringstream text;
    text << file.rdbuf();
    return ParseJsonText(text.str()).value_or(Json::Value());
  }();
  return golden;
}

std::vector<int16_t> SamplesOf(const Json::Value& vector) {
  std::vector<int16_t> samples;
  for (const Json::Value& value : vector["samples"]) samples.push_back(static_cast<int16_t>(value.asInt()));
  return samples;
}

void AddSamples(SpectrumStep& step, const std::vector<int16_t>& samples) {
  step.AddPacket(reinterpret_cast<const uint8_t*>(samples.data()), samples.size() * 2);
}

std::array<double, kTransformPoints> InputOf(const std::vector<int16_t>& samples) {
  std::array<double, kTransformPoints> re{};
  for (int i = 0; i < kTransformPoints; ++i)
    re[i] = static_cast<double>(static_cast<uint32_t>(samples[i] - 32768));
  return re;
}

TEST(SpectrumTest, GoldenVectorsGiveTheirFramesExactly) {
  ASSERT_EQ(Golden()["vectors"].size(), 7u) << TQ580_SPECTRUM_GOLDEN;
  for (const Json::Value& vector : Golden()["vectors"]) {
    SCOPED_TRACE(vector["name"].asString());
    SpectrumStep step;
    AddSamples(step, SamplesOf(vector));
    SpectrumStep::Frame frame;
    frame.fill(-1);
    step.Compute(frame);
    EXPECT_EQ(frame[0], -1) << "entry 0 is never written";
    for (int k = 1; k < kSpectrumBins; ++k)
      ASSERT_EQ(frame[k], vector["spectrum"][k].asInt()) << "bin " << k;
  }
}

TEST(SpectrumTest, BothTransformsGiveTheGoldenDoublesBitForBit) {
  int compared = 0;
  for (const Json::Value& vector : Golden()["vectors"]) {
    if (!vector.isMember("re")) continue;
    SCOPED_TRACE(vector["name"].asString());
    const std::vector<int16_t> samples = SamplesOf(vector);
    std::array<double, kTransformPoints> re = InputOf(samples);
    std::array<double, kTransformPoints> im{};
    std::vector<TransformComplex> input(kTransformPoints), plain(kTransformPoints);
    for (int i = 0; i < kTransformPoints; ++i) input[i].re = re[i];
    FastTransform1024().Run(re, im);
    PlainTransform(input.data(), plain.data(), kTransformPoints, kTransformAngle);
    for (int i = 0; i < kTransformPoints; ++i) {
      const double wantRe = std::strtod(vector["re"][i].asCString(), nullptr);
      const double wantIm = std::strtod(vector["im"][i].asCString(), nullptr);
      ASSERT_EQ(std::bit_cast<uint64_t>(re[i]), std::bit_cast<uint64_t>(wantRe)) << "re " << i;
      ASSERT_EQ(std::bit_cast<uint64_t>(im[i]), std::bit_cast<uint64_t>(wantIm)) << "im " << i;
      ASSERT_EQ(std::bit_cast<uint64_t>(plain[i].re), std::bit_cast<uint64_t>(wantRe)) << i;
      ASSERT_EQ(std::bit_cast<uint64_t>(plain[i].im), std::bit_cast<uint64_t>(wantIm)) << i;
    }
    ++compared;
  }
  EXPECT_EQ(compared, 2);
}

TEST(SpectrumTest, FastTransformEqualsThePlainOneOnRandomComplexInput) {
  std::mt19937_64 random(34);
  std::uniform_real_distribution<double> value(-40000.0, 4.3e9);
  const FastTransform1024 fast;
  for (int round = 0; round < 20; ++round) {
    std::vector<TransformComplex> input(kTransformPoints), plain(kTransformPoints);
    std::array<double, kTransformPoints> re{}, im{};
    for (int i = 0; i < kTransformPoints; ++i) {
      input[i] = {value(random), round % 2 == 0 ? 0.0 : value(random)};
      re[i] = input[i].re;
      im[i] = input[i].im;
    }
    PlainTransform(input.data(), plain.data(), kTransformPoints, kTransformAngle);
    fast.Run(re, im);
    for (int i = 0; i < kTransformPoints; ++i) {
      ASSERT_EQ(std::bit_cast<uint64_t>(re[i]), std::bit_cast<uint64_t>(plain[i].re)) << round << " " << i;
      ASSERT_EQ(std::bit_cast<uint64_t>(im[i]), std::bit_cast<uint64_t>(plain[i].im)) << round << " " << i;
    }
  }
}

TEST(SpectrumTest, ReverseBitsReversesTheLowBits) {
  EXPECT_EQ(ReverseBits(1, 10), 512);
  EXPECT_EQ(ReverseBits(0b0000000011, 10), 0b1100000000);
  EXPECT_EQ(ReverseBits(1023, 10), 1023);
  EXPECT_EQ(ReverseBits(6, 3), 3);
}

// Packets keep the last 1024 values: what each case leaves in the window.
TEST(SpectrumTest, PacketsFillTheWindowWithTheNewestValues) {
  auto packet = [](int count, int first) {
    std::vector<int16_t> values(count);
    for (int i = 0; i < count; ++i) values[i] = static_cast<int16_t>(first + i);
    return values;
  };
  struct Case {
    const char* name;
    std::vector<std::vector<int16_t>> packets;
    int expectFirst;   // the value at the window's start
    int expectZeros;   // leading zeros (before a run's first packet)
  };
  const Case cases[] = {
      {"a 10 ms stereo packet at 48 kHz (960 values)", {packet(960, 1)}, 0, 64},
      {"two short packets: the newest at the end", {packet(960, 1), packet(960, 2000)}, 897, 0},
      {"a long packet gives its first 1024", {packet(960, 1), packet(2000, 5000)}, 5000, 0},
      {"exactly 1024", {packet(1024, 7)}, 7, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SpectrumStep step;
    for (const auto& values : c.packets) AddSamples(step, values);
    const auto& window = step.Samples();
    for (int i = 0; i < c.expectZeros; ++i) ASSERT_EQ(window[i], 0) << i;
    if (c.expectZeros == 0) {
      EXPECT_EQ(window[0], c.expectFirst);
    }
    EXPECT_EQ(window[1023], c.packets.back().size() >= 1024 ? c.packets.back()[1023]
                                                            : c.packets.back().back());
  }
  SpectrumStep step;
  const std::vector<int16_t> values = packet(4, 100);
  step.AddPacket(reinterpret_cast<const uint8_t*>(values.data()), 7);  // an odd byte is ignored
  EXPECT_EQ(step.Samples()[1021], 100);
  EXPECT_EQ(step.Samples()[1023], 102);
  step.AddPacket(nullptr, 100);
  step.StartAfterSilence(1);
  EXPECT_EQ(step.Samples()[1023], 0);
}

TEST(SpectrumTest, ToneAtAnExactBinGivesSixteenTimesItsAmplitude) {
  const Json::Value& vectors = Golden()["vectors"];
  for (const Json::Value& vector : vectors) {
    if (vector["name"].asString() == "tone_bin16_amplitude100") {
      EXPECT_NEAR(vector["spectrum"][16].asInt(), 1600, 5);
    }
  }
}

}  // namespace
