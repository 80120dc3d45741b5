// Both programs on the file systems that games live on besides ext4, each a
// fresh image mounted through FUSE in a folder of the test's own: FAT
// (fusefat), exFAT (exfat-fuse, on a loop device), NTFS (ntfs-3g) and NTFS
// that ignores case (lowntfs-3g -o ignore_case). None of them refuses to
// replace in the kernel, and each answers names in another case in its own
// way. On each: a switch there and back, names in capitals and in small
// letters, a parking name that is taken, and --list. Mounting needs root,
// /dev/fuse and, for exFAT, a loop device: without them the tests skip,
// saying which is missing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "support/expected_texts.h"
#include "support/folder_layout.h"
#include "support/program_run.h"
#include "support/shell.h"
#include "support/temp_folder.h"
#include "support/wine_build.h"

namespace levelswap::test_support {
namespace {

namespace fs = std::filesystem;

struct FileSystem {
  const char* name;
  const char* makeImage;  // a shell command making the image $1
  const char* mount;      // a shell command mounting $1 (the image or its loop device) at $2
  bool onLoopDevice;
  // fusefat renames a folder without what it holds, so a switch there is
  // refused (README.md says so): it renames no folder onto another, which
  // is how the program renames without replacing there.
  bool renamesFolders;
  // lowntfs-3g -o ignore_case lists every name in small letters, whatever
  // its case when it was made or renamed.
  bool listsInSmallLetters;
};

const FileSystem kFileSystems[] = {
    {"fusefat", "mkfs.vfat -C \"$1\" 65536", "fusefat -o rw+ \"$1\" \"$2\"", false, false, false},
    {"exfat_fuse", "truncate -s 64M \"$1\" && mkfs.exfat \"$1\"", "mount.exfat-fuse \"$1\" \"$2\"",
     true, true, false},
    {"ntfs_3g", "truncate -s 64M \"$1\" && mkntfs -F -q -Q \"$1\"", "ntfs-3g \"$1\" \"$2\"", false,
     true, false},
    {"lowntfs_3g_ignore_case", "truncate -s 64M \"$1\" && mkntfs -F -q -Q \"$1\"",
     "lowntfs-3g -o ignore_case \"$1\" \"$2\"", false, true, true},
    // Its folders list no entry's type (DT_UNKNOWN), as ext2 made without
    // the filetype feature, minix or an old XFS do: each entry is looked at.
    {"ext2_without_types", "truncate -s 8M \"$1\" && mkfs.ext2 -q -O ^filetype \"$1\"",
     "mount \"$1\" \"$2\"", true, true, false},
};

void PrintTo(const FileSystem& f, std::ostream* out) { *out << f.name; }

// Runs a shell command with $1 and $2 set; its exit code and everything it
// wrote. The output goes through a file: a FUSE daemon that the command
// leaves running would hold a pipe open.
ShellRun RunWith(const std::string& command, const fs::path& log, const std::string& first = "",
                 const std::string& second = "") {
  const ShellRun run = RunShell("set -- " + Quoted(first) + " " + Quoted(second) + "; { " +
                                command + "; } </dev/null >" + Quoted(log.string()) + " 2>&1");
  return {run.exitCode, ReadFile(log)};
}

// Why images cannot be mounted here; empty where they can.
std::string WhyNoMount(const FileSystem& fileSystem) {
  if (geteuid() != 0) return "mounting an image needs root";
  if (!fs::exists("/dev/fuse")) return "there is no /dev/fuse";
  if (fileSystem.onLoopDevice && !fs::exists("/dev/loop-control"))
    return "there is no loop device (/dev/loop-control)";
  return "";
}

// A fresh image of the file system, mounted in a temporary folder of its
// own for the object's life; unmounted, and its loop device detached, even
// when the test fails.
class MountedImage {
 public:
  explicit MountedImage(const FileSystem& fileSystem) {
    const fs::path image = folder_.Path() / "image";
    const fs::path log = folder_.Path() / "log";
    fs::create_directory(Root());
    const ShellRun made = RunWith(fileSystem.makeImage, log, image.string());
    if (made.exitCode != 0) {
      ADD_FAILURE() << fileSystem.makeImage << ": " << made.output;
      return;
    }
    std::string device = image.string();
    if (fileSystem.onLoopDevice) {
      const ShellRun loop = RunWith("losetup -f --show \"$1\"", log, image.string());
      if (loop.exitCode != 0) {
        ADD_FAILURE() << "losetup: " << loop.output;
        return;
      }
      loop_ = device = loop.output.substr(0, loop.output.find('\n'));
    }
    const ShellRun mounted = RunWith(fileSystem.mount, log, device, Root().string());
    mounted_ = mounted.exitCode == 0;
    if (!mounted_) ADD_FAILURE() << fileSystem.mount << ": " << mounted.output;
  }
  ~MountedImage() {
    const fs::path log = folder_.Path() / "log";
    if (mounted_ &&
        RunWith("fusermount -u \"$1\" || umount \"$1\"", log, Root().string()).exitCode != 0)
      ADD_FAILURE() << "cannot unmount " << Root() << ": " << ReadFile(log);
    if (!loop_.empty() && RunWith("losetup -d \"$1\"", log, loop_).exitCode != 0)
      ADD_FAILURE() << "cannot detach " << loop_ << ": " << ReadFile(log);
  }
  MountedImage(const MountedImage&) = delete;
  MountedImage& operator=(const MountedImage&) = delete;

  bool Mounted() const { return mounted_; }
  fs::path Root() const { return folder_.Path() / "mounted"; }

 private:
  TempFolder folder_;
  std::string loop_;
  bool mounted_ = false;
};

struct Step {
  std::vector<std::string> arguments;
  int exitCode;
  const char* after;
};

struct Case {
  const char* what;
  const char* before;
  std::vector<Step> steps;
  bool renames;  // whether its steps rename anything where a file system lets them
};

const Case kCases[] = {
    {"there and back",
     "Lev:1 Lev2:2 Lev3:3",
     {{{"2"}, 0, "Lev1:1 Lev:2 Lev3:3"}, {{"1"}, 0, "Lev:1 Lev2:2 Lev3:3"}},
     true},
    // Found in any case; renamed to the game's own spellings.
    {"names in capitals and small letters",
     "LEV:1 lev2:2 LEV3:3",
     {{{"2"}, 0, "Lev1:1 Lev:2 LEV3:3"}, {{"3"}, 0, "Lev1:1 Lev2:2 Lev:3"}},
     true},
    {"parking name taken in another case",
     "Lev:1 lEV1:- Lev2:2",
     {{{"2"}, 11, "Lev:1 lEV1:- Lev2:2"}},
     false},
    {"parking name taken by a file",
     "Lev:1 Lev1=file Lev2:2",
     {{{"2"}, 11, "Lev:1 Lev1=file Lev2:2"}},
     false},
};

// The program and how it is started; empty command when it is not at hand.
struct ProgramUnderTest {
  std::vector<std::string> command;
  std::string missing;
  bool windows;
  std::string driver;  // wine_driver.exe, which answers LevelSwap.exe's failure message
};

ProgramUnderTest Chosen(bool windows) {
  if (!windows) return {{LEVELSWAP_PROGRAM}, "", false, ""};
  const auto build = WineBuild::FromEnvironment();
  if (!build) return {{}, WineBuild::kMissing, true, ""};
  return {build->Command("LevelSwap.exe"), "", true, (build->folder / "wine_driver.exe").string()};
}

// Runs one step in game; its exit code, and what the program wrote.
int RunStep(const ProgramUnderTest& program, const Step& step, const fs::path& game,
            std::string& said) {
  Launch launch{program.command, game};
  launch.arguments.insert(launch.arguments.end(), step.arguments.begin(), step.arguments.end());
  if (!program.windows) launch = WithoutDisplay(launch);
  Program running(launch);
  if (program.windows && step.exitCode == 11) {
    Program driver(
        {{program.command[0], program.driver, "wait", kProgramTitle, "key", "RETURN"}, game});
    EXPECT_EQ(driver.Wait(std::chrono::seconds(30)), 0) << driver.Output();
  }
  const int exitCode = running.Wait(std::chrono::seconds(60));
  said = running.Output();
  return exitCode;
}

std::string InSmallLetters(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The name the active set's folder has in a layout: Lev in any case.
std::string ActiveIn(const char* layout) {
  for (const auto& [name, entry] : ParseLayout(layout)) {
    if (InSmallLetters(name) == "lev") return name;
  }
  return "";
}

// The game folder's contents as a test compares them: where the file
// system lists names in small letters only, the markers are found so.
Tree TreeIn(const fs::path& game, const FileSystem& fileSystem) {
  if (!fileSystem.listsInSmallLetters) return ReadTree(game);
  Tree tree;
  const std::string marker = InSmallLetters(kMarker);
  for (const auto& [read, bytes] : ReadTree(game)) {
    std::string path = read;
    if (path.ends_with("/" + marker))
      path.replace(path.size() - marker.size(), marker.size(), kMarker);
    tree[path] = bytes;
  }
  return tree;
}

// The layout expected there, in small letters where those are all it lists.
std::string Expected(const char* layout, const FileSystem& fileSystem) {
  const std::string canonical = Canonical(layout);
  return fileSystem.listsInSmallLetters ? Canonical(InSmallLetters(canonical)) : canonical;
}

// Each set folder still holds its own levels: the file its layout gave it
// names the folder that held this marker line before.
void ExpectLevelsKept(const Tree& tree, const char* before) {
  const Layout was = ParseLayout(before);
  for (const auto& [name, entry] : LayoutOf(tree)) {
    if (entry.kind != Entry::kFolder) continue;
    std::string origin;
    for (const auto& [oldName, old] : was)
      if (old.kind == Entry::kFolder && old.markerLine == entry.markerLine) origin = oldName;
    const auto levels = tree.find(name + "/" + kLevelsFile);
    EXPECT_EQ(levels == tree.end() ? "none" : levels->second, "levels of " + origin) << name;
  }
}

class OnFileSystem : public ::testing::TestWithParam<std::tuple<FileSystem, bool>> {};

TEST_P(OnFileSystem, SwitchesThereAndBackAndRefusesATakenName) {
  const auto& [fileSystem, windows] = GetParam();
  const ProgramUnderTest program = Chosen(windows);
  if (!program.missing.empty()) GTEST_SKIP() << program.missing;
  if (const std::string why = WhyNoMount(fileSystem); !why.empty()) GTEST_SKIP() << why;
  const MountedImage image(fileSystem);
  ASSERT_TRUE(image.Mounted());
  int count = 0;
  for (const Case& c : kCases) {
    // LevelSwap.exe cannot tell fusefat, which Wine does not name: a switch
    // there loses the sets' levels (FuseFat.RenamedFolderLosesWhatItHolds).
    if (c.renames && !fileSystem.renamesFolders && program.windows) continue;
    SCOPED_TRACE(c.what);
    const fs::path game = image.Root() / ("game" + std::to_string(++count));
    fs::create_directory(game);
    WriteTree(game, TreeOf(ParseLayout(c.before)));
    for (const Step& step : c.steps) {
      SCOPED_TRACE("argument " + step.arguments[0]);
      const bool refused = c.renames && !fileSystem.renamesFolders;
      std::string said;
      EXPECT_EQ(RunStep(program, step, game, said), refused ? 11 : step.exitCode) << said;
      const Tree after = TreeIn(game, fileSystem);
      EXPECT_EQ(FormatLayout(LayoutOf(after)),
                Expected(refused ? c.before : step.after, fileSystem));
      ExpectLevelsKept(after, c.before);
      if (refused) {
        EXPECT_EQ(said, Said(kFailureText) + "\n" +
                            Said("cannot rename " + ActiveIn(c.before) +
                                 " to Lev1: this file system renames no folder onto an empty "
                                 "folder (Operation not permitted), the one way a rename here "
                                 "replaces nothing\n"));
        break;
      }
    }
  }
}

// --list, the Linux program's, reads the names as the file system lists them.
class ListingOnFileSystem : public ::testing::TestWithParam<FileSystem> {};

TEST_P(ListingOnFileSystem, ListsTheSets) {
  const FileSystem& fileSystem = GetParam();
  if (const std::string why = WhyNoMount(fileSystem); !why.empty()) GTEST_SKIP() << why;
  const MountedImage image(fileSystem);
  ASSERT_TRUE(image.Mounted());
  const fs::path game = image.Root() / "game";
  fs::create_directory(game);
  WriteTree(game, TreeOf(ParseLayout("LEV:1 lev2:2 Lev3:3")));
  Program listing(WithoutDisplay({{LEVELSWAP_PROGRAM, "--list"}, game}));
  EXPECT_EQ(listing.Wait(), 0) << listing.Output();
  const std::string listed =
      "* 1  LEV      (active)\n"
      "  2  lev2\n"
      "  3  Lev3\n";
  EXPECT_EQ(listing.Output(), fileSystem.listsInSmallLetters ? InSmallLetters(listed) : listed);
}

INSTANTIATE_TEST_SUITE_P(Images, OnFileSystem,
                         ::testing::Combine(::testing::ValuesIn(kFileSystems), ::testing::Bool()),
                         [](const auto& info) {
                           return std::string(std::get<1>(info.param) ? "windows_" : "linux_") +
                                  std::get<0>(info.param).name;
                         });

INSTANTIATE_TEST_SUITE_P(Images, ListingOnFileSystem, ::testing::ValuesIn(kFileSystems),
                         [](const auto& info) { return std::string(info.param.name); });

// Why LevelSwap.exe is not switched on fusefat, and README.md warns of it:
// fusefat itself loses what a folder holds when it renames it, a plain
// rename(2) (mv) as much as any program's. Should this ever fail, fusefat
// renames folders whole, and the warning and the refusal can go.
TEST(FuseFat, RenamedFolderLosesWhatItHolds) {
  const FileSystem& fusefat = kFileSystems[0];
  if (const std::string why = WhyNoMount(fusefat); !why.empty()) GTEST_SKIP() << why;
  const MountedImage image(fusefat);
  ASSERT_TRUE(image.Mounted());
  WriteTree(image.Root(), TreeOf(ParseLayout("Lev2:2")));
  const TempFolder logFolder;
  const ShellRun moved =
      RunWith("mv \"$1/Lev2\" \"$1/Lev\"", logFolder.Path() / "log", image.Root().string());
  ASSERT_EQ(moved.exitCode, 0) << moved.output;
  EXPECT_EQ(ReadTree(image.Root()), (Tree{{"Lev", kSubfolder}}));
}

}  // namespace
}  // namespace levelswap::test_support
