// RingBuffer keeps the last values pushed, oldest first, in storage made once: a full buffer writes over its
// oldest slot instead of growing.
#include "engine/core/ring_buffer.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace engine {
namespace {

std::vector<int> Listed(const RingBuffer<int>& ring) {
  return {ring.begin(), ring.end()};
}

TEST(RingBuffer, KeepsTheNewestOldestFirstAndWrapsInPlace) {
  RingBuffer<int> ring(4);
  EXPECT_TRUE(ring.empty());
  for (int i = 1; i <= 3; ++i) ring.push_back(i);
  EXPECT_EQ(Listed(ring), (std::vector<int>{1, 2, 3}));
  for (int i = 4; i <= 10; ++i) {
    ring.push_back(i);
    EXPECT_EQ(ring.size(), std::min(i, 4));
    EXPECT_EQ(ring.back(), i);
  }
  EXPECT_EQ(Listed(ring), (std::vector<int>{7, 8, 9, 10}));
  EXPECT_EQ(ring.front(), 7);
  EXPECT_EQ(ring[2], 9);
  EXPECT_EQ(std::vector<int>(ring.rbegin(), ring.rend()), (std::vector<int>{10, 9, 8, 7}));
  EXPECT_EQ(ring.end() - ring.begin(), 4);
  EXPECT_EQ(*(ring.begin() + 3), 10);

  ring.clear();
  EXPECT_TRUE(ring.empty());
  ring.push_back(11);
  EXPECT_EQ(Listed(ring), (std::vector<int>{11}));
}

TEST(RingBuffer, AFullBufferReusesItsSlots) {
  RingBuffer<std::string> ring(3);
  for (const char* word : {"snip", "peel", "hook"}) ring.push_back(word);
  const std::string* first = &ring.front();
  ring.push_back("sew");
  ring.push_back("tuft");
  EXPECT_EQ(std::vector<std::string>(ring.begin(), ring.end()),
            (std::vector<std::string>{"hook", "sew", "tuft"}));
  // The slots stay where they were made: the values moved through them.
  EXPECT_TRUE(&ring[0] == first || &ring[1] == first || &ring[2] == first);
}

}  // namespace
}  // namespace engine
