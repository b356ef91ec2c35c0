#pragma once
// Internal to engine/base: fixed-size blocks for the small values a property list turns into by the
// hundred thousand (strings, dictionaries, arrays). Each thread keeps its own free list; memory goes
// back to the list, never to the system, and is reused by the next document. Under AddressSanitizer
// the pool steps aside so that every object keeps its own allocation and lifetime errors are caught.

#include <cstddef>
#include <new>

namespace cc {
namespace detail {

// GCC announces AddressSanitizer with __SANITIZE_ADDRESS__, clang only through
// __has_feature(address_sanitizer) (nested: a preprocessor without __has_feature cannot parse it).
#if defined(__SANITIZE_ADDRESS__)
#define CC_BLOCK_POOL_STEPS_ASIDE 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CC_BLOCK_POOL_STEPS_ASIDE 1
#endif
#endif

#if defined(CC_BLOCK_POOL_STEPS_ASIDE)
constexpr bool kPoolBlocks = false;
#else
constexpr bool kPoolBlocks = true;
#endif
#undef CC_BLOCK_POOL_STEPS_ASIDE

template <std::size_t BlockSize>
class BlockPool {
 public:
  static void* allocate() {
    FreeBlock*& head = freeList();
    if (head == nullptr) refill(head);
    FreeBlock* block = head;
    head = block->next;
    return block;
  }

  static void deallocate(void* pointer) {
    FreeBlock*& head = freeList();
    FreeBlock* block = static_cast<FreeBlock*>(pointer);
    block->next = head;
    head = block;
  }

 private:
  struct FreeBlock {
    FreeBlock* next;
  };
  static constexpr std::size_t kAlignment = alignof(std::max_align_t);
  static constexpr std::size_t kStride = (BlockSize + kAlignment - 1) / kAlignment * kAlignment;
  // Slabs of about 64 KB.
  static constexpr std::size_t kBlocksPerSlab = kStride >= 65536 ? 1 : 65536 / kStride;

  static FreeBlock*& freeList() {
    thread_local FreeBlock* head = nullptr;
    return head;
  }

  static void refill(FreeBlock*& head) {
    char* slab = static_cast<char*>(::operator new(kStride * kBlocksPerSlab));
    for (std::size_t i = kBlocksPerSlab; i-- > 0;) {
      FreeBlock* block = reinterpret_cast<FreeBlock*>(slab + i * kStride);
      block->next = head;
      head = block;
    }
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
