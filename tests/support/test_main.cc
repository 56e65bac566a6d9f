// Shared main for every test binary: installs the log guard, then runs the tests.
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/log_expect.h"

namespace engine::testing {
namespace {

struct Expectation {
  LogLevel level;
  std::string fragment;
  bool met = false;
};

std::vector<Expectation>& Expectations() {
  static std::vector<Expectation> expectations;
  return expectations;
}

// Fails a test on every warning or error it did not expect, and on every expectation left unmet.
class LogGuard : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override {
    Expectations().clear();
    Log::Clear();
    Log::SetSink([](const LogLine& line) {
      bool expected = false;
      for (Expectation& e : Expectations()) {
        if (e.level == line.level && line.text.find(e.fragment) != std::string::npos) {
          e.met = true;
          expected = true;
        }
      }
      if (!expected && line.level >= LogLevel::Warning) {
        ADD_FAILURE() << "unexpected " << ToString(line.level) << " in the log: " << line.text;
      }
    });
  }
  void OnTestEnd(const ::testing::TestInfo&) override {
    for (const Expectation& e : Expectations()) {
      if (!e.met)
        ADD_FAILURE() << "expected a " << ToString(e.level) << " containing \"" << e.fragment << "\"";
    }
    Log::SetSink({});
  }
};

}  // namespace

void ExpectLog(LogLevel level, std::string fragment) {
  Expectations().push_back({level, std::move(fragment)});
}

std::string LoggedText() {
  std::string text;
  for (const LogLine& line : Log::Lines()) text += line.text + "\n";
  return text;
}

}  // namespace engine::testing

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  engine::Log::SetEcho(false);
  ::testing::UnitTest::GetInstance()->listeners().Append(new engine::testing::LogGuard);
  return RUN_ALL_TESTS();
}
