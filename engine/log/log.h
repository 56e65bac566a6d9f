// The debug log. Everything the engine and the game report goes through here: it is kept in memory for dumps,
// and lines at or above the echo level (info, unless the run asks for debug lines) are printed to stderr.
// Tests install a capture to assert on what was (and was not) logged.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// In rising order. Debug lines note what only someone chasing a problem wants to see (a platform layer set
// up, a cache filled); a normal run does not print them.
enum class LogLevel { Debug, Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  using Sink = std::function<void(const LogLine&)>;

  static void Write(LogLevel level, std::string text);
  static void Debug(std::string text) { Write(LogLevel::Debug, std::move(text)); }
  static void Info(std::string text) { Write(LogLevel::Info, std::move(text)); }
  static void Warning(std::string text) { Write(LogLevel::Warning, std::move(text)); }
  static void Error(std::string text) { Write(LogLevel::Error, std::move(text)); }

  // The lines kept in memory: at most kMaxKeptLines, so a run that logs without end (a fault met every
  // frame) holds a bounded log. Past it, the older half goes, and a line says how many went.
  static constexpr size_t kMaxKeptLines = 20'000;
  // Every line since the last Clear() (the latest kMaxKeptLines of them), for dumps.
  static const std::vector<LogLine>& Lines();
  static void Clear();

  // Replaces the stderr printer (tests capture here); an empty sink restores it.
  static void SetSink(Sink sink);
  // Lines are always kept in memory; printing to stderr can be silenced (tests do).
  static void SetEcho(bool echo);
  // The lowest level printed to stderr (Info by default; Debug prints everything).
  static void SetEchoLevel(LogLevel level);
};

std::string_view ToString(LogLevel level);

}  // namespace engine
