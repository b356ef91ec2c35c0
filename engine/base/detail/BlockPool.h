#pragma once
// Internal to engine/base: fixed-size blocks for the small values a property list turns into by the
// hundred thousand (strings, dictionaries, arrays). Each thread keeps its own blocks, and a value is
// released on the thread that made it; memory goes back to the pool, never to the system, and is
// reused by the next document. Under AddressSanitizer
// the pool steps aside so that every object keeps its own allocation and lifetime errors are caught.

#include <cstddef>
#include <new>
#include <utility>

#include "platform/AddressSanitizer.h"

namespace cc {
namespace detail {

// The sanitizer must see every block.
constexpr bool kPoolBlocks = !kAddressSanitizer;

// The blocks of one size, handed out in address order through a chain of slabs; a block freed waits
// in a list for the next request. Once none is in use (a document was dropped whole), the list is
// forgotten and the slabs are handed out from the first again: a list that long, in the order the
// values were released, would have every request wait for memory long out of the cache. Blocks are
// released on the thread that made them, as every engine value is.
template <std::size_t BlockSize>
class BlockPool {
 public:
  static void* allocate() {
    State& pool = state();
    ++pool.live;
    if (pool.freed != nullptr) {
      FreeBlock* block = pool.freed;
      pool.freed = block->next;
      return block;
    }
    if (pool.current == nullptr || pool.used == kBlocksPerSlab) nextSlab(pool);
    return pool.current + kHeader + kStride * pool.used++;
  }

  static void deallocate(void* pointer) {
    State& pool = state();
    if (--pool.live == 0) {
      pool.freed = nullptr;
      pool.current = pool.first;
      pool.used = 0;
      return;
    }
    FreeBlock* block = static_cast<FreeBlock*>(pointer);
    block->next = pool.freed;
    pool.freed = block;
  }

 private:
  struct FreeBlock {
    FreeBlock* next;
  };

  static constexpr std::size_t kAlignment = alignof(std::max_align_t);
  static constexpr std::size_t kStride = (BlockSize + kAlignment - 1) / kAlignment * kAlignment;
  // Slabs of about 64 KB; each starts with the link to the next, its blocks follow.
  static constexpr std::size_t kBlocksPerSlab = kStride >= 65536 ? 1 : 65536 / kStride;
  static constexpr std::size_t kHeader = kAlignment;

  struct State {
    FreeBlock* freed = nullptr;
    char* first = nullptr;
    char* current = nullptr;  // the slab handing out blocks
    std::size_t used = 0;     // blocks of it handed out
    std::size_t live = 0;
  };

  static State& state() {
    thread_local State pool;
    return pool;
  }

  static char*& linkOf(char* slab) { return *reinterpret_cast<char**>(slab); }

  static void nextSlab(State& pool) {
    char* next = pool.current == nullptr ? pool.first : linkOf(pool.current);
    if (next == nullptr) {
      next = static_cast<char*>(::operator new(kHeader + kStride * kBlocksPerSlab));
      linkOf(next) = nullptr;
      if (pool.current == nullptr) {
        pool.first = next;
      } else {
        linkOf(pool.current) = next;
      }
    }
    pool.current = next;
    pool.used = 0;
  }
};

// Class-level operator new and delete for T: blocks of exactly sizeof(T) come from the pool, other
// sizes (subclasses) from the heap.
template <typename T>
inline void* pooledNew(std::size_t size) {
  if (kPoolBlocks && size == sizeof(T)) return BlockPool<sizeof(T)>::allocate();
  return ::operator new(size);
}

template <typename T>
inline void pooledDelete(void* pointer, std::size_t size) {
  if (pointer == nullptr) return;
  if (kPoolBlocks && size == sizeof(T)) {
    BlockPool<sizeof(T)>::deallocate(pointer);
    return;
  }
  ::operator delete(pointer);
}

// Element storage of the containers' std::vectors: requests up to 2 KB come from pools, in steps of
// 16 bytes up to 256 (a dictionary's storage for two entries takes 80 bytes, not a 128-byte block
// with a cache line half used), then of powers of two; larger ones from the heap.
template <typename T>
struct PooledAllocator {
  using value_type = T;

  PooledAllocator() = default;
  template <typename U>
  PooledAllocator(const PooledAllocator<U>&) {}

  T* allocate(std::size_t count) { return static_cast<T*>(allocateBytes(count * sizeof(T))); }
  void deallocate(T* pointer, std::size_t count) { deallocateBytes(pointer, count * sizeof(T)); }

  template <typename U>
  bool operator==(const PooledAllocator<U>&) const {
    return true;
  }
  template <typename U>
  bool operator!=(const PooledAllocator<U>&) const {
    return false;
  }

 private:
  static constexpr std::size_t kStep = 16;
  static constexpr std::size_t kFinest = 256;  // the largest size reached in steps
  static constexpr std::size_t kLargestPooled = 2048;
  static constexpr std::size_t kClasses = kFinest / kStep + 3;  // and 512, 1024, 2048

  static constexpr std::size_t classBytes(std::size_t index) {
    return index < kFinest / kStep ? (index + 1) * kStep : kFinest << (index + 1 - kFinest / kStep);
  }

  static constexpr std::size_t classOf(std::size_t bytes) {
    if (bytes <= kFinest) return bytes == 0 ? 0 : (bytes - 1) / kStep;
    std::size_t index = kFinest / kStep;
    for (std::size_t size = kFinest * 2; size < bytes; size *= 2) ++index;
    return index;
  }

  // Each pooled size goes to the smallest class that holds it.
  static constexpr bool everySizeHasItsClass() {
    for (std::size_t bytes = 1; bytes <= kLargestPooled; ++bytes) {
      const std::size_t index = classOf(bytes);
      if (index >= kClasses || classBytes(index) < bytes) return false;
      if (index > 0 && classBytes(index - 1) >= bytes) return false;
    }
    return classBytes(kClasses - 1) == kLargestPooled;
  }
  static_assert(everySizeHasItsClass(), "a pooled size maps to a class too small or larger than needed");

  template <std::size_t... Index>
  static void* allocateFrom(std::size_t index, std::index_sequence<Index...>) {
    using Allocate = void* (*)();
    static constexpr Allocate kAllocate[] = {&BlockPool<classBytes(Index)>::allocate...};
    return kAllocate[index]();
  }

  template <std::size_t... Index>
  static void deallocateTo(std::size_t index, void* pointer, std::index_sequence<Index...>) {
    using Deallocate = void (*)(void*);
    static constexpr Deallocate kDeallocate[] = {&BlockPool<classBytes(Index)>::deallocate...};
    kDeallocate[index](pointer);
  }

  static void* allocateBytes(std::size_t bytes) {
    if (!kPoolBlocks || bytes > kLargestPooled) return ::operator new(bytes);
    return allocateFrom(classOf(bytes), std::make_index_sequence<kClasses>());
  }

  static void deallocateBytes(void* pointer, std::size_t bytes) {
    if (!kPoolBlocks || bytes > kLargestPooled) {
      ::operator delete(pointer);
      return;
    }
    deallocateTo(classOf(bytes), pointer, std::make_index_sequence<kClasses>());
  }
};

}  // namespace detail
}  // namespace cc

// Inside a class body: route its allocations through the block pool.
#define CC_POOLED_ALLOCATION(Class)                                                                   \
  static void* operator new(std::size_t size) { return ::cc::detail::pooledNew<Class>(size); }       \
  static void operator delete(void* pointer, std::size_t size) {                                      \
    ::cc::detail::pooledDelete<Class>(pointer, size);                                                 \
  }
