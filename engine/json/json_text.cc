// A SAX handler that builds the document with an explicit stack, so neither parsing nor a refusal recurses.
#include "engine/json/json_text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

namespace engine {
namespace {

// A character iterator that counts how far the parser has read, so a refusal from inside the handler (where
// the library gives no position) can name its place.
class CountingIterator {
 public:
  using iterator_category = std::input_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  CountingIterator(const char* at, size_t* read) : at_(at), read_(read) {}
  const char& operator*() const { return *at_; }
  CountingIterator& operator++() {
    ++at_;
    ++*read_;
    return *this;
  }
  CountingIterator operator++(int) {
    CountingIterator before = *this;
    ++*this;
    return before;
  }
  bool operator==(const CountingIterator& other) const { return at_ == other.at_; }
  bool operator!=(const CountingIterator& other) const { return at_ != other.at_; }

 private:
  const char* at_;
  size_t* read_;
};

// Where the string that ends just before `end` begins (its opening quote).
size_t OpeningQuoteBefore(std::string_view text, size_t end) {
  if (end == 0 || end > text.size()) return end;
  for (size_t i = end - 1; i-- > 0;) {
    if (text[i] != '"') continue;
    size_t backslashes = 0;
    for (size_t j = i; j > 0 && text[j - 1] == '\\'; --j) ++backslashes;
    if (backslashes % 2 == 0) return i;
  }
  return 0;
}

// The library's description of a syntax error without its own "[json.exception...] parse error at line L,
// column C: " lead: the message names the place once, as the reader counts it (the offending character's
// line and column; the library counts a newline as the start of the next line).
std::string WhatWentWrong(const nlohmann::detail::exception& ex) {
  std::string what = ex.what();
  if (what.starts_with("[json.exception.")) {
    if (size_t lead = what.find("parse error"); lead != std::string::npos) {
      if (size_t colon = what.find(": ", lead); colon != std::string::npos) what.erase(0, colon + 2);
    }
  }
  return what;
}

class DocumentBuilder : public nlohmann::json_sax<Json> {
 public:
  DocumentBuilder(std::string_view text, const size_t& read, JsonTextError& error)
      : text_(text), read_(read), error_(error) {}

  Json TakeRoot() { return std::move(root_); }

  bool null() override { return Put(nullptr); }
  bool boolean(bool value) override { return Put(value); }
  bool number_integer(number_integer_t value) override { return Put(value); }
  bool number_unsigned(number_unsigned_t value) override { return Put(value); }
  bool number_float(number_float_t value, const string_t&) override { return Put(value); }
  bool string(string_t& value) override { return Put(std::move(value)); }
  bool binary(binary_t& value) override { return Put(Json::binary(std::move(value))); }

  bool start_object(std::size_t) override { return Open(Json::object()); }
  bool start_array(std::size_t) override { return Open(Json::array()); }
  bool end_object() override { return Close(); }
  bool end_array() override { return Close(); }

  bool key(string_t& value) override {
    if (open_.back()->contains(value)) {
      const size_t at = OpeningQuoteBefore(text_, read_);
      return Refuse(at, "a key this object does not already have, found \"" + value + "\" a second time");
    }
    key_ = std::move(value);
    return true;
  }

  bool parse_error(std::size_t position, const std::string& lastToken,
                   const nlohmann::detail::exception& ex) override {
    const size_t at = position == 0 ? 0 : position - 1;
    if (ex.id == 406) {  // a number too large for a double
      const size_t start = position >= lastToken.size() ? position - lastToken.size() : 0;
      return Refuse(start, "a number within the range of a double, found " + lastToken);
    }
    return Refuse(at, "valid JSON (" + WhatWentWrong(ex) + ")");
  }

 private:
  // Places a value into the open container (or makes it the document) and returns where it now lives.
  Json* Insert(Json value) {
    if (open_.empty()) {
      root_ = std::move(value);
      return &root_;
    }
    Json& container = *open_.back();
    if (container.is_array()) {
      container.push_back(std::move(value));
      return &container.back();
    }
    return &(container[key_] = std::move(value));
  }

  bool Put(Json value) {
    Insert(std::move(value));
    return true;
  }

  bool Open(Json container) {
    if (static_cast<int>(open_.size()) >= kMaxJsonDepth) {
      return Refuse(read_ == 0 ? 0 : read_ - 1,
                    "objects and arrays nested at most " + std::to_string(kMaxJsonDepth) + " deep");
    }
    open_.push_back(Insert(std::move(container)));
    return true;
  }

  bool Close() {
    open_.pop_back();
    return true;
  }

  bool Refuse(size_t at, std::string expected) {
    if (!failed_) {
      failed_ = true;
      error_.byte = at;
      error_.place = PlaceInText(text_, at);
      error_.message = "expected " + std::move(expected);
    }
    return false;
  }

  std::string_view text_;
  const size_t& read_;
  JsonTextError& error_;
  Json root_;
  std::vector<Json*> open_;  // every open container, innermost last; each lives inside the one before
  std::string key_;
  bool failed_ = false;
};

// The quick reading of well-formed text: the common case (every scene file the game ships, every saved-values
// file it writes) read in one pass without the library's lexer, which handles a character at a time through
// its iterator and keeps each token's text for its messages. It accepts only what the library accepts and
// gives the same document, value types included; anything it is not sure of (a syntax error, a key twice,
// nesting past the limit, a number out of range, any byte above 127, a \u escape, a byte-order mark) makes it
// give up, and the text is read again by the library's parser above, which names the fault. Its recursion is
// bounded by kMaxJsonDepth.
class QuickReader {
 public:
  explicit QuickReader(std::string_view text) : at_(text.data()), end_(text.data() + text.size()) {}

  // The document, or nothing when the text needs the careful reading.
  std::optional<Json> Read() {
    Json root;
    SkipSpace();
    if (!Value(root, 0)) return std::nullopt;
    SkipSpace();
    if (at_ != end_) return std::nullopt;
    return root;
  }

 private:
  void SkipSpace() {
    while (at_ != end_ && (*at_ == ' ' || *at_ == '\n' || *at_ == '\r' || *at_ == '\t')) ++at_;
  }

  bool Literal(std::string_view word) {
    if (static_cast<size_t>(end_ - at_) < word.size() || std::memcmp(at_, word.data(), word.size()) != 0) {
      return false;
    }
    at_ += word.size();
    return true;
  }

  // `depth`: the containers this value lies in.
  bool Value(Json& out, int depth) {
    if (at_ == end_) return false;
    switch (*at_) {
      case '{':
        return Object(out, depth + 1);
      case '[':
        return Array(out, depth + 1);
      case '"': {
        std::string text;
        if (!String(text)) return false;
        out = std::move(text);
        return true;
      }
      case 't':
        out = true;
        return Literal("true");
      case 'f':
        out = false;
        return Literal("false");
      case 'n':
        out = nullptr;
        return Literal("null");
      default:
        return Number(out);
    }
  }

  bool Object(Json& out, int depth) {
    if (depth > kMaxJsonDepth) return false;
    ++at_;  // {
    // Gathered first and moved in at once: the object's own list copies its entries when it grows.
    std::vector<std::pair<std::string, Json>> members;
    SkipSpace();
    if (at_ != end_ && *at_ == '}') {
      ++at_;
      out = Json::object();
      return true;
    }
    while (true) {
      SkipSpace();
      std::string key;
      if (at_ == end_ || *at_ != '"' || !String(key)) return false;
      for (const auto& member : members) {
        if (member.first == key) return false;
      }
      SkipSpace();
      if (at_ == end_ || *at_ != ':') return false;
      ++at_;
      SkipSpace();
      Json value;
      if (!Value(value, depth)) return false;
      members.emplace_back(std::move(key), std::move(value));
      bool more = false;
      if (!Separator('}', more)) return false;
      if (!more) break;
    }
    out = Json::object();
    auto& object = out.get_ref<Json::object_t&>();
    object.reserve(members.size());
    for (auto& member : members) object.emplace_back(std::move(member.first), std::move(member.second));
    return true;
  }

  bool Array(Json& out, int depth) {
    if (depth > kMaxJsonDepth) return false;
    ++at_;  // [
    out = Json::array();
    auto& array = out.get_ref<Json::array_t&>();
    SkipSpace();
    if (at_ != end_ && *at_ == ']') {
      ++at_;
      return true;
    }
    for (bool more = true; more;) {
      SkipSpace();
      if (!Value(array.emplace_back(), depth)) return false;
      if (!Separator(']', more)) return false;
    }
    return true;
  }

  // After a member or an element: a comma (`more` follow) or the closing bracket; false for anything else.
  bool Separator(char close, bool& more) {
    SkipSpace();
    if (at_ == end_ || (*at_ != ',' && *at_ != close)) return false;
    more = *at_ == ',';
    ++at_;
    return true;
  }

  // At the opening quote.
  bool String(std::string& out) {
    ++at_;
    const char* run = at_;
    while (true) {
      while (at_ != end_ && *at_ != '"' && *at_ != '\\' && static_cast<unsigned char>(*at_) >= 0x20 &&
             static_cast<unsigned char>(*at_) < 0x80) {
        ++at_;
      }
      if (at_ == end_) return false;
      out.append(run, at_);
      if (*at_ == '"') {
        ++at_;
        return true;
      }
      if (*at_ != '\\' || end_ - at_ < 2) return false;
      char escaped = 0;
      switch (at_[1]) {
        case '"':
          escaped = '"';
          break;
        case '\\':
          escaped = '\\';
          break;
        case '/':
          escaped = '/';
          break;
        case 'b':
          escaped = '\b';
          break;
        case 'f':
          escaped = '\f';
          break;
        case 'n':
          escaped = '\n';
          break;
        case 'r':
          escaped = '\r';
          break;
        case 't':
          escaped = '\t';
          break;
        default:
          return false;  // \u and anything else
      }
      out.push_back(escaped);
      at_ += 2;
      run = at_;
    }
  }

  // JSON's number grammar; integers as the library keeps them (negative ones signed, the others unsigned,
  // either as a double when it does not fit), every other number as a double.
  bool Number(Json& out) {
    const char* start = at_;
    const char* p = at_;
    auto digits = [&] {
      const char* from = p;
      while (p != end_ && *p >= '0' && *p <= '9') ++p;
      return p != from;
    };
    const bool negative = p != end_ && *p == '-';
    if (negative) ++p;
    if (p == end_) return false;
    if (*p == '0') {
      ++p;
    } else if (!digits()) {
      return false;
    }
    bool integer = true;
    if (p != end_ && *p == '.') {
      ++p;
      integer = false;
      if (!digits()) return false;
    }
    if (p != end_ && (*p == 'e' || *p == 'E')) {
      ++p;
      integer = false;
      if (p != end_ && (*p == '+' || *p == '-')) ++p;
      if (!digits()) return false;
    }
    at_ = p;
    if (integer) {
      if (negative) {
        int64_t value = 0;
        if (std::from_chars(start, p, value).ec == std::errc()) {
          out = value;
          return true;
        }
      } else {
        uint64_t value = 0;
        if (std::from_chars(start, p, value).ec == std::errc()) {
          out = value;
          return true;
        }
      }
    }
    double value = 0.0;
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    const std::from_chars_result read = std::from_chars(start, p, value);
    // Out of range (too large, or so small it would round to zero) goes to the careful reading, as does a
    // result that is not finite.
    if (read.ec != std::errc() || read.ptr != p || !std::isfinite(value)) return false;
#else
    // Without from_chars for doubles (the browser's library), strtod as the library's parser reads numbers,
    // in the "C" locale the program keeps; a number too large for a double goes to the careful reading.
    const std::string token(start, p);
    char* stop = nullptr;
    value = std::strtod(token.c_str(), &stop);
    if (stop != token.c_str() + token.size() || !std::isfinite(value)) return false;
#endif
    out = value;
    return true;
  }

  const char* at_;
  const char* end_;
};

// The library's parser through the document builder: every refusal with its place.
std::optional<Json> CarefulParse(std::string_view text, JsonTextError& error) {
  size_t read = 0;
  DocumentBuilder builder(text, read, error);
  const CountingIterator first(text.data(), &read);
  const CountingIterator last(text.data() + text.size(), &read);
  if (!Json::sax_parse(first, last, &builder)) {
    // The builder names the place of every refusal; a partial document is thrown away here, iteratively.
    return std::nullopt;
  }
  return builder.TakeRoot();
}

}  // namespace

TextPosition PositionInText(std::string_view text, size_t byte) {
  TextPosition position;
  for (size_t i = 0; i < byte && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++position.line;
      position.column = 1;
    } else {
      ++position.column;
    }
  }
  return position;
}

std::string PlaceInText(std::string_view text, size_t byte) {
  TextPosition position = PositionInText(text, byte);
  return "line " + std::to_string(position.line) + ", column " + std::to_string(position.column);
}

std::optional<Json> ParseJsonText(std::string_view text, JsonTextError& error) {
  if (std::optional<Json> quick = QuickReader(text).Read()) return quick;
  return CarefulParse(text, error);
}

std::optional<Json> ParseJsonTextCarefully(std::string_view text, JsonTextError& error) {
  return CarefulParse(text, error);
}

}  // namespace engine
