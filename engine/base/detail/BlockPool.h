#pragma once
// Internal to engine/base: fixed-size blocks for the small values a property list turns into by the
// hundred thousand (strings, dictionaries, arrays). Each thread keeps its own free list; memory goes
// back to the list, never to the system, and is reused by the next document. Under AddressSanitizer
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
  static constexpr std::size_t kBlocksPerSlab = 1024;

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

}  // namespace detail
}  // namespace cc

// Inside a class body: route its allocations through the block pool.
#define CC_POOLED_ALLOCATION(Class)                                                                   \
  static void* operator new(std::size_t size) { return ::cc::detail::pooledNew<Class>(size); }       \
  static void operator delete(void* pointer, std::size_t size) {                                      \
    ::cc::detail::pooledDelete<Class>(pointer, size);                                                 \
  }
