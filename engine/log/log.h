// The debug log. Everything the engine and the game report goes through here: it is printed to stderr and
// kept in memory for dumps. Tests install a capture to assert on what was (and was not) logged.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  using Sink = std::function<void(const LogLine&)>;

  static void Write(LogLevel level, std::string text);
  static void Info(std::string text) { Write(LogLevel::Info, std::move(text)); }
  static void Warning(std::string text) { Write(LogLevel::Warning, std::move(text)); }
  static void Error(std::string text) { Write(LogLevel::Error, std::move(text)); }

  // Every line since the last Clear(), for dumps.
  static const std::vector<LogLine>& Lines();
  static void Clear();

  // Replaces the stderr printer (tests capture here); an empty sink restores it.
  static void SetSink(Sink sink);
  // Lines are always kept in memory; printing to stderr can be silenced (tests do).
  static void SetEcho(bool echo);
};

std::string_view ToString(LogLevel level);

}  // namespace engine
