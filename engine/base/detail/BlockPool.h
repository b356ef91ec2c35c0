#pragma once
// Internal to engine/base: fixed-size blocks for the small values a property list turns into by the
// hundred thousand (strings, dictionaries, arrays). Each thread keeps its own blocks, and a value is
// released on the thread that made it; memory goes back to the pool, never to the system, and is
// reused by the next document. Under AddressSanitizer
// the pool steps aside so that every object keeps its own allocation and lifetime errors are caught.

#include <cstddef>
#include <new>

namespace cc {
namespace detail {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPoolBlocks = false;
#else
constexpr bool kPoolBlocks = true;
#endif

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

// Element storage of the containers' std::vectors: requests up to 2 KB come from pools of
// power-of-two sizes, larger ones from the heap.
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
  static constexpr std::size_t kLargestPooled = 2048;

  static std::size_t sizeClass(std::size_t bytes) {
    std::size_t size = 32;
    while (size < bytes) size *= 2;
    return size;
  }

  static void* allocateBytes(std::size_t bytes) {
    if (!kPoolBlocks || bytes > kLargestPooled) return ::operator new(bytes);
    switch (sizeClass(bytes)) {
      case 32: return BlockPool<32>::allocate();
      case 64: return BlockPool<64>::allocate();
      case 128: return BlockPool<128>::allocate();
      case 256: return BlockPool<256>::allocate();
      case 512: return BlockPool<512>::allocate();
      case 1024: return BlockPool<1024>::allocate();
      default: return BlockPool<2048>::allocate();
    }
  }

  static void deallocateBytes(void* pointer, std::size_t bytes) {
    if (!kPoolBlocks || bytes > kLargestPooled) {
      ::operator delete(pointer);
      return;
    }
    switch (sizeClass(bytes)) {
      case 32: BlockPool<32>::deallocate(pointer); return;
      case 64: BlockPool<64>::deallocate(pointer); return;
      case 128: BlockPool<128>::deallocate(pointer); return;
      case 256: BlockPool<256>::deallocate(pointer); return;
      case 512: BlockPool<512>::deallocate(pointer); return;
      case 1024: BlockPool<1024>::deallocate(pointer); return;
      default: BlockPool<2048>::deallocate(pointer); return;
    }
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
