#include "engine/base/detail/BlockPool.h"

#include <gtest/gtest.h>

#include <vector>

using cc::detail::BlockPool;

// A size no engine value has, so that nothing else in the test program shares the pool.
using Pool = BlockPool<208>;

TEST(BlockPool, AFreedBlockServesTheNextRequestWhileOthersAreInUse) {
  void* kept = Pool::allocate();
  void* freed = Pool::allocate();
  Pool::deallocate(freed);
  EXPECT_EQ(Pool::allocate(), freed);
  Pool::deallocate(freed);
  Pool::deallocate(kept);
}

TEST(BlockPool, OnceEveryBlockIsFreedTheyAreHandedOutInAddressOrderAgain) {
  // Past one slab, so that the walk crosses into the next.
  std::vector<void*> first;
  for (int i = 0; i < 700; ++i) first.push_back(Pool::allocate());
  // Freed in reverse: a plain free list would hand them out last-made first.
  for (auto block = first.rbegin(); block != first.rend(); ++block) Pool::deallocate(*block);
  std::vector<void*> second;
  for (size_t i = 0; i < first.size(); ++i) second.push_back(Pool::allocate());
  EXPECT_EQ(second, first);
  for (void* block : second) Pool::deallocate(block);
}
