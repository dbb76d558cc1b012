// The design file: a user's points read with each setting's range; every fault refused with
// one line naming the row and the column; a drawn design written out and read back to the
// same bits.
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/designs/design_file.h"
#include "common/designs/draw_design.h"

namespace {

using ct::Bound;
using ct::NumberRange;
using ct::designs::Design;
using ct::designs::DesignColumn;
using ct::designs::DesignFactor;
using ct::designs::DesignFileText;
using ct::designs::DesignKind;
using ct::designs::DesignRequest;
using ct::designs::DrawDesign;
using ct::designs::ReadDesignFile;

// As an open upper bound it leaves bias without a largest finite value.
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// The settings a header may name. The text at the end of each range is what a refusal repeats
// after "allowed:", and the order here is the order in which an unknown name's refusal lists them.
// The trailing true on members asks for whole numbers, so 2.5 is refused although it lies between
// 1 and 20.
const DesignColumn kColumns[] = {
    {"bias", NumberRange{0.0, Bound::Closed, kInfinity, Bound::Open, "a number of points >= 0"}},
    {"hire_women", NumberRange{0.0, Bound::Open, 1.0, Bound::Open, "a chance p with 0 < p < 1"}},
    {"members", NumberRange{1, Bound::Closed, 20, Bound::Closed, "a whole number from 1 to 20"},
     true},
};

TEST(DesignFile, ReadsAUsersPoints) {
  struct Case {
    const char* name;
    std::string text;
  };
  // Four spellings of the same three points, so one set of expectations serves them all: a missing
  // last line end, CRLF, a byte order mark, quoted names, blanks around cells, a plus sign and an
  // exponent must not change what is read.
  const Case cases[] = {
      {"plain", "bias,hire_women\n0,0.5\n4.58,0.3\n2.01,0.7\n"},
      {"no last line end", "bias,hire_women\n0,0.5\n4.58,0.3\n2.01,0.7"},
      {"CRLF", "bias,hire_women\r\n0,0.5\r\n4.58,0.3\r\n2.01,0.7\r\n"},
      {"byte order mark, quoted names, spaces",
       "\xEF\xBB\xBF\"bias\", \"hire_women\"\n 0 ,0.5\n4.58,\t0.3\n+2.01,7e-1\n"},
  };
  for (const Case& c : cases) {
    const auto design = ReadDesignFile(c.text, "points.csv", kColumns);
    ASSERT_TRUE(design.ok()) << c.name << ": " << design.refusal();
    const Design& d = design.value();
    EXPECT_EQ(d.kind, DesignKind::File);
    ASSERT_EQ(d.points.points(), 3u) << c.name;
    ASSERT_EQ(d.points.factors(), 2u);
    EXPECT_EQ(d.groups, 3u);
    // A file states no ranges, so each factor's low and high are the smallest and largest values
    // in its column: 0, 4.58 and 2.01 give bias 0 to 4.58.
    EXPECT_EQ(d.factors, (std::vector<DesignFactor>{{"bias", 0, 4.58}, {"hire_women", 0.3, 0.7}}))
        << c.name;
    // Indices are point, then factor, both from 0 with the header not counted: point 1 is the
    // file's third row.
    EXPECT_EQ(d.points.at(1, 0), 4.58);
    EXPECT_EQ(d.points.at(2, 1), 0.7);
  }
  // Any order of the columns, any subset; whole numbers where a setting takes them.
  const auto members = ReadDesignFile("members,bias\n20,1\n1,0\n", "p.csv", kColumns);
  ASSERT_TRUE(members.ok()) << members.refusal();
  // Factors follow the header's order, not that of kColumns, where bias comes before members.
  EXPECT_EQ(members.value().factors[0].name, "members");
  EXPECT_EQ(members.value().points.at(0, 0), 20.0);
}

// Rows count from 1 with the header as row 1, so the first point is row 2. A fault in the header
// gives the column's number, since its name may be the fault; a bad cell under a good header gives
// the setting's name.
TEST(DesignFile, RefusesEachFaultWithOneLineNamingRowAndColumn) {
  struct Case {
    std::string text;
    std::string line;
  };
  // Quotes are taken around names but not around numbers, so "0.5" in quotes is not a number.
  // Neither are nan, hexadecimal, or 1e999, which overflows a double; these are refused as text
  // before the range is considered. An empty line between points is a fault and is not skipped,
  // and a long cell is cut short so that the refusal stays readable.
  const Case cases[] = {
      {"", "points.csv: is empty; allowed: a header naming the settings, then one row a point"},
      {"bias,hire_women\n",
       "points.csv: has no points; allowed: a header naming the settings, then one row a point"},
      {"bias,bais\n1,2\n",
       "points.csv row 1 column 2: 'bais' is not a setting; allowed: bias, hire_women, members"},
      {"bias;hire_women\n1;0.5\n",
       "points.csv row 1 column 1: 'bias;hire_women' is not a setting; allowed: bias, "
       "hire_women, members"},
      {"bias,,hire_women\n1,2,3\n",
       "points.csv row 1 column 2: '' is not a setting; allowed: bias, hire_women, members"},
      {"bias,hire_women,bias\n1,0.5,2\n",
       "points.csv row 1 column 3: 'bias' is named twice; allowed: each setting once"},
      {"bias,hire_women\n1,0.5\n2\n",
       "points.csv row 3: has 1 values, not 2; allowed: one number for each of bias, hire_women"},
      {"bias,hire_women\n1,0.5\n2,0.5,7\n",
       "points.csv row 3: has 3 values, not 2; allowed: one number for each of bias, hire_women"},
      {"bias,hire_women\n1,0.5\n\n2,0.5\n",
       "points.csv row 3: is empty; allowed: one number for each of bias, hire_women"},
      {"bias,hire_women\n1,0.5\n2,abc\n",
       "points.csv row 3 column hire_women: 'abc' is not a number; allowed: a chance p with 0 < p "
       "< 1"},
      {"bias,hire_women\n1,0.5\n2,\n",
       "points.csv row 3 column hire_women: '' is not a number; allowed: a chance p with 0 < p "
       "< 1"},
      {"bias,hire_women\n1,0.5\n2,\"0.5\"\n",
       "points.csv row 3 column hire_women: '\"0.5\"' is not a number; allowed: a chance p with 0 "
       "< p < 1"},
      {"bias\nnan\n",
       "points.csv row 2 column bias: 'nan' is not a number; allowed: a number of "
       "points >= 0"},
      {"bias\n1e999\n",
       "points.csv row 2 column bias: '1e999' is not a number; allowed: a number "
       "of points >= 0"},
      {"bias\n0x10\n",
       "points.csv row 2 column bias: '0x10' is not a number; allowed: a number "
       "of points >= 0"},
      {"bias,hire_women\n-1,0.5\n",
       "points.csv row 2 column bias: '-1' is out of range; allowed: a number of points >= 0"},
      {"hire_women\n1\n",
       "points.csv row 2 column hire_women: '1' is out of range; allowed: a "
       "chance p with 0 < p < 1"},
      {"members\n2.5\n",
       "points.csv row 2 column members: '2.5' is not a whole number; allowed: "
       "a whole number from 1 to 20"},
      {"members\n21\n",
       "points.csv row 2 column members: '21' is out of range; allowed: a whole "
       "number from 1 to 20"},
      {"bias\n" + std::string(50, '7') + "x\n",
       "points.csv row 2 column bias: '777777777777777777777777777777777777 ...' is not a number; "
       "allowed: a number of points >= 0"},
  };
  for (const Case& c : cases) {
    const auto design = ReadDesignFile(c.text, "points.csv", kColumns);
    // Stops here on success, since a design that was read has no refusal to compare.
    ASSERT_FALSE(design.ok()) << c.line;
    EXPECT_EQ(design.refusal(), c.line);
  }
}

TEST(DesignFile, BoundsItsSize) {
  // The 65 columns all repeat one name, yet the refusal is about their number: the count is
  // checked before names are looked up or compared for duplicates.
  std::string header;
  for (int i = 0; i < 65; ++i)
    header += i == 0 ? "bias" : ",bias";
  EXPECT_EQ(ReadDesignFile(header + "\n", "points.csv", kColumns).refusal(),
            "points.csv row 1: has 65 columns; allowed: at most 64 settings");

  std::string many = "bias\n";
  // The <= writes one row more than kMostPoints. With the header as row 1, the 1048577th point
  // stands on row 1048578, which the refusal names.
  for (std::size_t i = 0; i <= ct::designs::kMostPoints; ++i)
    many += "1\n";
  EXPECT_EQ(ReadDesignFile(many, "points.csv", kColumns).refusal(),
            "points.csv row 1048578: is one point too many; allowed: at most 1048576 points");
  // Dropping the last two characters, "1" and its line end, leaves exactly kMostPoints points,
  // which must still be read.
  many.resize(many.size() - 2);
  EXPECT_TRUE(ReadDesignFile(many, "points.csv", kColumns).ok());

  // One byte over the limit of 64 * 1024 * 1024. The text has no valid header either, so the size
  // in the refusal shows that the length is checked first.
  const std::string large(ct::designs::kMostDesignFileBytes + 1, '1');
  EXPECT_EQ(ReadDesignFile(large, "points.csv", kColumns).refusal(),
            "points.csv: is 67108865 bytes; allowed: at most 67108864 bytes");
}

// The text must carry enough digits for each double to come back unchanged. Only the points are
// compared: a design read back has kind File, and its ranges are the smallest and largest values
// found rather than those requested.
TEST(DesignFile, DrawnDesignsWriteOutAndReadBackToTheSameBits) {
  for (const DesignKind kind :
       {DesignKind::LatinHypercube, DesignKind::Sobol, DesignKind::Morris}) {
    // Both ranges lie within what kColumns allows, or reading back would refuse the drawn values.
    // The numbers after the factors are samples, levels and seed.
    const auto design = DrawDesign(
        DesignRequest{kind, {{"hire_women", 0.3, 0.7}, {"bias", 0.0, 5.0}}, 20, 6, 1234});
    ASSERT_TRUE(design.ok()) << design.refusal();
    const std::string text = DesignFileText(design.value());
    // The header keeps the request's order of factors, here the reverse of kColumns.
    EXPECT_EQ(text.substr(0, text.find('\n')), "hire_women,bias");
    const auto read = ReadDesignFile(text, "points.csv", kColumns);
    ASSERT_TRUE(read.ok()) << read.refusal();
    EXPECT_EQ(read.value().points, design.value().points);
  }
}

}  // namespace
