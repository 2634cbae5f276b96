// Outside text inside a message: in quotes, cut at the limit, unprintable bytes escaped.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Quote.h"

namespace {

TEST(Quote, CutsAtTheLimitAndEscapesWhatIsNotPrintable) {
  const std::string eighty(80, 'k');
  struct Case {
    std::string text, quoted;
  };
  const Case cases[] = {
      {"a b~", "'a b~'"},  // space and ~ are printable
      {std::string("\x1f\x7f\x80\xff", 4), "'\\x1f\\x7f\\x80\\xff'"},
      {std::string("\0\n", 2), "'\\x00\\x0a'"},
      {"it's a\\b", "'it\\'s a\\\\b'"},                  // the quote and the escape itself
      {eighty, "'" + eighty + "'"},                      // at the limit: whole
      {eighty + "x", "'" + eighty + "'... (81 bytes)"},  // past it: cut, with the size
  };
  for (const Case& c : cases) EXPECT_EQ(engine::Quote(c.text), c.quoted) << c.quoted;
  EXPECT_EQ(engine::Quote("abcdef", 3), "'abc'... (6 bytes)");
}

}  // namespace
