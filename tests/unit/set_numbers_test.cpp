#include "levelsets/set_numbers.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "levelsets/errors.h"
#include "levelsets/game_folder.h"

namespace levelswap {
namespace {

struct TextCase {
  std::string text;
  std::optional<std::int32_t> integer;  // nullopt: the text is refused
  SetNumber set;
};

// One table for the whole integer text rule and the set number it gives.
const TextCase kTextCases[] = {
    {"3", 3, 3},
    {"0", 0, 0},
    {"  3", 3, 3},  // spaces at the start are passed over
    {"+3", 3, 3},
    {"007", 7, 7},
    {"010", 10, 10},  // a leading zero does not make it octal
    {"-1", -1, 255},  // low 8 bits of the two's complement
    {"-0", 0, 0},
    {"256", 256, 0},
    {"300", 300, 44},
    {"2147483647", 2147483647, 255},
    {"-2147483648", INT32_MIN, 0},
    {"$1F", 31, 31},
    {"$1f", 31, 31},
    {"x1F", 31, 31},  // a bare x counts as a prefix
    {"X1F", 31, 31},
    {"0x10", 16, 16},
    {"0X10", 16, 16},
    {"$FFFFFFFF", -1, 255},  // hexadecimal wraps into the negatives
    {"$80000000", INT32_MIN, 0},
    {"$000000001F", 31, 31},  // leading zeros never count against the range
    {"0000000000002147483647", 2147483647, 255},
    {std::string("3\0abc", 5), 3, 3},  // the text ends at its first NUL
    {"2147483648", std::nullopt, 0},
    {"-2147483649", std::nullopt, 0},
    {"4294967295", std::nullopt, 0},
    {"99999999999999999999", std::nullopt, 0},
    {"$100000000", std::nullopt, 0},
    {"3 ", std::nullopt, 0},   // nothing may follow the number
    {"\t3", std::nullopt, 0},  // only spaces are passed over
    {"\r3", std::nullopt, 0},
    {"\xEF\xBB\xBF"
     "3",
     std::nullopt, 0},  // byte-order mark
    {"- 3", std::nullopt, 0},
    {"-$10", std::nullopt, 0},
    {"+0x10", std::nullopt, 0},
    {"-0x10", std::nullopt, 0},
    {"+-3", std::nullopt, 0},
    {"$", std::nullopt, 0},
    {"x", std::nullopt, 0},
    {"0x", std::nullopt, 0},
    {"+", std::nullopt, 0},
    {"-", std::nullopt, 0},
    {"", std::nullopt, 0},
    {"   ", std::nullopt, 0},
    {"abc", std::nullopt, 0},
    {"3abc", std::nullopt, 0},
    {"3.0", std::nullopt, 0},
    {"1e3", std::nullopt, 0},
    {"0x1G", std::nullopt, 0},
    {"$ 1", std::nullopt, 0},
    {"\xB3", std::nullopt, 0},  // a non-ASCII byte
};

TEST(IntegerText, ConvertsOrRefusesEveryCaseOfTheRule) {
  for (const TextCase& c : kTextCases) {
    SCOPED_TRACE("text '" + c.text + "'");
    if (c.integer) {
      EXPECT_EQ(IntegerFromText(c.text), *c.integer);
      EXPECT_EQ(SetNumberFromText(c.text), c.set);
    } else {
      EXPECT_THROW(IntegerFromText(c.text), EConvertError);
      EXPECT_THROW(SetNumberFromText(c.text), EConvertError);
    }
  }
}

// The message quotes the whole text, spaces and all, exactly as given.
TEST(IntegerText, RefusalNamesTheWholeTextInItsMessage) {
  const struct {
    std::string text, message;
  } cases[] = {
      {"abc", "'abc' is not a valid integer value"},
      {"", "'' is not a valid integer value"},
      {"  3 x", "'  3 x' is not a valid integer value"},
      {std::string("x\0yz", 4), "'x' is not a valid integer value"},
  };
  for (const auto& c : cases) {
    try {
      IntegerFromText(c.text);
      ADD_FAILURE() << "no error for '" << c.text << "'";
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), c.message);
      EXPECT_STREQ(e.ClassName(), "EConvertError");
      EXPECT_NE(e.Address(), nullptr);
    }
  }
}

TEST(SetFolderName, IsLevFollowedByTheNumberWithoutLeadingZeros) {
  EXPECT_EQ(SetFolderName(0), "Lev0");
  EXPECT_EQ(SetFolderName(7), "Lev7");
  EXPECT_EQ(SetFolderName(10), "Lev10");
  EXPECT_EQ(SetFolderName(255), "Lev255");
}

// The inverse of SetFolderName, in any case, as the game reads names.
TEST(SetOfParkedFolderName, TakesSetFolderNamesInAnyCaseAndNothingElse) {
  const struct {
    const char* name;
    std::optional<SetNumber> set;
  } cases[] = {
      {"Lev7", 7},     {"Lev0", 0},
      {"Lev255", 255}, {"lev7", 7},
      {"LEV12", 12},   {"lEv3", 3},
      {"Lev", {}},     {"LEV", {}},
      {"Lev07", {}},   {"Lev00", {}},
      {"Lev+7", {}},   {"Lev-1", {}},
      {"Lev256", {}},  {"Lev99999999999", {}},
      {"Lev 7", {}},   {"Lev7 ", {}},
      {"Levels", {}},  {"Le7", {}},
      {"xLev7", {}},   {"L\xc9V7", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(SetOfParkedFolderName(c.name), c.set) << c.name;
}

TEST(CaseFormsOf, GivesEverySpellingOnceTheNameFirst) {
  const auto forms = CaseFormsOf("Lev12");
  EXPECT_EQ(forms.size(), 8u);
  EXPECT_EQ(forms[0], "Lev12");
  EXPECT_EQ(std::set<std::string>(forms.begin(), forms.end()),
            (std::set<std::string>{"Lev12", "lev12", "LEv12", "lEv12", "LeV12", "leV12", "LEV12",
                                   "lEV12"}));
  EXPECT_EQ(CaseFormsOf("Levset.xdt").size(), 512u);  // nine letters
  EXPECT_TRUE(IsActiveFolderName("lEV"));
  EXPECT_FALSE(IsActiveFolderName("Lev0"));
}

// Names a player may mean as a set folder that the game does not take.
TEST(LookAlikeNote, NamesTheSetFolderNameMeantWhereThereIsOne) {
  EXPECT_EQ(LookAlikeNote("Lev012"), "not a set folder name; Lev12 is");
  EXPECT_EQ(LookAlikeNote("lev00"), "not a set folder name; Lev0 is");
  EXPECT_EQ(LookAlikeNote("Lev256"), "not a set folder name");
  EXPECT_EQ(LookAlikeNote("Lev99999999999999999999"), "not a set folder name");
  EXPECT_EQ(LookAlikeNote("Lev12"), std::nullopt);
  EXPECT_EQ(LookAlikeNote("Lev"), std::nullopt);
  EXPECT_EQ(LookAlikeNote("Lev+7"), std::nullopt);
  EXPECT_EQ(LookAlikeNote("Levels"), std::nullopt);
}

}  // namespace
}  // namespace levelswap
