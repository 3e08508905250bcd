// Text width rules, code point order and schema checks.

#include <gtest/gtest.h>

#include "platform/dataset/schema.h"

namespace lv::dataset {
namespace {

const QString kGrin = QString::fromUtf8("\xF0\x9F\x98\x80");  // U+1F600, two UTF-16 units
// A high surrogate with nothing after it, so it cannot pair; the cut cases expect it to count as
// one code point rather than be dropped or merged.
const QString kLoneHigh = QString(QChar(0xD83D));

// One row of the cut table: a label for SCOPED_TRACE, the input, the width in code points, and the
// exact text cutToWidth must return.
struct CutCase {
  const char* what;
  QString input;
  int width;
  QString expected;
};

// Worked case: "ab" + kGrin + "cd" at width 3 keeps a, b and the pair, which is three code points
// but four UTF-16 units.
TEST(TableSchemaText, CutsAtCodePointsNeverSplittingAPair) {
  const CutCase cases[] = {
      {"shorter text stays", "ab", 5, "ab"},
      {"plain cut", "abcdef", 3, "abc"},
      {"pair inside the width counts once", "ab" + kGrin + "cd", 3, "ab" + kGrin},
      {"pair right after the width is dropped whole", "ab" + kGrin, 2, "ab"},
      {"pair fits exactly", kGrin + kGrin, 2, kGrin + kGrin},
      {"pairs only, cut", kGrin + kGrin + kGrin, 2, kGrin + kGrin},
      {"lone surrogate counts as one", kLoneHigh + "xy", 2, kLoneHigh + "x"},
      {"zero width", "abc", 0, ""},
  };
  for (const CutCase& c : cases) {
    SCOPED_TRACE(c.what);
    const QString cut = cutToWidth(c.input, c.width);
    EXPECT_EQ(cut, c.expected);
    // Besides the exact result, every cut must pass codePointCount and fits for a Text field of
    // that width, so the three functions are checked to agree with each other.
    EXPECT_LE(codePointCount(cut), c.width);
    EXPECT_TRUE(fits(Field{"F", FieldType::Text, c.width}, cut));
  }
}

TEST(TableSchemaText, FitsCountsCodePoints) {
  const Field text3{"Name", FieldType::Text, 3};
  const Field memo{"Notes", FieldType::Memo};
  EXPECT_EQ(codePointCount(QString("ab") + kGrin), 2 + 1);
  EXPECT_TRUE(fits(text3, QString("ab") + kGrin));  // 4 UTF-16 units, 3 code points
  EXPECT_FALSE(fits(text3, u"abcd"));
  EXPECT_FALSE(fits(text3, QString("abc") + kGrin));
  // A Memo field has no width, so even 10000 units fit.
  EXPECT_TRUE(fits(memo, QString(10000, u'x')));
}

TEST(TableSchemaText, ComparesByCodePointCaseSensitive) {
  // Each pair is strictly ascending.
  const std::pair<QString, QString> ascending[] = {
      {" A", " M"},
      {" M", " V"},
      {" V", "DA"},
      {"B", "a"},  // upper case before lower case
      {"ab", "abc"},
      {"", "a"},
      {QString(QChar(0xFFFD)), kGrin},  // U+FFFD < U+1F600 although its UTF-16 unit is larger
      {QString(QChar(0xE000)), kGrin + "a"},
  };
  // Each pair is checked both ways and against itself, so the comparison must be antisymmetric and
  // give 0 for equal text.
  for (const auto& [low, high] : ascending) {
    SCOPED_TRACE((low + " < " + high).toStdString());
    EXPECT_LT(compareCodePoints(low, high), 0);
    EXPECT_GT(compareCodePoints(high, low), 0);
    EXPECT_EQ(compareCodePoints(low, low), 0);
  }
}

// Refused cases include two fields differing only in case, a reserved name, characters that would
// break quoting or order lists, and names with surrounding spaces.
TEST(TableSchemaRules, RefusesBadSchemasAndAcceptsGoodOnes) {
  struct Case {
    const char* what;
    Schema schema;
    bool valid;
  };
  const Case cases[] = {
      {"ordinary", {{"ID", FieldType::AutoInc}, {"Name", FieldType::Text, 10}}, true},
      {"no AutoInc", {{"Name", FieldType::Text, 10}, {"Port", FieldType::Int32}}, true},
      {"empty", {}, false},
      {"only an ID", {{"ID", FieldType::AutoInc}}, false},
      {"two AutoInc", {{"A", FieldType::AutoInc}, {"B", FieldType::AutoInc}, {"C", FieldType::Memo}}, false},
      {"same name in another case", {{"Name", FieldType::Memo}, {"NAME", FieldType::Memo}}, false},
      {"text without width", {{"Name", FieldType::Text, 0}}, false},
      {"empty name", {{"", FieldType::Memo}}, false},
      {"bracket in name", {{"Na]me", FieldType::Memo}}, false},
      {"semicolon in name", {{"A;B", FieldType::Memo}}, false},
      {"quote in name", {{"A\"B", FieldType::Memo}}, false},
      {"reserved rowid", {{"RowId", FieldType::Int64}, {"Name", FieldType::Memo}}, false},
      {"space around name", {{" Name", FieldType::Memo}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QString error;
    EXPECT_EQ(validateSchema(c.schema, &error), c.valid);
    // validateSchema and its error must agree: a valid schema leaves the error empty and a refused
    // one always fills it.
    EXPECT_EQ(error.isEmpty(), c.valid) << error.toStdString();
  }
}

// Lookup ignores case but matches whole names only, so the prefix "Link" gives -1.
TEST(TableSchemaRules, FindsFieldsIgnoringCase) {
  const Schema schema{{"ID", FieldType::AutoInc}, {"LinkName", FieldType::Text, 5}};
  EXPECT_EQ(fieldIndex(schema, u"LinkName"), 1);
  EXPECT_EQ(fieldIndex(schema, u"linkname"), 1);
  EXPECT_EQ(fieldIndex(schema, u"id"), 0);
  EXPECT_EQ(fieldIndex(schema, u"Link"), -1);
}

}  // namespace
}  // namespace lv::dataset
