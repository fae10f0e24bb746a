// TextToNumber against strtod and NumberToText against snprintf("%.13g"), on the short whole
// numbers that the calculator reads and writes and on random doubles.
#include <benchmark/benchmark.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "calc/number_text.h"

namespace {

// The texts include a leading space (" 720") and a minus sign ("-1"), so the short-number timing
// covers more than plain digits.
const std::vector<std::string> kShortTexts = {"18", "4320", " 720", "-1"};
// These are the same four values as kShortTexts, held as doubles for the write benchmarks.
const std::vector<double> kShortNumbers = {18, 4320, 720, -1};

// Finite doubles from random bits: every exponent equally likely.
std::vector<double> RandomBitDoubles() {
  // A fixed seed means every run times the same 4,096 numbers.
  std::mt19937_64 random(1);
  std::vector<double> numbers;
  while (numbers.size() < 4096) {
    // Reinterpreting 64 random bits makes every exponent field equally likely. The NaN and
    // infinity patterns are dropped, so the loop keeps drawing until 4,096 finite values are kept.
    const double value = std::bit_cast<double>(random());
    if (std::isfinite(value)) numbers.push_back(value);
  }
  return numbers;
}

// Doubles spread evenly over [0, 10^6): fractions of the size a calculator sees.
std::vector<double> RandomUniformDoubles() {
  std::mt19937_64 random(2);
  std::vector<double> numbers;
  for (int i = 0; i < 4096; ++i)
    numbers.push_back(static_cast<double>(random() >> 11) * 0x1p-53 * 1e6);
  return numbers;
}

// The shortest texts that read back exactly (17 significant digits).
std::vector<std::string> TextsOf(const std::vector<double>& numbers) {
  std::vector<std::string> texts;
  for (double value : numbers) {
    char text[32];
    // With 17 significant digits every double reads back exactly, so 0.1 prints as
    // 0.10000000000000001.
    std::snprintf(text, sizeof text, "%.17g", value);
    texts.emplace_back(text);
  }
  return texts;
}

// These globals are built in this order before main, so the texts come after their doubles and
// none of the generation is timed.
const std::vector<double> kBitDoubles = RandomBitDoubles();
const std::vector<double> kUniformDoubles = RandomUniformDoubles();
const std::vector<std::string> kBitTexts = TextsOf(kBitDoubles);
const std::vector<std::string> kUniformTexts = TextsOf(kUniformDoubles);

void ReadWithTextToNumber(benchmark::State& state, const std::vector<std::string>& texts) {
  // The index cycles through the inputs and wraps to 0 at the end, so the four short texts repeat
  // in turn.
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(pelorin::TextToNumber(texts[i]));
    if (++i == texts.size()) i = 0;
  }
}

void ReadWithStrtod(benchmark::State& state, const std::vector<std::string>& texts) {
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(std::strtod(texts[i].c_str(), nullptr));
    if (++i == texts.size()) i = 0;
  }
}

void WriteWithNumberToText(benchmark::State& state, const std::vector<double>& numbers) {
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(pelorin::NumberToText(numbers[i]));
    if (++i == numbers.size()) i = 0;
  }
}

void WriteWithSnprintf(benchmark::State& state, const std::vector<double>& numbers) {
  std::size_t i = 0;
  char text[32];
  for (auto _ : state) {
    // Only snprintf's return count reaches DoNotOptimize, so ClobberMemory is needed to keep the
    // write into text from being dropped.
    benchmark::DoNotOptimize(std::snprintf(text, sizeof text, "%.13g", numbers[i]));
    benchmark::ClobberMemory();
    if (++i == numbers.size()) i = 0;
  }
}

// Each reader and writer is registered beside its standard-library counterpart on the same input
// set, so the pairs can be compared line by line.
BENCHMARK_CAPTURE(ReadWithTextToNumber, ShortIntegers, kShortTexts);
BENCHMARK_CAPTURE(ReadWithStrtod, ShortIntegers, kShortTexts);
BENCHMARK_CAPTURE(ReadWithTextToNumber, RandomBitDoubles, kBitTexts);
BENCHMARK_CAPTURE(ReadWithStrtod, RandomBitDoubles, kBitTexts);
BENCHMARK_CAPTURE(ReadWithTextToNumber, RandomUniformDoubles, kUniformTexts);
BENCHMARK_CAPTURE(ReadWithStrtod, RandomUniformDoubles, kUniformTexts);
BENCHMARK_CAPTURE(WriteWithNumberToText, ShortIntegers, kShortNumbers);
BENCHMARK_CAPTURE(WriteWithSnprintf, ShortIntegers, kShortNumbers);
BENCHMARK_CAPTURE(WriteWithNumberToText, RandomBitDoubles, kBitDoubles);
BENCHMARK_CAPTURE(WriteWithSnprintf, RandomBitDoubles, kBitDoubles);
BENCHMARK_CAPTURE(WriteWithNumberToText, RandomUniformDoubles, kUniformDoubles);
BENCHMARK_CAPTURE(WriteWithSnprintf, RandomUniformDoubles, kUniformDoubles);

}  // namespace
