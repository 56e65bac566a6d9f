// Log guard for tests: a test fails when it logs a warning or an error it did not declare beforehand.
//
//   engine::testing::ExpectLog(engine::LogLevel::Warning, "prefs.json");   // before the code that logs it
//
// Every declared expectation must also be met by the end of the test.
#pragma once

#include <string>

#include "engine/log/log.h"

namespace engine::testing {

// Declares that the current test will log a line of this level containing `fragment` (once or more).
void ExpectLog(LogLevel level, std::string fragment);

// Every line the current test has logged so far, joined by newlines; for assertions on info lines.
std::string LoggedText();

}  // namespace engine::testing
