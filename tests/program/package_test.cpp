// The packages as a player gets them, from the folder tools/package.sh fills
// (LEVELSWAP_PACKAGES, as tests/run_all.sh sets it): the .deb and the
// .changes beside it checked by lintian, the .deb unpacked into a scratch
// root and its program run from there, or, as installed, with the scratch
// root's /usr over the system's (its autopkgtests among the runs), its
// manual page rendered, its copyright and changelog read; the shipping zip's
// program (version, manifest, icon), README and licence read back; the zip
// of the build the Windows tests run unpacked and run under Wine
// (LEVELSWAP_WINE). Each test skips when its package or its Wine is not
// there. And the icon's source: the committed .ico is what it draws.
#include <elf.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "support/expected_texts.h"
#include "support/folder_layout.h"
#include "support/program_run.h"
#include "support/shell.h"
#include "support/temp_folder.h"
#include "support/wine_build.h"
#include "support/x_server.h"

namespace levelswap::test_support {
namespace {

namespace fs = std::filesystem;

constexpr const char* kVersion = LEVELSWAP_VERSION;

// Standard output and error together.
ShellRun Shell(const std::string& command) { return RunShell(command + " 2>&1"); }

// A file of the repository, which holds the sample game in sample/game.
fs::path SourceFile(const std::string& relative) {
  return fs::path(LEVELSWAP_SAMPLE_GAME).parent_path().parent_path() / relative;
}

// LICENSE's copyright line and its permission notice, which every package
// carries.
struct Licence {
  std::string copyrightLine;
  std::string notice;
};

Licence ReadLicence() {
  const std::string text = ReadFile(SourceFile("LICENSE"));
  std::smatch parts;
  if (!std::regex_search(text, parts, std::regex("(Copyright \\(c\\) [^\n]+)\n+(Permission )"))) {
    return {};
  }
  std::string notice = text.substr(parts.position(2));
  notice.erase(notice.find_last_not_of("\n") + 1);
  return {parts[1], notice};
}

// The regular files below folder, by their paths relative to it.
std::set<std::string> FilesIn(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) names.insert(fs::relative(entry.path(), folder).string());
  }
  return names;
}

// The package of that name in LEVELSWAP_PACKAGES; empty, with the reason in
// why, when there is none to test.
fs::path FindPackage(const std::string& name, std::string& why) {
  const char* folder = std::getenv("LEVELSWAP_PACKAGES");
  if (!folder) {
    why = "LEVELSWAP_PACKAGES is not set; tests/run_all.sh builds the packages and sets it";
    return {};
  }
  const fs::path package = fs::path(folder) / name;
  if (!fs::exists(package)) why = package.string() + " was not built";
  return fs::exists(package) ? package : fs::path();
}

#define SKIP_WITHOUT_PACKAGE(variable, name)          \
  std::string why;                                    \
  const fs::path variable = FindPackage((name), why); \
  if (variable.empty()) GTEST_SKIP() << why

// A copy of the repository's sample game, in a folder of that name: Lev is
// set 1, Lev2 and Lev3 are parked, set 0 and set 7 are missing.
class SampleGame : public TempFolder {
 public:
  explicit SampleGame(const std::string& name = "game") : game_(Path() / name) {
    fs::copy(LEVELSWAP_SAMPLE_GAME, game_, fs::copy_options::recursive);
  }
  const fs::path& Game() const { return game_; }
  std::string ActiveSet() const { return ActiveSetIn(game_); }

 private:
  fs::path game_;
};

// The files a zip holds, unpacked into folder.
std::set<std::string> Unzip(const fs::path& zip, const fs::path& folder) {
  const ShellRun unpacked = Shell("cd " + Quoted(folder) + " && cmake -E tar xf " + Quoted(zip));
  EXPECT_EQ(unpacked.exitCode, 0) << unpacked.output;
  return FilesIn(folder);
}

// ---- The .deb -----------------------------------------------------------

// The files debhelper adds to what `cmake --install` installs.
const std::set<std::string> kAddedByDebhelper = {"share/doc/levelswap/copyright",
                                                 "share/doc/levelswap/changelog.gz",
                                                 "share/lintian/overrides/levelswap"};

class DebPackage : public ::testing::Test {
 protected:
  static std::string FileName() {
    std::string architecture = Shell("dpkg --print-architecture").output;
    architecture.erase(architecture.find_last_not_of("\n") + 1);
    return std::string("levelswap_") + kVersion + "_" + architecture + ".deb";
  }

  // Unpacks the package into the scratch root, as dpkg would install it.
  void Install(const fs::path& deb) {
    const ShellRun unpacked = Shell("dpkg-deb -x " + Quoted(deb) + " " + Quoted(root_.Path()));
    ASSERT_EQ(unpacked.exitCode, 0) << unpacked.output;
  }

  fs::path Installed(const std::string& path) const { return root_.Path() / path; }

  // The command, as it would run with the package installed: in a mount
  // namespace of its own whose /usr shows the scratch root's files over the
  // system's, so that the program finds its module where it was built to.
  std::vector<std::string> AsInstalled(const std::string& command) const {
    return {"/usr/bin/unshare",
            "-m",
            "--",
            "/bin/sh",
            "-c",
            "mount -t overlay overlay -o lowerdir=" + Quoted(Installed("usr").string() + ":/usr") +
                " /usr && " + command};
  }

  // Why a mount namespace cannot be had here (it takes root), or "".
  static std::string WhyNotAsInstalled() {
    return Shell("unshare -m -- true").exitCode == 0
               ? ""
               : "no mount namespace can be made here (it takes root), so the package's files "
                 "cannot be shown at their installed paths";
  }

  TempFolder root_;
};

#define SKIP_WITHOUT_MOUNT_NAMESPACE() \
  if (const std::string whyNot = WhyNotAsInstalled(); !whyNot.empty()) GTEST_SKIP() << whyNot

TEST_F(DebPackage, InstallsIntoUsrWithTheLibrariesItNeeds) {
  SKIP_WITHOUT_PACKAGE(deb, FileName());
  Install(deb);
  // The program finds its dialog module in /usr/lib/levelswap, the folder it
  // was built for.
  for (const char* path :
       {"usr/bin/levelswap", "usr/lib/levelswap/levelswap-dialogs.so",
        "usr/share/man/man1/levelswap.1.gz", "usr/share/doc/levelswap/copyright",
        "usr/share/doc/levelswap/changelog.gz", "usr/share/lintian/overrides/levelswap",
        "usr/share/bash-completion/completions/levelswap",
        "usr/share/zsh/vendor-completions/_levelswap",
        "usr/share/fish/vendor_completions.d/levelswap.fish"}) {
    EXPECT_TRUE(fs::is_regular_file(Installed(path))) << path;
  }
  EXPECT_NE(fs::status(Installed("usr/bin/levelswap")).permissions() & fs::perms::others_exec,
            fs::perms::none);

  // Every library the dialog module loads must come from a dependency.
  const std::string depends = Shell("dpkg-deb -f " + Quoted(deb) + " Depends").output;
  for (const char* package : {"libc6", "libfltk1.3", "libx11-6"}) {
    EXPECT_TRUE(std::regex_search(depends, std::regex(std::string("(^|, )") + package + "\\b")))
        << package << " missing from: " << depends;
  }
  EXPECT_EQ(Shell("dpkg-deb -f " + Quoted(deb) + " Version").output, std::string(kVersion) + "\n");
  // debian/control's summary is the project's description, which the exe's
  // version information carries too.
  const std::string description = Shell("dpkg-deb -f " + Quoted(deb) + " Description").output;
  EXPECT_EQ(description.substr(0, description.find('\n')), LEVELSWAP_DESCRIPTION);
}

// README's install line names the C library the package asks for, as
// dh_shlibdeps worked it out from the symbols the program and its module
// use: neither turning away systems that could run it nor promising those
// that cannot.
TEST_F(DebPackage, ReadmeNamesTheCLibraryThePackageNeeds) {
  SKIP_WITHOUT_PACKAGE(deb, FileName());
  const std::string depends = Shell("dpkg-deb -f " + Quoted(deb) + " Depends").output;
  std::smatch libc;
  ASSERT_TRUE(std::regex_search(depends, libc, std::regex(R"((^|, )libc6 \(>= ([^)]+)\))")))
      << depends;
  const std::string readme = ReadFile(SourceFile("README.md"));
  const std::string needs = "the package\n  needs libc6 " + libc[2].str() + " or newer";
  EXPECT_NE(readme.find(needs), std::string::npos) << needs << "\nDepends: " << depends;
}

// Debian's policy as lintian checks it, on the .deb and on the upload its
// build made (the .changes beside the copy dpkg-buildpackage built in, which
// names the source package too): nothing at all to report, not even notes
// (info, pedantic, experimental) or an override that no longer fires. What
// the package does on purpose is overridden in it, each override with its
// reason.
TEST_F(DebPackage, PassesLintianWithoutANote) {
  SKIP_WITHOUT_PACKAGE(deb, FileName());
  if (Shell("command -v lintian").exitCode != 0) {
    GTEST_SKIP() << "lintian is not installed; tools/install-deps.sh installs it";
  }
  std::string changes = deb.filename().replace_extension(".changes").string();
  const fs::path upload = deb.parent_path().parent_path() / "debian" / changes;
  ASSERT_TRUE(fs::is_regular_file(upload)) << "tools/package.sh left no " << upload;
  for (const fs::path& file : {deb, upload}) {
    SCOPED_TRACE(file);
    // Standard output only: lintian warns on standard error that it runs
    // as root.
    const ShellRun lint = RunShell("lintian --pedantic -I -E --display-experimental " +
                                   Quoted(file) + " 2>/dev/null");
    EXPECT_EQ(lint.exitCode, 0) << lint.output;
    EXPECT_EQ(lint.output, "");
  }
}

// The copyright file in Debian's machine-readable format, its licence
// LICENSE's word for word; the changelog in Debian's format, at the
// package's version, compressed with neither name nor time stamp so that
// the same text always gives the same bytes.
TEST_F(DebPackage, CarriesCopyrightAndChangelogInDebiansFormats) {
  SKIP_WITHOUT_PACKAGE(deb, FileName());
  Install(deb);
  const std::string copyright = ReadFile(Installed("usr/share/doc/levelswap/copyright"));
  EXPECT_EQ(copyright.find(
                "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"),
            0u)
      << copyright;
  const Licence licence = ReadLicence();
  ASSERT_FALSE(licence.notice.empty()) << "LICENSE has no copyright line and notice";
  const std::string holder = licence.copyrightLine.substr(std::strlen("Copyright (c) "));
  for (const std::string& field : {std::string("\nFiles: *\n"), "\nCopyright: " + holder + "\n"}) {
    EXPECT_NE(copyright.find(field), std::string::npos) << field << "\n" << copyright;
  }
  // The License field's lines below its name, unindented, "." for a blank.
  const std::string name = "\nLicense: Expat\n";
  const auto field = copyright.find(name);
  ASSERT_NE(field, std::string::npos) << copyright;
  std::string text =
      std::regex_replace(copyright.substr(field + name.size()), std::regex("(^|\n) \\.?"), "$1");
  text.erase(text.find_last_not_of("\n") + 1);
  EXPECT_EQ(text, licence.notice);

  const fs::path changelog = Installed("usr/share/doc/levelswap/changelog.gz");
  const std::string compressed = ReadFile(changelog);
  ASSERT_GE(compressed.size(), 10u);
  EXPECT_EQ(compressed[3] & 0x08, 0) << "the file's name is stored";  // FNAME
  EXPECT_EQ(compressed.substr(4, 4), std::string(4, '\0')) << "a time stamp is stored";
  const ShellRun version =
      Shell("gzip -dc " + Quoted(changelog) + " | dpkg-parsechangelog -l - -S Version");
  EXPECT_EQ(version.output, std::string(kVersion) + "\n");

  // --version names LICENSE's copyright line and the file that holds the
  // licence's terms, which the package installs.
  const ShellRun said = Shell(Quoted(Installed("usr/bin/levelswap")) + " --version");
  EXPECT_EQ(said.output, VersionText(kVersion));
  EXPECT_NE(said.output.find(licence.copyrightLine + "\n"), std::string::npos) << said.output;
  EXPECT_NE(said.output.find(" /usr/share/doc/levelswap/copyright "), std::string::npos);
}

// `cmake --install --strip`, from the build these tests belong to (their
// programs land at its top), installs the files the package holds but those
// debhelper adds, and the manual page that debhelper compresses: the same
// completions, the same manual page but for the prefix it names, and the
// programs stripped of symbols and debug information, as the package's are
// of the compilers' notes too.
TEST_F(DebPackage, StrippedInstallMatchesThePackage) {
  SKIP_WITHOUT_PACKAGE(deb, FileName());
  Install(deb);
  const fs::path build = fs::read_symlink("/proc/self/exe").parent_path();
  TempFolder prefix;
  const ShellRun installed =
      Shell("cmake --install " + Quoted(build) + " --strip --prefix " + Quoted(prefix.Path()));
  ASSERT_EQ(installed.exitCode, 0) << installed.output;

  const std::set<std::string> packaged = FilesIn(Installed("usr"));
  std::set<std::string> expected = kAddedByDebhelper;
  for (const auto& file : FilesIn(prefix.Path())) {
    expected.insert(file.starts_with("share/man/") ? file + ".gz" : file);
  }
  EXPECT_EQ(packaged, expected);
  for (const auto& file : FilesIn(prefix.Path())) {
    SCOPED_TRACE(file);
    const fs::path inPackage =
        Installed("usr") / (file.starts_with("share/man/") ? file + ".gz" : file);
    std::string own = ReadFile(prefix.Path() / file);
    if (file.starts_with("share/man/")) {
      own = std::regex_replace(own, std::regex(LEVELSWAP_INSTALL_PREFIX "/"), "/usr/");
      EXPECT_TRUE(own == Shell("gzip -dc " + Quoted(inPackage)).output);
      continue;
    }
    if (!own.starts_with("\177ELF")) {
      EXPECT_TRUE(own == ReadFile(inPackage));
      continue;
    }
    for (const auto& [copy, notes] :
         {std::pair{inPackage, "|\\.comment"}, std::pair{prefix.Path() / file, ""}}) {
      const std::string sections = Shell("readelf -SW " + Quoted(copy)).output;
      EXPECT_FALSE(std::regex_search(
          sections, std::regex(std::string("\\] (\\.symtab|\\.debug_\\w+") + notes + ") ")))
          << copy << "\n"
          << sections;
    }
  }
}

// The package's program and module keep the hardening that Debian's flags
// give them, as a developer's build keeps its own (LinuxProgramIsHardened).
TEST_F(DebPackage, InstalledProgramIsHardened) {
  SKIP_WITHOUT_PACKAGE(deb, FileName());
  Install(deb);
  const ShellRun check = Shell(Quoted(SourceFile("tests/program/check_hardening.sh")) +
                               " readelf " + Quoted(Installed("usr/bin/levelswap")) + " " +
                               Quoted(Installed("usr/lib/levelswap/levelswap-dialogs.so")));
  EXPECT_EQ(check.exitCode, 0) << check.output;
}

// The installed program without a display, as a script would call it.
TEST_F(DebPackage, InstalledProgramSwitchesTheSampleGame) {
  SKIP_WITHOUT_PACKAGE(deb, FileName());
  Install(deb);
  const struct {
    const char* argument;
    int exitCode;
    const char* activeSet;
    const char* output;
  } runs[] = {
      {"2", 0, "2", ""},
      {"3", 0, "3", ""},
      {"1", 0, "1", ""},
      {"7", 11, "1", kFailureText},  // no Lev7: set 1 is put back
  };
  SampleGame game;
  for (const auto& run : runs) {
    SCOPED_TRACE(run.argument);
    Program program(
        WithoutDisplay({{Installed("usr/bin/levelswap").string(), run.argument}, game.Game()}));
    EXPECT_EQ(program.Wait(), run.exitCode) << program.Output();
    EXPECT_EQ(game.ActiveSet(), run.activeSet);
    EXPECT_NE(program.Output().find(run.output), std::string::npos) << program.Output();
  }
}

// As installed, the program loads its dialog module from the folder it was
// built for: the prompt comes up; closing it answers set 0, which the sample
// game lacks.
TEST_F(DebPackage, InstalledProgramShowsItsDialogsFromTheInstalledModule) {
  SKIP_WITHOUT_PACKAGE(deb, FileName());
  SKIP_WITHOUT_MOUNT_NAMESPACE();
  Install(deb);
  PrivateXServer server;
  SampleGame game;
  Program program({AsInstalled("exec /usr/bin/levelswap"), game.Game()});

  const std::string prompt = WaitForWindow(kPromptCaption);
  ASSERT_FALSE(prompt.empty()) << program.Output();
  Do(prompt, "close");
  const std::string message = WaitForWindow(kProgramTitle);
  ASSERT_FALSE(message.empty()) << program.Output();
  Do(message, "close");
  EXPECT_EQ(program.Wait(), 11) << program.Output();
  EXPECT_EQ(game.ActiveSet(), "1");
}

// The tests debian/tests/control names, as autopkgtest runs them against the
// installed package: from the source tree, each with a folder of its own in
// AUTOPKGTEST_TMP, and here as installed in a mount namespace, not by
// installing the package into this system.
TEST_F(DebPackage, PassesItsAutopkgtests) {
  SKIP_WITHOUT_PACKAGE(deb, FileName());
  SKIP_WITHOUT_MOUNT_NAMESPACE();
  Install(deb);
  const std::string control = ReadFile(SourceFile("debian/tests/control"));
  std::vector<std::string> names;
  const std::regex field("(^|\n)Tests:([^\n]*)");
  for (std::sregex_iterator it(control.begin(), control.end(), field), end; it != end; ++it) {
    const std::string list = (*it)[2];
    const std::regex name("[^\\s,]+");
    for (std::sregex_iterator w(list.begin(), list.end(), name); w != end; ++w) {
      names.push_back((*w)[0]);
    }
  }
  ASSERT_FALSE(names.empty()) << control;
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    TempFolder scratch;
    Program test({AsInstalled("cd " + Quoted(SourceFile("").string()) + " && AUTOPKGTEST_TMP=" +
                              Quoted(scratch.Path().string()) + " exec debian/tests/" + name),
                  scratch.Path()});
    EXPECT_EQ(test.Wait(), 0) << test.Output();
  }
}

// The installed module replaced by what dlopen must never be given: a FIFO,
// which it would wait on for ever, or a sparse file of 4 GiB whose ELF
// header puts its program headers at 3 GiB. The run says the module's
// reason and goes on on the terminal, soon, in little memory.
TEST_F(DebPackage, InstalledProgramRefusesAModuleThatCannotBeLoadedSoon) {
  SKIP_WITHOUT_PACKAGE(deb, FileName());
  SKIP_WITHOUT_MOUNT_NAMESPACE();
  const std::string module = "usr/lib/levelswap/levelswap-dialogs.so";
  const struct {
    const char* what;
    void (*replace)(const fs::path& installed);
    const char* reason;
  } modules[] = {
      {"a FIFO",
       [](const fs::path& installed) {
         fs::remove(installed);
         ASSERT_EQ(mkfifo(installed.c_str(), 0644), 0);
       },
       "not a regular file but a FIFO"},
      {"4 GiB, its program headers at 3 GiB",
       [](const fs::path& installed) {
         Elf64_Ehdr header{};
         std::ifstream(installed, std::ios::binary)
             .read(reinterpret_cast<char*>(&header), sizeof header);
         header.e_phoff = 3ull << 30;
         fs::remove(installed);
         std::ofstream(installed, std::ios::binary)
             .write(reinterpret_cast<const char*>(&header), sizeof header);
         fs::resize_file(installed, 4ull << 30);  // sparse: no disk is used
       },
       "object file has no loadable segments"},
  };
  PrivateXServer server;
  for (const auto& m : modules) {
    SCOPED_TRACE(m.what);
    fs::remove(Installed(module));  // what the last case left there
    Install(deb);
    m.replace(Installed(module));
    SampleGame game;
    Program program({AsInstalled("exec /usr/bin/levelswap 9"), game.Game()});
    EXPECT_EQ(program.Wait(20s), 11) << program.Output();
    EXPECT_EQ(game.ActiveSet(), "1");
    EXPECT_NE(
        program.Output().find("/usr/lib/levelswap/levelswap-dialogs.so: " + std::string(m.reason)),
        std::string::npos)
        << program.Output();
    EXPECT_LT(program.PeakMemoryKiB(), 64 * 1024);
  }
}

TEST_F(DebPackage, ManualPageRenders) {
  SKIP_WITHOUT_PACKAGE(deb, FileName());
  Install(deb);
  const ShellRun page =
      Shell("MANWIDTH=80 man -l " + Quoted(Installed("usr/share/man/man1/levelswap.1.gz")));
  ASSERT_EQ(page.exitCode, 0) << page.output;
  // Filled lines break anywhere: compare with the spaces run together.
  const std::string words = std::regex_replace(page.output, std::regex("\\s+"), " ");
  for (const char* text : {"levelswap - switch the active level set of a game", "SYNOPSIS",
                           "OPTIONS", "-h, --help", "EXIT STATUS", kFailureText, kVersion}) {
    EXPECT_NE(words.find(text), std::string::npos) << text << "\n" << page.output;
  }
  // groff says what it could not read on its standard error, merged here.
  EXPECT_EQ(page.output.find("warning"), std::string::npos) << page.output;
}

// ---- The zips -----------------------------------------------------------

std::string ZipName(const char* system) {
  return std::string("levelswap-") + kVersion + "-" + system + ".zip";
}

// Printable UTF-16 runs of a version resource, in order: each key is
// followed by its value.
std::vector<std::string> Utf16Strings(const std::string& bytes) {
  std::vector<std::string> strings(1);
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const unsigned unit =
        static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8;
    if (unit >= 0x20 && unit < 0x7F) {
      strings.back() += static_cast<char>(unit);
    } else if (!strings.back().empty()) {
      strings.emplace_back();
    }
  }
  return strings;
}

std::string ValueOf(const std::vector<std::string>& strings, const std::string& key) {
  for (std::size_t i = 0; i + 1 < strings.size(); ++i) {
    if (strings[i] == key) return strings[i + 1];
  }
  return "<no " + key + ">";
}

// The version numbers in the fixed part of a version resource, which is what
// installers compare: file version, then product version.
std::vector<std::uint32_t> FixedVersionWords(const std::string& bytes) {
  const char signature[] = {'\xBD', '\x04', '\xEF', '\xFE'};
  const auto at = bytes.find(std::string(signature, 4));
  if (at == std::string::npos || at + 24 > bytes.size()) return {};
  std::vector<std::uint32_t> words(4);
  std::memcpy(words.data(), bytes.data() + at + 8, 16);  // after signature and structure version
  return words;
}

class ShippingZip : public ::testing::Test {
 protected:
  TempFolder unpacked_;
};

TEST_F(ShippingZip, HoldsThe32BitProgramItsReadmeAndLicence) {
  SKIP_WITHOUT_PACKAGE(zip, ZipName("win32"));
  EXPECT_EQ(
      Unzip(zip, unpacked_.Path()),
      (std::set<std::string>{"LevelSwap.exe", "LevelSwap-README.txt", "LevelSwap-LICENSE.txt"}));
  const fs::path exe = unpacked_.Path() / "LevelSwap.exe";

  const std::string header = Shell("i686-w64-mingw32-objdump -f " + Quoted(exe)).output;
  EXPECT_NE(header.find("file format pei-i386"), std::string::npos) << header;
  // A player's machine has the system's DLLs and nothing else.
  const std::string imports = Shell("i686-w64-mingw32-objdump -p " + Quoted(exe)).output;
  const std::regex dll("DLL Name: (\\S+)");
  for (std::sregex_iterator it(imports.begin(), imports.end(), dll), end; it != end; ++it) {
    EXPECT_TRUE((std::set<std::string>{"KERNEL32.dll", "USER32.dll", "GDI32.dll", "msvcrt.dll"})
                    .contains((*it)[1]))
        << (*it)[1];
  }
  // Made for Windows 7 on (subsystem version 6.1, where GNU ld writes NT 4's
  // 4.0, and the OS version field the same, as today's linkers write it), and
  // telling a Remote Desktop server it needs no compatibility shims.
  for (const char* field : {"\nMajorSubsystemVersion\t6\n", "\nMinorSubsystemVersion\t1\n",
                            "\nMajorOSystemVersion\t6\n", "\nMinorOSystemVersion\t1\n",
                            "\n\t\t\t\t\tTERMINAL_SERVICE_AWARE\n"}) {
    EXPECT_NE(imports.find(field), std::string::npos) << field << imports;
  }

  // Read in Notepad, so with Windows line ends throughout.
  const std::string readme = ReadFile(unpacked_.Path() / "LevelSwap-README.txt");
  EXPECT_EQ(readme.find(std::string("Levelswap ") + kVersion), 0u);
  EXPECT_EQ(std::regex_search(readme, std::regex("[^\r]\n")), false);
  // Among them the one line that lets IceWM give LevelSwap.exe's windows
  // the keys, and the commands that check the download.
  const std::vector<std::string> phrases = {
      "LevelSwap.exe 2",
      "Start in",
      "errorlevel",
      "11",
      "LevelSwap-LICENSE.txt",
      "When something goes wrong",
      "not signed",
      R"(wine reg add 'HKCU\Software\Wine\AppDefaults\LevelSwap.exe\X11 Driver' /v UseTakeFocus /d N /f)",
      "Encoding: ANSI",
      R"(C:\Program Files)",
      "wine start /unix",
      std::string("certutil -hashfile levelswap-") + kVersion + "-win32.zip SHA256",
      "Get-FileHash",
      "sha256sum -c --ignore-missing SHA256SUMS",
  };
  for (const std::string& text : phrases) {
    EXPECT_NE(readme.find(text), std::string::npos) << text;
  }
  // The licence, LICENSE itself in Windows line ends.
  const std::string licence = ReadFile(SourceFile("LICENSE"));
  ASSERT_FALSE(licence.empty());
  EXPECT_EQ(ReadFile(unpacked_.Path() / "LevelSwap-LICENSE.txt"),
            std::regex_replace(licence, std::regex("\n"), "\r\n"));
}

TEST_F(ShippingZip, ProgramCarriesItsVersionAndManifest) {
  SKIP_WITHOUT_PACKAGE(zip, ZipName("win32"));
  Unzip(zip, unpacked_.Path());
  const std::string exe = Quoted(unpacked_.Path() / "LevelSwap.exe");

  // The manifest is resource 1 of type RT_MANIFEST (24), where Windows
  // looks for it as it starts the process.
  const std::string manifest = Shell("wrestool -x --raw --type=24 --name=1 " + exe).output;
  const struct {
    const char* what;
    const char* pattern;
  } settings[] = {
      {"no elevation", R"(<requestedExecutionLevel\s+level="asInvoker")"},
      {"themed controls", R"(name="Microsoft.Windows.Common-Controls"\s+version="6\.0\.0\.0")"},
      {"DPI aware, older systems", R"(<dpiAware\s[^>]*>true/pm</dpiAware>)"},
      {"per-monitor DPI", R"(<dpiAwareness\s[^>]*>PerMonitorV2\b)"},
      {"long paths", R"(<longPathAware\s[^>]*>true</longPathAware>)"},
      {"UTF-8 code page", R"(<activeCodePage\s[^>]*>UTF-8</activeCodePage>)"},
      {"supported systems",
       R"(<compatibility\s+xmlns="urn:schemas-microsoft-com:compatibility\.v1">\s*<application>)"},
      {"Windows 7", R"(<supportedOS\s+Id="\{35138b9a-5d96-4fbd-8e2d-a2440225f93a\}")"},
      {"Windows 8", R"(<supportedOS\s+Id="\{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38\}")"},
      {"Windows 8.1", R"(<supportedOS\s+Id="\{1f676c76-80e1-4239-95bb-83d0f6d0da78\}")"},
      {"Windows 10 and 11", R"(<supportedOS\s+Id="\{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a\}")"},
  };
  for (const auto& setting : settings) {
    EXPECT_TRUE(std::regex_search(manifest, std::regex(setting.pattern))) << setting.what << "\n"
                                                                          << manifest;
  }

  const std::string version = Shell("wrestool -x --raw --type=16 " + exe).output;
  const std::vector<std::string> strings = Utf16Strings(version);
  EXPECT_EQ(ValueOf(strings, "ProductName"), "Levelswap");
  EXPECT_EQ(ValueOf(strings, "FileVersion"), kVersion);
  EXPECT_EQ(ValueOf(strings, "ProductVersion"), kVersion);
  EXPECT_EQ(ValueOf(strings, "OriginalFilename"), "LevelSwap.exe");
  // The Task Manager's name for the process: the product's, not a sentence.
  EXPECT_EQ(ValueOf(strings, "FileDescription"), "Levelswap");
  EXPECT_EQ(ValueOf(strings, "CompanyName"), "levelswap developers");
  // LICENSE's copyright line, and the licence by its name.
  const std::string copyright = ValueOf(strings, "LegalCopyright");
  const std::string line = ReadLicence().copyrightLine;
  ASSERT_FALSE(line.empty()) << "LICENSE has no copyright line";
  EXPECT_EQ(copyright.find(line), 0u) << copyright;
  EXPECT_NE(copyright.find("MIT"), std::string::npos) << copyright;

  unsigned major = 0, minor = 0, patch = 0;
  ASSERT_EQ(std::sscanf(kVersion, "%u.%u.%u", &major, &minor, &patch), 3);
  const std::vector<std::uint32_t> expected = {major << 16 | minor, patch << 16,
                                               major << 16 | minor, patch << 16};
  EXPECT_EQ(FixedVersionWords(version), expected);
}

// An .ico file's images, in order: their size, colour depth and bytes (a
// bitmap without its file header, or a whole PNG file).
struct IconImage {
  unsigned width;
  unsigned height;
  unsigned bitsPerPixel;
  std::string bytes;
  bool operator==(const IconImage&) const = default;
};

std::vector<IconImage> IconImages(const std::string& ico) {
  const auto number = [&](std::size_t at, int size) {
    unsigned value = 0;
    for (int i = size - 1; i >= 0; --i) {
      value = value << 8 | static_cast<unsigned char>(ico[at + i]);  // little-endian
    }
    return value;
  };
  std::vector<IconImage> images;
  if (ico.size() < 6) return images;
  for (unsigned i = 0, count = number(4, 2); i < count && 6 + 16 * (i + 1) <= ico.size(); ++i) {
    const std::size_t entry = 6 + 16 * i;
    const unsigned size = number(entry + 8, 4), offset = number(entry + 12, 4);
    if (offset > ico.size() || size > ico.size() - offset) break;
    // A width or height of 256 is written as 0.
    const auto side = [&](std::size_t at) { return number(at, 1) ? number(at, 1) : 256; };
    images.push_back(
        {side(entry), side(entry + 1), number(entry + 6, 2), ico.substr(offset, size)});
  }
  return images;
}

// Icon group 1, the one Explorer shows, holds the committed icon: each size
// a small icon takes at 100 %, 150 % and 200 %, Explorer's large icons and
// its extra large ones take, in full colour with transparency.
TEST_F(ShippingZip, ProgramCarriesItsIcon) {
  SKIP_WITHOUT_PACKAGE(zip, ZipName("win32"));
  Unzip(zip, unpacked_.Path());
  // RT_GROUP_ICON (14), written back out as an .ico file.
  const fs::path extracted = unpacked_.Path() / "group1.ico";
  const ShellRun run = Shell("wrestool -x --type=14 --name=1 -o " + Quoted(extracted) + " " +
                             Quoted(unpacked_.Path() / "LevelSwap.exe"));
  ASSERT_EQ(run.exitCode, 0) << run.output;

  const std::vector<IconImage> images = IconImages(ReadFile(extracted));
  EXPECT_TRUE(images == IconImages(ReadFile(SourceFile("app/icon/levelswap.ico"))));
  std::vector<unsigned> sizes;
  for (const auto& image : images) {
    EXPECT_EQ(image.height, image.width);
    EXPECT_EQ(image.bitsPerPixel, 32u) << image.width;
    sizes.push_back(image.width);
  }
  EXPECT_EQ(sizes, (std::vector<unsigned>{16, 24, 32, 48, 256}));
}

// The zip of the build the dialog tests run (LEVELSWAP_WINDOWS_BUILD, the
// shipping 32-bit program), unpacked and run as a player would run it: in the game's
// folder, and in a folder whose name the legacy code page cannot spell,
// which the manifest's UTF-8 code page lets the program's 8-bit calls reach.
// Then once with a dialog: a set that is not there brings up the failure
// message, answered with Enter by wine_driver.exe, and the run ends with
// 11 and the game as it was.
TEST(ZippedProgram, RunsUnderWineInTheGamesFolder) {
  const auto build = WineBuild::FromEnvironment();
  if (!build) GTEST_SKIP() << WineBuild::kMissing;
  const std::string& wine = build->wine;
  SKIP_WITHOUT_PACKAGE(zip, ZipName(build->folder.filename().c_str()));
  TempFolder unpacked;
  Unzip(zip, unpacked.Path());

  for (const char* folderName : {"game", "παιχνίδι-ゲーム"}) {
    SCOPED_TRACE(folderName);
    const SampleGame game(folderName);
    Program program({{wine, (unpacked.Path() / "LevelSwap.exe").string(), "2"}, game.Game()});
    EXPECT_EQ(program.Wait(60s), 0) << program.Output();
    EXPECT_EQ(game.ActiveSet(), "2");
    EXPECT_TRUE(fs::exists(game.Game() / "Lev1"));
  }

  const SampleGame game;
  Program program({{wine, (unpacked.Path() / "LevelSwap.exe").string(), "7"}, game.Game()});
  Program driver(
      {build->Command("wine_driver.exe", {"wait", kProgramTitle, "key", "RETURN"}), game.Game()});
  EXPECT_EQ(driver.Wait(60s), 0) << driver.Output();
  EXPECT_EQ(program.Wait(60s), 11) << program.Output();
  EXPECT_EQ(game.ActiveSet(), "1");
}

// ---- The sums published beside them --------------------------------------

// SHA256SUMS, as a user checks a download with it: `sha256sum -c` finds each
// package it names intact, and it names both, one "SUM  NAME" line each (the
// sum in lower case, which certutil on Windows prints too).
TEST(PublishedSums, NameEachPackageWithItsSha256) {
  SKIP_WITHOUT_PACKAGE(zip, ZipName("win32"));
  const fs::path sums = zip.parent_path() / "SHA256SUMS";
  ASSERT_TRUE(fs::is_regular_file(sums)) << "tools/package.sh wrote no " << sums;
  const ShellRun check =
      Shell("cd " + Quoted(sums.parent_path()) + " && sha256sum -c --strict SHA256SUMS");
  EXPECT_EQ(check.exitCode, 0) << check.output;
  std::string architecture = Shell("dpkg --print-architecture").output;
  architecture.erase(architecture.find_last_not_of("\n") + 1);
  const std::string text = ReadFile(sums);
  for (const std::string& name :
       {ZipName("win32"), std::string("levelswap_") + kVersion + "_" + architecture + ".deb"}) {
    EXPECT_TRUE(std::regex_search(text, std::regex("(^|\n)[0-9a-f]{64}  " + name + "\n")))
        << name << "\n"
        << text;
    EXPECT_NE(check.output.find(name + ": OK\n"), std::string::npos) << check.output;
  }
}

// The check of a download that README.md and the zip's README.txt give,
// run as written in a folder that holds SHA256SUMS and one of the packages
// only, as a user who downloaded one has: it passes, and names that one.
TEST(PublishedSums, TheDocumentedCheckPassesWithOneDownload) {
  SKIP_WITHOUT_PACKAGE(zip, ZipName("win32"));
  for (const char* document : {"README.md", "packaging/README.txt.in"}) {
    SCOPED_TRACE(document);
    std::smatch command;
    const std::string text = ReadFile(SourceFile(document));
    ASSERT_TRUE(std::regex_search(text, command, std::regex("sha256sum [^`\"]*?SHA256SUMS")));
    const TempFolder downloads;
    fs::copy_file(zip.parent_path() / "SHA256SUMS", downloads.Path() / "SHA256SUMS");
    fs::copy_file(zip, downloads.Path() / zip.filename());
    const ShellRun check = Shell("cd " + Quoted(downloads.Path()) + " && " +
                                 std::regex_replace(command.str(), std::regex("\\s+"), " "));
    EXPECT_EQ(check.exitCode, 0) << command.str() << "\n" << check.output;
    EXPECT_EQ(check.output, ZipName("win32") + ": OK\n");
  }
}

// ---- The icon's source ----------------------------------------------------

// The build takes the committed .ico, rendered from app/icon/levelswap.svg by
// app/icon/render_icon.sh. Whether the two still agree cannot be tested here:
// renderers of other versions smooth edges differently, by more than a small
// edit to the drawing changes. What the rendering must give can: each size
// Windows asks for, in 32-bit colour whose alpha channel leaves the corners
// transparent and the front folder opaque; the 256-pixel one stored as a
// PNG file, as Windows reads an image that large.
TEST(Icon, CommittedFileHoldsEverySizeInFullColourWithTransparency) {
  const std::vector<IconImage> images = IconImages(ReadFile(SourceFile("app/icon/levelswap.ico")));
  std::vector<unsigned> sizes;
  for (const auto& image : images) {
    SCOPED_TRACE(image.width);
    sizes.push_back(image.width);
    EXPECT_EQ(image.height, image.width);
    ASSERT_EQ(image.bitsPerPixel, 32u);
    if (image.width == 256) {
      // The signature, then the IHDR chunk: width, height, 8 bits per
      // channel, colour type 6 (red, green, blue and alpha).
      const std::string png = "\x89PNG\r\n\x1a\n";
      const std::string header = std::string("\0\0\0\rIHDR\0\0\x01\0\0\0\x01\0\x08\x06", 18);
      EXPECT_EQ(image.bytes.substr(0, png.size() + header.size()), png + header);
      continue;
    }
    // After the 40-byte bitmap header, blue, green, red and alpha of each
    // pixel, the bottom row first, then the 1-bit mask.
    const unsigned size = image.width;
    ASSERT_GE(image.bytes.size(), 40 + 4 * size * size);
    const auto alpha = [&](unsigned column, unsigned rowFromTop) {
      return static_cast<unsigned char>(
          image.bytes[40 + 4 * ((size - 1 - rowFromTop) * size + column) + 3]);
    };
    EXPECT_EQ(alpha(0, 0), 0) << "top left corner";
    EXPECT_EQ(alpha(size - 1, 0), 0) << "top right corner";
    EXPECT_EQ(alpha(size / 4, size * 3 / 4), 255) << "the front folder";
  }
  EXPECT_EQ(sizes, (std::vector<unsigned>{16, 24, 32, 48, 256}));
}

}  // namespace
}  // namespace levelswap::test_support
