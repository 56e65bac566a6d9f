// The success panel's words: which praise fits a level, by what it made.
#include "game/ui/success_praise.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace game {
namespace {

using K = ThriftTypes;

TEST(SuccessPraise, ThePraisesNamingTheMostOfWhatALevelMadeFitItAndTakeTurns) {
  const std::vector<Praise> praises = {
      {{}, "GORGEOUS!", ""},
      {{K::Cutting, K::Peeling}, "SNIP A", ""},
      {{K::Cutting, K::Peeling}, "SNIP B", ""},
      {{K::Quilting}, "QUILT", ""},
      {{K::Tufting}, "TUFT", ""},
      {{K::Quilting, K::Tufting}, "QUILT AND TUFT", ""},
  };
  struct Case {
    std::vector<ThriftTypes> kinds;
    int32_t level;
    std::string title;
  };
  const std::vector<Case> cases = {
      {{K::Cutting, K::Peeling}, 0, "SNIP A"},
      {{K::Cutting, K::Peeling}, 1, "SNIP B"},
      {{K::Cutting, K::Peeling}, 4, "SNIP A"},
      // Cutting and peeling with more: still the cut's praise, nothing names the jewels.
      {{K::Cutting, K::Peeling, K::Accessories}, 3, "SNIP B"},
      // Placing the patches and sewing make the same quilt.
      {{K::QuiltingAlign}, 2, "QUILT"},
      {{K::Quilting}, 7, "QUILT"},
      {{K::QuiltingAlign, K::Tufting, K::Accessories}, 11, "QUILT AND TUFT"},
      {{K::Tufting}, 3, "TUFT"},
      // Nothing named: the words for every level.
      {{K::Accessories}, 1, "GORGEOUS!"},
      {{K::Cutting}, 0, "GORGEOUS!"},
      {{}, 5, "GORGEOUS!"},
      {{K::Peeling}, -3, "GORGEOUS!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level) + ", " + c.title);
    const Praise* praise = SuccessPraise::Pick(praises, c.kinds, c.level);
    ASSERT_NE(praise, nullptr);
    EXPECT_EQ(praise->title, c.title);
  }
  // With no praise for every level, a level nothing names has none (the panel keeps its words).
  const std::vector<Praise> named(praises.begin() + 1, praises.end());
  EXPECT_EQ(SuccessPraise::Pick(named, {K::Accessories}, 0), nullptr);
  EXPECT_EQ(SuccessPraise::Pick({}, {K::Cutting}, 0), nullptr);
}

}  // namespace
}  // namespace game
