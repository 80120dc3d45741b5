// The bash completion the package installs, loaded into a real bash and
// driven as readline drives it on a Tab, in a folder of sets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/folder_layout.h"
#include "support/program_run.h"

namespace levelswap::test_support {
namespace {

// Loads the completion, finds the function it registered for levelswap,
// calls it with the words typed so far (the last one being completed) and
// prints its answers, one a line, in order, then the user's glob options.
constexpr const char* kDriver = R"(
shopt -s $SHELL_OPTIONS
source "$1" || exit 2
[[ $(complete -p levelswap) =~ -F\ ([^ ]+) ]] || exit 3
COMP_WORDS=(levelswap "${@:2}")
COMP_CWORD=$(($# - 1))
"${BASH_REMATCH[1]}" levelswap "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
for answer in "${COMPREPLY[@]}"; do echo "$answer"; done | LC_ALL=C sort
shopt -p $SHELL_OPTIONS
)";

std::string Completed(const std::string& folder, const std::vector<std::string>& words,
                      const std::string& shellOptions) {
  std::vector<std::string> command = {"/bin/bash", "-c", kDriver, "bash", LEVELSWAP_COMPLETION};
  command.insert(command.end(), words.begin(), words.end());
  Program bash({command, folder, {{"SHELL_OPTIONS", shellOptions}}});
  EXPECT_EQ(bash.Wait(), 0) << bash.Output();
  return bash.Output();
}

TEST(Completion, CompletesTheParkedSetsAndTheOptions) {
  // Lev5 has no marker: a Tab reads none. Lev07, Lev256 and lev4 are no set
  // folders; Lev3 is a file.
  const GameFolder game(
      TreeOf(ParseLayout("Lev:1 Lev0:0 Lev2:2 Lev10:10 Lev255:255 Lev5:- Lev07:7 Lev256:1 "
                         "lev4:4 Lev3=file")));
  const GameFolder elsewhere(TreeOf(ParseLayout("Levels:1")));
  const struct {
    const char* what;
    const GameFolder& folder;
    std::vector<std::string> words;
    const char* shellOptions;  // the user's own glob options, kept as they were
    std::string answers;
  } cases[] = {
      {"any set", game, {""}, "extglob", "0\n10\n2\n255\n5\n"},
      {"sets starting with 2", game, {"2"}, "extglob", "2\n255\n"},
      {"no such set", game, {"7"}, "extglob", ""},
      {"options", game, {"-"}, "extglob", "--help\n--list\n--version\n-h\n-l\n"},
      {"a long option", game, {"--l"}, "extglob", "--list\n"},
      {"only the first argument", game, {"2", ""}, "extglob", ""},
      {"outside a game folder", elsewhere, {""}, "extglob", ""},
      {"with failglob", game, {"1"}, "failglob", "10\n"},
      {"with nullglob", elsewhere, {""}, "nullglob", ""},
      {"with nocaseglob", game, {""}, "nocaseglob", "0\n10\n2\n255\n5\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Completed(c.folder.Path().string(), c.words, c.shellOptions),
              c.answers + "shopt -s " + c.shellOptions + "\n");
  }
}

}  // namespace
}  // namespace levelswap::test_support
