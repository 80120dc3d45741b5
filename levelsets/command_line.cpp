/*
 * Takes one argument from raw text, split by a tokenizer that keeps its position between calls, or
 * from an argv array, and cuts it to kMaxArgumentLength either way.
 */
#include "levelsets/command_line.h"

namespace levelswap {
namespace {

bool IsBlank(char c) {
  const auto code = static_cast<unsigned char>(c);
  return code >= 1 && code <= 32;
}

class Tokenizer {
 public:
  explicit Tokenizer(std::string_view text) : text_(text) {}

  std::string NextToken() {
    SkipSeparators();
    std::string token;
    bool quoted = false;
    for (; pos_ < text_.size(); ++pos_) {
      const char c = text_[pos_];
      if (c == '"') {
        // A quote only toggles grouping, even inside a token: 9" "8 gives 9 8, and one left open
        // takes in the rest of the text.
        quoted = !quoted;
        continue;
      }
      if (!quoted && IsBlank(c)) break;
      // Past the limit the loop still advances, or the next call would return this token's tail.
      if (token.size() < kMaxArgumentLength) token += c;
    }
    return token;
  }

 private:
  // Blanks and lone "" pairs between tokens, in any mix.
  void SkipSeparators() {
    while (pos_ < text_.size()) {
      if (IsBlank(text_[pos_])) {
        ++pos_;
      } else if (text_.substr(pos_).starts_with("\"\"")) {
        pos_ += 2;
      } else {
        break;
      }
    }
  }

  std::string_view text_;
  std::size_t pos_ = 0;
};

}  // namespace

std::string FirstArgumentOfCommandLine(std::string_view commandLine) {
  Tokenizer tokens(commandLine);
  tokens.NextToken();  // the program's own name
  return tokens.NextToken();
}

std::string FirstArgumentOfArgv(int argc, const char* const* argv) {
  // ReadCommandLine relies on entry 0 being skipped: it passes the array from "--" on.
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (!argument.empty()) {
      return std::string(argument.substr(0, kMaxArgumentLength));
    }
  }
  return "";
}

}  // namespace levelswap
