// The completions the package installs, loaded into real shells and driven
// as each drives them on a Tab, in a folder of sets: bash's as readline
// calls it, and on a terminal as a person types; zsh's through its
// completion system on a terminal; fish's through `complete -C`, which is
// what fish's Tab runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_line_posix.h"
#include "support/folder_layout.h"
#include "support/program_run.h"
#include "support/shell.h"
#include "support/temp_folder.h"

namespace levelswap::test_support {
namespace {

// Loads the completion, finds the function it registered for levelswap,
// calls it with the words typed so far (the last one being completed),
// between the Tab's marks (TabRun, below), and prints its answers, one a
// line, in order, then the user's glob options.
constexpr const char* kDriver = R"(
shopt -s $SHELL_OPTIONS
source "$1" || exit 2
[[ $(complete -p levelswap) =~ -F\ ([^ ]+) ]] || exit 3
COMP_WORDS=(levelswap "${@:2}")
COMP_CWORD=$(($# - 1))
exec 9<"$TAB_STARTS"
"${BASH_REMATCH[1]}" levelswap "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
exec 9<"$TAB_ENDS"
for answer in "${COMPREPLY[@]}"; do echo "$answer"; done | LC_ALL=C sort
shopt -p $SHELL_OPTIONS
)";

// How a shell is started for a Tab: by itself, or under strace, and the
// files it opens just before and just after the Tab, which mark the Tab in
// strace's log.
struct TabRun {
  std::vector<std::string> tracer = {};  // the command's first words
  std::string starts = "/dev/null";
  std::string ends = "/dev/null";
};

std::vector<std::string> Command(const TabRun& run, std::vector<std::string> shell) {
  shell.insert(shell.begin(), run.tracer.begin(), run.tracer.end());
  return shell;
}

// The program where the shells look for it (fish loads the completion of
// a command it finds, and only then), and the Tab's marks.
Environment ShellEnvironment(const TabRun& run, Environment environment) {
  const char* path = std::getenv("PATH");
  environment.emplace_back("PATH", std::filesystem::path(LEVELSWAP_PROGRAM).parent_path().string() +
                                       ":" + (path ? path : "/usr/bin:/bin"));
  environment.emplace_back("TAB_STARTS", run.starts);
  environment.emplace_back("TAB_ENDS", run.ends);
  return environment;
}

std::string Completed(const std::string& folder, const std::vector<std::string>& words,
                      const std::string& shellOptions, const TabRun& run = {}) {
  std::vector<std::string> command =
      Command(run, {"/bin/bash", "-c", kDriver, "bash", LEVELSWAP_COMPLETION});
  command.insert(command.end(), words.begin(), words.end());
  Program bash({command, folder, ShellEnvironment(run, {{"SHELL_OPTIONS", shellOptions}})});
  EXPECT_EQ(bash.Wait(), 0) << bash.Output();
  return bash.Output();
}

// The words a shell offered, in one order whatever the shell's own, one a
// line.
std::string Sorted(std::vector<std::string> words) {
  std::sort(words.begin(), words.end());
  std::string text;
  for (const std::string& word : words) text += word + "\n";
  return text;
}

std::string BashOffers(const std::string& folder, const std::vector<std::string>& words,
                       const TabRun& run) {
  const std::string output = Completed(folder, words, "extglob", run);
  return output.substr(0, output.rfind("shopt -s extglob\n"));
}

// The line typed: levelswap and the words after it.
std::string CommandLine(const std::vector<std::string>& words) {
  std::string line = "levelswap";
  for (const std::string& word : words) line += " " + word;
  return line;
}

// The lines of a shell's output that start with tag, without it, sorted.
std::string OfferedLines(const std::string& output, const std::string& tag) {
  std::istringstream lines(output);
  std::vector<std::string> offered;
  for (std::string shown; std::getline(lines, shown);) {
    shown.erase(std::remove(shown.begin(), shown.end(), '\r'), shown.end());
    if (shown.starts_with(tag)) offered.push_back(shown.substr(tag.size()));
  }
  return Sorted(offered);
}

// An interactive zsh with the completion where zsh finds it, its
// completion system set up as by `compinit`, and every word the completion
// hands to zsh (after zsh's own matching against what was typed) printed on
// a line of its own. A call with -D or -O only sorts out the words of an
// array (as _describe's first does) and hands none to zsh.
constexpr const char* kZshRc = R"(
PS1='zsh-ready> '
fpath=($COMPLETION_FOLDER $fpath)
autoload -Uz compinit && compinit -u -D
compadd() {
  local -a offered
  if (( ! ${@[(I)-[DO]]} )); then
    builtin compadd -O offered "$@"
    (( $#offered )) && printf '\nzsh-offered %s\n' "${offered[@]}"
  fi
  builtin compadd "$@"
}
)";

std::string ZshOffers(const std::string& folder, const std::vector<std::string>& words,
                      const TabRun& run) {
  const TempFolder home;
  home.Write(".zshrc", kZshRc);
  std::filesystem::copy_file(LEVELSWAP_ZSH_COMPLETION, home.Path() / "_levelswap");
  Program zsh({Command(run, {"/usr/bin/zsh", "-i"}), folder,
               ShellEnvironment(run, {{"ZDOTDIR", home.Path().string()},
                                      {"COMPLETION_FOLDER", home.Path().string()},
                                      {"TERM", "dumb"}}),
               true});
  EXPECT_TRUE(zsh.WaitForOutput("zsh-ready> ")) << zsh.Output();
  // The quotes keep the typed line from being taken for the answer.
  zsh.Type(": <$TAB_STARTS; print tab-''starts\n");
  EXPECT_TRUE(zsh.WaitForOutput("tab-starts")) << zsh.Output();
  // Tab, then the line cleared (Ctrl-U) and the shell left.
  zsh.Type(CommandLine(words) + "\t");
  zsh.Type(std::string("\x15") + ": <$TAB_ENDS; exit\n");
  EXPECT_EQ(zsh.Wait(), 0) << zsh.Output();
  return OfferedLines(zsh.Output(), "zsh-offered ");
}

// fish finds the completion in a folder of its completion path on the
// first Tab after levelswap, as it finds the installed one.
// What fish lists, in its order, one a line: each word, and after a tab
// its description, where it has one.
std::string FishCompletes(const std::string& folder, const std::vector<std::string>& words,
                          const TabRun& run) {
  const TempFolder completions;
  std::filesystem::copy_file(LEVELSWAP_FISH_COMPLETION, completions.Path() / "levelswap.fish");
  Program fish({Command(run, {"/usr/bin/fish", "--no-config", "-c",
                              "set -p fish_complete_path $argv[1]; true <$TAB_STARTS; "
                              "complete -C $argv[2]; true <$TAB_ENDS",
                              completions.Path().string(), CommandLine(words)}),
                folder, ShellEnvironment(run, {})});
  EXPECT_EQ(fish.Wait(), 0) << fish.Output();
  return fish.Output();
}

std::string FishOffers(const std::string& folder, const std::vector<std::string>& words,
                       const TabRun& run) {
  std::string offered = FishCompletes(folder, words, run);
  for (std::size_t tab; (tab = offered.find('\t')) != std::string::npos;) {
    offered.erase(tab, offered.find('\n', tab) - tab);
  }
  return OfferedLines(offered, "");
}

TEST(Completion, CompletesTheParkedSetsAndTheOptions) {
  // Lev5 has no marker: a Tab reads none. Lev07, Lev256 and Lev012 are no
  // set folders; Lev3 is a file. lev4 and LEV2 are set folders as Windows
  // and Wine find them, LEV2 the same set as Lev2.
  const GameFolder game(
      TreeOf(ParseLayout("Lev:1 Lev0:0 Lev2:2 Lev10:10 Lev255:255 Lev5:- Lev07:7 Lev256:1 "
                         "lev4:4 Lev3=file LEV2:2 Lev012:12")));
  const GameFolder elsewhere(TreeOf(ParseLayout("Levels:1")));
  const struct {
    const char* what;
    const GameFolder& folder;
    std::vector<std::string> words;
    const char* shellOptions;  // the user's own glob options, kept as they were
    std::string answers;
  } cases[] = {
      {"any set", game, {""}, "extglob", "0\n10\n2\n255\n4\n5\n"},
      {"sets starting with 2", game, {"2"}, "extglob", "2\n255\n"},
      {"no such set", game, {"7"}, "extglob", ""},
      {"options", game, {"-"}, "extglob", "--\n--help\n--list\n--version\n-h\n-l\n"},
      {"a long option", game, {"--l"}, "extglob", "--list\n"},
      {"only the first argument", game, {"2", ""}, "extglob", ""},
      {"outside a game folder", elsewhere, {""}, "extglob", ""},
      {"with failglob", game, {"1"}, "failglob", "10\n"},
      {"with nullglob", elsewhere, {""}, "nullglob", ""},
      {"with nocaseglob", game, {""}, "nocaseglob", "0\n10\n2\n255\n4\n5\n"},
      {"with failglob outside", elsewhere, {""}, "failglob", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Completed(c.folder.Path().string(), c.words, c.shellOptions),
              c.answers + "shopt -s " + c.shellOptions + "\n");
  }
}

// One table for the three shells: each offers the same words.
struct ShellCase {
  const char* what;
  const char* layout;
  std::vector<std::string> words;  // typed after levelswap, the last one being completed
  std::string offered;             // sorted, one a line
};

const ShellCase kShellCases[] = {
    {"the parked sets, in any case, once each",
     "Lev:1 Lev0:0 Lev2:2 LEV2:2 lev4:4 lEV7:7 Lev10:10 Lev255:255 Lev5:-",
     {""},
     "0\n10\n2\n255\n4\n5\n7\n"},
    {"no leading zero, nothing above 255, no file",
     "Lev:1 Lev1:1 Lev012:12 LEV07:7 Lev256:1 lev300:1 Lev3=file Levels:1",
     {""},
     "1\n"},
    {"sets starting with what was typed", "Lev:1 Lev2:2 lev25:25 Lev3:3", {"2"}, "2\n25\n"},
    {"no such set", "Lev:1 Lev2:2", {"7"}, ""},
    {"outside a game folder", "Levels:1", {""}, ""},
    {"the options and --", "Lev:1 Lev2:2", {"-"}, "--\n--help\n--list\n--version\n-h\n-l\n"},
    {"the long options", "Lev:1 Lev2:2", {"--"}, "--\n--help\n--list\n--version\n"},
    {"an option", "Lev:1 Lev2:2", {"--v"}, "--version\n"},
    {"the set after --", "Lev:1 Lev2:2 lev4:4", {"--", ""}, "2\n4\n"},
    {"a set after --", "Lev:1 Lev2:2 lev4:4 Lev20:20", {"--", "2"}, "2\n20\n"},
    {"no option after --", "Lev:1 Lev2:2", {"--", "-"}, ""},
    {"nothing after the set", "Lev:1 Lev2:2", {"2", ""}, ""},
    {"nothing after an option", "Lev:1 Lev2:2", {"--list", ""}, ""},
    {"nothing after the set after --", "Lev:1 Lev2:2", {"--", "2", ""}, ""},
};

using Offers = std::string (*)(const std::string& folder, const std::vector<std::string>& words,
                               const TabRun& run);

void ExpectEveryShellCase(Offers offers) {
  for (const ShellCase& c : kShellCases) {
    SCOPED_TRACE(c.what);
    const GameFolder game(TreeOf(ParseLayout(c.layout)));
    EXPECT_EQ(offers(game.Path().string(), c.words, {}), c.offered);
  }
}

TEST(Completion, BashOffersTheWordsOfTheTable) { ExpectEveryShellCase(BashOffers); }

TEST(Completion, ZshOffersTheWordsOfTheTable) { ExpectEveryShellCase(ZshOffers); }

TEST(Completion, FishOffersTheWordsOfTheTable) { ExpectEveryShellCase(FishOffers); }

// ---- Tabs typed into a shell on a terminal of its own, as a person types
// them, and what the shell showed.

// What a shell showed on its terminal up to the line that Ctrl-T prints
// (the start-up files below bind it): the lines a Tab listed, in the order
// shown, each word of them one space apart; and the line as it then stood.
struct Shown {
  std::string listed;
  std::string line;
};

Shown ReadTerminal(const std::string& output) {
  constexpr std::string_view kLineTag = "shell-line [";
  Shown shown;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    std::erase_if(line, [](char c) { return c == '\r' || c == '\a' || c == '\b'; });
    if (line.starts_with(kLineTag)) {
      shown.line = line.substr(kLineTag.size(), line.rfind(']') - kLineTag.size());
      break;
    }
    // Every other line but the listing's holds the prompt, with what was typed.
    if (line.find("shell-ready> ") != std::string::npos) continue;
    std::istringstream words(line);
    std::string listed;
    for (std::string word; words >> word;) listed += (listed.empty() ? "" : " ") + word;
    if (!listed.empty()) shown.listed += listed + "\n";
  }
  return shown;
}

// Starts the shell on a terminal, types keys once it prompts, then Ctrl-T,
// and leaves it (Ctrl-E, Ctrl-U: the line cleared).
Shown TypeInto(const std::vector<std::string>& shell, const std::string& folder,
               const Environment& environment, const std::string& keys) {
  Program program({shell, folder, ShellEnvironment({}, environment), true});
  EXPECT_TRUE(program.WaitForOutput("shell-ready> ")) << program.Output();
  program.Type(keys + "\x14");
  EXPECT_TRUE(program.WaitForOutput("shell-line [")) << program.Output();
  program.Type(
      "\x05\x15"
      "exit\n");
  EXPECT_EQ(program.Wait(), 0) << program.Output();
  return ReadTerminal(program.Output());
}

// An interactive bash, readline's keys as they come, with the completion
// sourced as README says for a system without bash-completion, or loaded
// by bash-completion on the first Tab, from the folder it searches first
// (as it loads the installed one from /usr/share/bash-completion).
constexpr const char* kBashTerminalRc = R"(
PS1='shell-ready> '
bind 'set enable-bracketed-paste off'
if [[ $BASH_COMPLETION_USER_DIR ]]; then
  source /usr/share/bash-completion/bash_completion
else
  source "$COMPLETION"
fi
bind -x '"\C-t": printf "\nshell-line [%s]\n" "$READLINE_LINE"'
)";

constexpr const char* kBashCompletionScript = "/usr/share/bash-completion/bash_completion";

Shown BashShows(const std::string& folder, const std::string& keys, bool withBashCompletion) {
  const TempFolder home;
  const std::string rc = home.Write(".bashrc", kBashTerminalRc).string();
  Environment environment = {{"HOME", home.Path().string()},
                             {"INPUTRC", "/dev/null"},
                             {"TERM", "dumb"},
                             {"COMPLETION", LEVELSWAP_COMPLETION},
                             {"BASH_COMPLETION_USER_DIR", std::nullopt}};
  if (withBashCompletion) {
    std::filesystem::create_directory(home.Path() / "completions");
    std::filesystem::copy_file(LEVELSWAP_COMPLETION, home.Path() / "completions/levelswap");
    environment.emplace_back("BASH_COMPLETION_USER_DIR", home.Path().string());
  }
  return TypeInto({"/bin/bash", "--noprofile", "--rcfile", rc, "-i"}, folder, environment, keys);
}

// An interactive zsh with its completion system, its listing as wide as
// the longest help.
constexpr const char* kZshTerminalRc = R"(
PS1='shell-ready> '
unset zle_bracketed_paste
bindkey -e
fpath=($COMPLETION_FOLDER $fpath)
autoload -Uz compinit && compinit -u -D
show-line() { print -r -- $'\n'"shell-line [$BUFFER]" }
zle -N show-line
bindkey '^T' show-line
)";

Shown ZshShows(const std::string& folder, const std::string& keys) {
  const TempFolder home;
  home.Write(".zshrc", kZshTerminalRc);
  std::filesystem::copy_file(LEVELSWAP_ZSH_COMPLETION, home.Path() / "_levelswap");
  return TypeInto({"/usr/bin/zsh", "-i"}, folder,
                  {{"ZDOTDIR", home.Path().string()},
                   {"COMPLETION_FOLDER", home.Path().string()},
                   {"TERM", "dumb"},
                   {"COLUMNS", "200"}},
                  keys);
}

// As readline completes a file name: the text before the cursor is
// completed, and what stands after it is kept. In bash alone, and with the
// bash-completion package's helpers loaded.
TEST(Completion, BashCompletesTheTextBeforeTheCursor) {
  if (!std::filesystem::exists(kBashCompletionScript)) {
    GTEST_SKIP() << "bash-completion is not installed; tools/install-deps.sh installs it";
  }
  const GameFolder game(TreeOf(ParseLayout("Lev:1 Lev3:3 Lev30:30 Lev35:35 Lev4:4")));
  const struct {
    const char* what;
    std::string keys;  // Ctrl-B moves the cursor one back
    const char* listed;
    const char* line;
  } cases[] = {
      {"the cursor between the 3 and the 5 of 35", "levelswap 35\x02\t\t", "3 30 35\n",
       "levelswap 35"},
      {"the cursor after the first - of --list", "levelswap --list\x02\x02\x02\x02\x02\t\t",
       "-- --help --list --version -h -l\n", "levelswap --list"},
      {"the cursor at the end of 35", "levelswap 35\t", "", "levelswap 35 "},
  };
  for (const bool withBashCompletion : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (withBashCompletion ? ", with bash-completion" : ""));
      const Shown shown = BashShows(game.Path().string(), c.keys, withBashCompletion);
      EXPECT_EQ(shown.listed, c.listed);
      EXPECT_EQ(shown.line, c.line);
    }
  }
}

// Each shell lists the sets in number order, as --list does, and not in
// the order of their text (100 before 12 and 2).
TEST(Completion, EveryShellListsTheSetsInNumberOrder) {
  const GameFolder game(
      TreeOf(ParseLayout("Lev:1 Lev100:100 Lev12:12 Lev2:2 Lev3:3 Lev7:7 lev255:255")));
  const std::string folder = game.Path().string();
  EXPECT_EQ(BashShows(folder, "levelswap \t\t", false).listed, "2 3 7 12 100 255\n");
  EXPECT_EQ(ZshShows(folder, "levelswap \t").listed, "2 3 7 12 100 255\n");
  EXPECT_EQ(FishCompletes(folder, {""}, {}), "2\n3\n7\n12\n100\n255\n");
}

// Every row of the program's options reaches each shell's completion, the
// completions being written from --help's columns: its names offered, and
// in zsh and fish, which can show them, its help beside them (bash's
// readline shows words alone).
TEST(Completion, EveryOptionRowReachesEveryShellWithItsHelp) {
  const GameFolder game(TreeOf(ParseLayout("Lev:1 Lev2:2")));
  const std::string folder = game.Path().string();
  const std::string bash = BashOffers(folder, {"-"}, {});
  const std::string zsh = ZshShows(folder, "levelswap -\t").listed;
  const std::string fish = FishCompletes(folder, {"-"}, {});
  for (const Option& row : OptionRows()) {
    std::string help(row.help);
    std::replace(help.begin(), help.end(), '\n', ' ');
    // zsh lists a row's names on one line: "--list -l -- its help".
    std::string zshLine(row.longName);
    if (!row.shortName.empty()) zshLine += " " + std::string(row.shortName);
    const std::string name(row.longName);
    EXPECT_NE(zsh.find(zshLine + " -- " + help + "\n"), std::string::npos)
        << "the row of " << name << " is not in zsh's completion with its help:\n"
        << zsh;
    for (const std::string_view option : {row.shortName, row.longName}) {
      if (option.empty()) continue;
      EXPECT_NE(bash.find(std::string(option) + "\n"), std::string::npos)
          << "the row of " << name << " is not in bash's completion:\n"
          << bash;
      EXPECT_NE(fish.find(std::string(option) + "\t" + help + "\n"), std::string::npos)
          << "the row of " << name << " is not in fish's completion with its help:\n"
          << fish;
    }
  }
}

// What one Tab did besides offering words, read from strace's log between
// the Tab's marks.
struct TabCost {
  int folderReads = 0;  // opens of the game folder as a folder
  int processes = 0;    // processes started (fish's own threads are none)
  int markerOpens = 0;
};

TabCost CostOfTab(const std::string& log, const std::filesystem::path& folder, const TabRun& run) {
  const std::string here = std::filesystem::canonical(folder).string();
  const std::vector<std::string> folderNames = {"\".\"", "\"" + here + "\"", "\"" + here + "/\""};
  std::istringstream lines(log);
  TabCost cost;
  bool inTab = false;
  for (std::string line; std::getline(lines, line);) {
    if (line.find("\"" + run.starts + "\"") != std::string::npos) inTab = true;
    if (line.find("\"" + run.ends + "\"") != std::string::npos) inTab = false;
    if (!inTab) continue;
    for (const std::string& name : folderNames) {
      if (line.find("O_DIRECTORY") != std::string::npos && line.find(name) != std::string::npos) {
        ++cost.folderReads;
      }
    }
    const bool startsAProcess =
        line.find("execve(") != std::string::npos || line.find("fork(") != std::string::npos ||
        (line.find("clone") != std::string::npos && line.find("CLONE_THREAD") == std::string::npos);
    if (startsAProcess) ++cost.processes;
    if (line.find(kMarker) != std::string::npos) ++cost.markerOpens;
  }
  return cost;
}

TEST(Completion, ATabReadsTheFolderAFixedNumberOfTimesAndStartsNothing) {
  if (RunShell("command -v strace >/dev/null").exitCode != 0) {
    GTEST_SKIP() << "strace is not installed; tools/install-deps.sh installs it";
  }
  // Many other files beside the sets, and names of every case.
  Layout layout = ParseLayout("Lev:1 Lev0:0 Lev2:2 LEV3:3 lev4:4 Lev255:255");
  for (int file = 0; file < 300; ++file) {
    layout["Level" + std::to_string(file) + ".dat"] = {Entry::kFile, ""};
  }
  const GameFolder game(TreeOf(layout));
  const struct {
    const char* shell;
    Offers offers;
    int folderReads;  // fish's globs know no case: one for L, one for l
  } cases[] = {
      {"bash", BashOffers, 1},
      {"zsh", ZshOffers, 1},
      {"fish", FishOffers, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shell);
    const TempFolder scratch;
    const std::string log = (scratch.Path() / "strace.log").string();
    // With seccomp's filter, strace stops the shell only at the calls it
    // logs: zsh's start-up makes a great many others.
    const TabRun run = {{"/usr/bin/strace", "--seccomp-bpf", "-f", "-qq", "-o", log, "-e",
                         "trace=openat,execve,clone,clone3,fork,vfork"},
                        scratch.Write("tab-starts", "").string(),
                        scratch.Write("tab-ends", "").string()};
    EXPECT_EQ(c.offers(game.Path().string(), {""}, run), "0\n2\n255\n3\n4\n");
    const TabCost cost = CostOfTab(ReadFile(log), game.Path(), run);
    EXPECT_EQ(cost.folderReads, c.folderReads);
    EXPECT_EQ(cost.processes, 0);
    EXPECT_EQ(cost.markerOpens, 0);
  }
}

}  // namespace
}  // namespace levelswap::test_support
