// Randomized working folders: a seeded generator makes game folders the
// scenario tables would never think of (Lev missing or a file, markers of
// random bytes, parked sets as files or empty folders, names that differ
// only in case) and first arguments to match. Each case runs the real
// program and is checked against a model of the rules written here from the
// README, not by calling the core: exit code, and every folder and file of
// before still there with its content, under the name the model says.
//
// LEVELSWAP_RANDOM_CASES sets how many cases run (300 by default),
// LEVELSWAP_RANDOM_SEED the first case's seed; a failure names its case's
// seed, which alone reproduces it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "support/expected_texts.h"
#include "support/folder_layout.h"
#include "support/program_run.h"
#include "support/temp_folder.h"
#include "support/wine_build.h"

namespace levelswap::test_support {
namespace {

namespace fs = std::filesystem;

// ---------------------------------------------------------------------------
// The model.

// The integer text rule, by digit counting rather than by watching the value
// grow: spaces, then a signed decimal or a hexadecimal after $, x, X, 0x, 0X,
// in 32 bits, nothing after; the text ends at its first NUL.
std::optional<std::int64_t> ModelInteger(std::string text) {
  text = text.substr(0, text.find('\0'));
  const std::size_t start = text.find_first_not_of(' ');
  if (start == std::string::npos) return std::nullopt;
  std::string body = text.substr(start);
  const bool hex = body.starts_with("0x") || body.starts_with("0X") ||
                   (!body.empty() && (body[0] == '$' || body[0] == 'x' || body[0] == 'X'));
  std::int64_t sign = 1;
  if (hex) {
    body.erase(0, body[0] == '0' ? 2 : 1);
  } else if (!body.empty() && (body[0] == '-' || body[0] == '+')) {
    sign = body[0] == '-' ? -1 : 1;
    body.erase(0, 1);
  }
  const char* digits = hex ? "0123456789abcdefABCDEF" : "0123456789";
  if (body.empty() || body.find_first_not_of(digits) != std::string::npos) return std::nullopt;
  body.erase(0, std::min(body.find_first_not_of('0'), body.size() - 1));
  if (body.size() > (hex ? 8u : 10u)) return std::nullopt;
  const std::int64_t magnitude = std::stoll(body, nullptr, hex ? 16 : 10);
  if (hex) return static_cast<std::int32_t>(static_cast<std::uint32_t>(magnitude));
  const std::int64_t value = sign * magnitude;
  if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  return value;
}

// The folder of the set that integer text names: its low 8 bits.
std::optional<std::string> ModelSetFolder(const std::string& text) {
  const auto value = ModelInteger(text);
  if (!value) return std::nullopt;
  return "Lev" + std::to_string(static_cast<std::uint64_t>(*value) & 0xFF);
}

struct Outcome {
  int exitCode;
  std::map<std::string, std::string> renamed;  // top-level names: new name -> old name
  const char* said = nullptr;                  // in place of the failure message or the report
};

// Names are the same to the game whatever the case of their letters.
bool SameToTheGame(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// The entries directly in folder (a path below the root, "" for the root)
// that are name to the game.
std::vector<std::string> Spellings(const Tree& tree, const std::string& folder,
                                   const std::string& name) {
  std::vector<std::string> found;
  for (const auto& [path, bytes] : tree) {
    if (!path.starts_with(folder)) continue;
    const std::string entry = path.substr(folder.size());
    if (entry.find('/') == std::string::npos && SameToTheGame(entry, name)) found.push_back(path);
  }
  return found;
}

// The one entry that is name to the game; nothing when none is, or two are.
std::optional<std::string> OneSpelling(const Tree& tree, const std::string& folder,
                                       const std::string& name) {
  const auto found = Spellings(tree, folder, name);
  if (found.size() != 1) return std::nullopt;
  return found[0];
}

// The set folder that the active folder's marker names, as the switch reads
// it: the marker's exact name first, another case only without it.
std::optional<std::string> ParkingName(const Tree& folder, const std::string& active) {
  const std::string exact = active + "/" + kMarker;
  const auto marker =
      folder.contains(exact) ? std::optional(exact) : OneSpelling(folder, active + "/", kMarker);
  if (!marker || folder.at(*marker) == kSubfolder) return std::nullopt;
  const std::string& bytes = folder.at(*marker);
  return ModelSetFolder(bytes.substr(0, bytes.find_first_of("\r\x1a")));
}

// One run of the program in folder with the given arguments, no display and
// no terminal, as the README tells it. Lev and the set folders are found in
// any case, as the game finds them; two entries that are one name to the
// game stop a switch that needs it, and so do a parking name taken in any
// case and a wanted set that is a file.
Outcome ModelRun(const Tree& folder, const std::vector<std::string>& arguments) {
  std::optional<std::string> wantedText;
  for (const auto& argument : arguments) {
    if (!argument.empty()) {
      wantedText = argument;
      break;
    }
  }
  // The set prompt can be asked neither in a dialog nor on a terminal.
  if (!wantedText) return {1, {}};

  const auto active = OneSpelling(folder, "", "Lev");
  if (!active) return {11, {}};
  const auto parked = ParkingName(folder, *active);
  if (!parked || !Spellings(folder, "", *parked).empty()) return {11, {}};

  // Lev is parked; any failure from here on puts it back.
  const auto wanted = ModelSetFolder(*wantedText);
  if (!wanted) return {1, {}};
  // Out and straight back in, as Lev.
  if (*wanted == *parked) {
    if (*active == "Lev") return {0, {}};
    return {0, {{"Lev", *active}}};
  }
  // A wanted set that is no folder is refused as well.
  const auto wantedFolder = OneSpelling(folder, "", *wanted);
  if (!wantedFolder || folder.at(*wantedFolder) != kSubfolder) return {11, {}};
  return {0, {{*parked, *active}, {"Lev", *wantedFolder}}};
}

// Whether Lev's marker names a set: what --list's exit code tells.
bool ActiveSetReads(const Tree& folder) {
  const auto active = OneSpelling(folder, "", "Lev");
  return active && ParkingName(folder, *active).has_value();
}

// The Linux program reads its first argument before that run: "--" there
// ends the options, so the next argument is the wanted set; an option is
// answered and an argument that only looks like one (a '-' first, no
// number) is refused, both touching nothing.
Outcome ModelLinuxRun(const Tree& folder, const std::vector<std::string>& arguments) {
  const auto first = std::find_if(arguments.begin(), arguments.end(),
                                  [](const std::string& argument) { return !argument.empty(); });
  if (first == arguments.end()) return ModelRun(folder, arguments);
  if (*first == "--") return ModelRun(folder, {std::next(first), arguments.end()});
  if (!first->starts_with('-') || ModelInteger(*first)) return ModelRun(folder, arguments);
  if (*first == "-h" || *first == "--help" || *first == "--version") return {0, {}, "levelswap"};
  if (*first == "-l" || *first == "--list") return {ActiveSetReads(folder) ? 0 : 11, {}};
  return {1, {}, "unrecognized option"};
}

// ---------------------------------------------------------------------------
// The generator.

class Generator {
 public:
  Generator(std::uint32_t seed, bool caseVariants, bool anyArgumentBytes)
      : random_(seed), caseVariants_(caseVariants), anyArgumentBytes_(anyArgumentBytes) {}

  Tree MakeFolder() {
    Tree folder;
    if (Chance(0.9)) Add(folder, "Lev", Chance(0.03) ? kFile : kSetFolder);
    for (int n = Between(0, 4); n > 0; --n) {
      Add(folder, ParkedName(), Chance(0.7) ? kSetFolder : Chance(0.5) ? kFile : kEmptyFolder);
    }
    return folder;
  }

  // Often the number of a folder that is there, so that many runs succeed.
  std::vector<std::string> MakeArguments(const Tree& folder) {
    std::vector<std::string> present;
    for (const auto& [path, bytes] : folder) {
      if (path.starts_with("Lev") && path.size() > 3 && path.find('/') == std::string::npos) {
        present.push_back(path.substr(3));
      }
    }
    std::vector<std::string> arguments;
    for (int n = Chance(0.07) ? 0 : Between(1, 3); n > 0; --n) {
      arguments.push_back(Chance(0.1)                       ? ""
                          : Chance(0.5) && !present.empty() ? OneOf(present)
                          : Chance(0.6)                     ? SetText()
                                                            : RandomText());
    }
    return arguments;
  }

 private:
  enum Kind { kSetFolder, kFile, kEmptyFolder };

  // A top-level entry; a name already taken keeps what it has.
  void Add(Tree& folder, const std::string& name, Kind kind) {
    if (folder.contains(name)) return;
    if (kind == kFile) {
      folder[name] = "a file, " + std::to_string(Between(0, 999));
      return;
    }
    folder[name] = kSubfolder;
    if (kind == kEmptyFolder) return;
    const double roll = std::uniform_real_distribution(0.0, 1.0)(random_);
    if (roll < 0.88)
      folder[name + "/" + kMarker] = MarkerBytes();
    else if (roll < 0.92)
      folder[name + "/" + kMarker] = kSubfolder;
    folder[name + "/Levels.txt"] = "levels #" + std::to_string(Between(0, 999999));
    if (Chance(0.3)) {
      folder[name + "/More"] = kSubfolder;
      folder[name + "/More/Level1.lev"] = "level " + std::to_string(Between(0, 99));
    }
  }

  bool Chance(double p) { return std::bernoulli_distribution(p)(random_); }
  int Between(int low, int high) { return std::uniform_int_distribution(low, high)(random_); }
  template <class T>
  const T& OneOf(const std::vector<T>& items) {
    return items[Between(0, static_cast<int>(items.size()) - 1)];
  }

  // Mostly a few numbers, so that markers and arguments often meet a folder.
  int SetNumber() {
    return Chance(0.8) ? OneOf(std::vector{0, 1, 2, 3, 44, 255}) : Between(0, 255);
  }

  std::string ParkedName() {
    std::vector<std::string> names = {"Lev" + std::to_string(SetNumber()), "Lev02", "Lev256",
                                      "Lev-1", "Levels"};
    if (caseVariants_) names.insert(names.end(), {"lev", "LEV", "LEV2", "lev1", "LeV0"});
    return Chance(0.75) ? names[0] : OneOf(names);
  }

  // Texts of the integer rule's corners, and numbers written many ways.
  std::string SetText() {
    const int n = SetNumber();
    if (Chance(0.5)) return std::to_string(n);
    const std::vector<std::string> texts = {std::to_string(n),
                                            "  " + std::to_string(n),
                                            "+" + std::to_string(n),
                                            std::to_string(n + 256),
                                            std::to_string(n - 256),
                                            "$" + Hex(n),
                                            "0x" + Hex(n),
                                            "x" + Hex(n),
                                            "X" + Hex(n),
                                            "-1",
                                            "2147483647",
                                            "-2147483648",
                                            "2147483648",
                                            "$FFFFFFFF",
                                            "$100000000",
                                            "007",
                                            "3 ",
                                            "\t3",
                                            "- 3",
                                            "+-3",
                                            "$",
                                            "0x",
                                            "",
                                            "abc",
                                            "3.0",
                                            "\xEF\xBB\xBF"
                                            "3",
                                            std::string("2\0x", 3)};
    return OneOf(texts);
  }

  std::string RandomText() {
    std::string text;
    for (int n = Between(0, 12); n > 0; --n) {
      text += anyArgumentBytes_ ? static_cast<char>(Between(1, 255))
                                : OneOf(std::vector<char>{'0', '1', '2', '$', 'x', '-', '+', ' ',
                                                          'F', 'a', '9', '.'});
    }
    return text;
  }

  std::string MarkerBytes() {
    if (Chance(0.1)) {
      std::string bytes;
      for (int n = Between(0, 20); n > 0; --n) bytes += static_cast<char>(Between(0, 255));
      return bytes;
    }
    const std::string ending = OneOf(std::vector<std::string>{"\r\n", "", "\r",
                                                              "\x1a"
                                                              "junk",
                                                              "\n", "\r\n9\r\n"});
    // Null characters are written into the file as they are.
    return SetText() + ending;
  }

  std::string Hex(int n) {
    static const char digits[] = "0123456789ABCDEF";
    return std::string{digits[n >> 4], digits[n & 15]};
  }

  std::mt19937 random_;
  bool caseVariants_;
  bool anyArgumentBytes_;
};

// ---------------------------------------------------------------------------
// Real folders.

std::string Escaped(const std::string& bytes) {
  std::string text;
  for (unsigned char c : bytes) {
    if (c >= 32 && c < 127 && c != '\\') {
      text += static_cast<char>(c);
    } else {
      static const char digits[] = "0123456789abcdef";
      text += std::string("\\x") + digits[c >> 4] + digits[c & 15];
    }
  }
  return text;
}

std::string Describe(const Tree& snapshot, const std::vector<std::string>& arguments) {
  std::string text = "arguments:";
  for (const auto& argument : arguments) text += " [" + Escaped(argument) + "]";
  text += "\nfolder:";
  for (const auto& [path, bytes] : snapshot) text += "\n  " + path + " = " + Escaped(bytes);
  return text;
}

// ---------------------------------------------------------------------------
// The runs.

std::uint32_t FromEnvironment(const char* name, std::uint32_t otherwise) {
  const char* value = std::getenv(name);
  return value ? static_cast<std::uint32_t>(std::stoul(value)) : otherwise;
}

// Runs command in folder and checks its end against the model; true when
// everything held.
bool RunAndCheck(const std::vector<std::string>& command, const fs::path& root,
                 const std::vector<std::string>& arguments, const Outcome& expected) {
  const Tree before = ReadTree(root);
  Launch launch = WithoutDisplay({command, root});
  launch.arguments.insert(launch.arguments.end(), arguments.begin(), arguments.end());
  Program program(launch);
  const int exitCode = program.Wait(std::chrono::seconds(60));
  const std::string& output = program.Output();

  const std::string described = Describe(before, arguments);
  EXPECT_EQ(exitCode, expected.exitCode) << described << "\noutput:\n" << output;
  EXPECT_EQ(ReadTree(root), Renamed(before, expected.renamed)) << described;
  if (expected.said) {
    EXPECT_NE(output.find(expected.said), std::string::npos) << output;
  } else if (expected.exitCode == 11) {
    EXPECT_NE(output.find(kFailureText), std::string::npos) << output;
  } else if (expected.exitCode == 1) {
    EXPECT_NE(output.find(kReportTitle), std::string::npos) << output;
  }
  return !::testing::Test::HasFailure();
}

constexpr std::uint32_t kDefaultSeed = 20240615;

TEST(RandomFolders, NativeProgramFollowsTheModel) {
  const std::uint32_t cases = FromEnvironment("LEVELSWAP_RANDOM_CASES", 300);
  const std::uint32_t firstSeed = FromEnvironment("LEVELSWAP_RANDOM_SEED", kDefaultSeed);
  std::map<int, int> exitCodes;
  for (std::uint32_t seed = firstSeed; seed < firstSeed + cases; ++seed) {
    SCOPED_TRACE("case seed " + std::to_string(seed));
    Generator generator(seed, true, true);
    const Tree folder = generator.MakeFolder();
    const auto arguments = generator.MakeArguments(folder);
    const Outcome expected = ModelLinuxRun(folder, arguments);
    ++exitCodes[expected.exitCode];
    TempFolder root;
    WriteTree(root.Path(), folder);
    if (!RunAndCheck({LEVELSWAP_PROGRAM}, root.Path(), arguments, expected)) return;
  }
  // A generator that stopped reaching one of the ends would test far less.
  for (int code : {0, 1, 11}) {
    EXPECT_GE(exitCodes[code], static_cast<int>(cases / 20)) << "exit code " << code;
  }
}

// A sample against LevelSwap.exe under Wine. Its failure message and error
// report are dialogs that wait for a person, so only cases the model ends
// with 0 are run there; Windows names ignore case, so the generator leaves
// out names that differ only in case; and arguments keep to printable
// characters other than quotes and backslashes, which Wine would re-quote.
TEST(RandomFolders, WindowsProgramFollowsTheModelWhereItSucceeds) {
  const auto build = WineBuild::FromEnvironment();
  if (!build) GTEST_SKIP() << WineBuild::kMissing;
  const std::vector<std::string> command = build->Command("LevelSwap.exe");
  const std::uint32_t firstSeed = FromEnvironment("LEVELSWAP_RANDOM_SEED", kDefaultSeed);
  int run = 0;
  for (std::uint32_t seed = firstSeed; run < 25; ++seed) {
    SCOPED_TRACE("case seed " + std::to_string(seed) + " (Windows sample)");
    Generator generator(seed, false, false);
    const Tree folder = generator.MakeFolder();
    const auto arguments = generator.MakeArguments(folder);
    const Outcome expected = ModelRun(folder, arguments);
    if (expected.exitCode != 0) continue;
    ++run;
    TempFolder root;
    WriteTree(root.Path(), folder);
    if (!RunAndCheck(command, root.Path(), arguments, expected)) return;
  }
}

}  // namespace
}  // namespace levelswap::test_support
