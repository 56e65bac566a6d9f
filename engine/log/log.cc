/*
 * Keeps one log for the whole process, in a single state that the calls share without a lock.
 * Write stores a line first, then hands it to the sink and, by a separate test, to stderr, so a
 * sink does not silence the echo.
 */
#include "engine/log/log.h"

#include <cstddef>
#include <cstdio>

namespace engine {
namespace {

struct LogState {
  std::vector<LogLine> lines;
  Log::Sink sink;
  bool echo = true;
  LogLevel echoLevel = LogLevel::Info;
};

LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

std::string_view ToString(LogLevel level) {
  switch (level) {
    case LogLevel::Debug:
      return "debug";
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "?";
}

void Log::Write(LogLevel level, std::string text) {
  LogState& state = State();
  if (state.lines.size() >= Log::kMaxKeptLines) {
    // At 20,000 lines, 10,000 go; the notice and the new line make it 10,002, so this costly shift
    // comes once in thousands of writes.
    const size_t dropped = state.lines.size() / 2;
    state.lines.erase(state.lines.begin(), state.lines.begin() + static_cast<std::ptrdiff_t>(dropped));
    state.lines.insert(state.lines.begin(),
                       {LogLevel::Info, "log: " + std::to_string(dropped) + " earlier lines dropped"});
  }
  state.lines.push_back({level, std::move(text)});
  // The sink must not write to or clear the log: the echo below still reads this reference into
  // the list.
  const LogLine& line = state.lines.back();
  if (state.sink) state.sink(line);
  if (state.echo && level >= state.echoLevel)
    std::fprintf(stderr, "[%s] %s\n", ToString(level).data(), line.text.c_str());
}

const std::vector<LogLine>& Log::Lines() {
  return State().lines;
}
void Log::Clear() {
  State().lines.clear();
}
void Log::SetSink(Sink sink) {
  State().sink = std::move(sink);
}
void Log::SetEcho(bool echo) {
  State().echo = echo;
}
void Log::SetEchoLevel(LogLevel level) {
  State().echoLevel = level;
}

}  // namespace engine
