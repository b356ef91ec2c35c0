#include "model/core/detail/KXAttributeBlocks.h"

#include <new>

namespace kx_detail {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kKeepBlocks = false;
#else
constexpr bool kKeepBlocks = true;
#endif

constexpr std::size_t kStep = 16;
// Larger objects than any attribute kind go to the heap.
constexpr std::size_t kLargestKept = 512;
constexpr std::size_t kSlabBytes = 64 * 1024;

struct FreeBlock {
  FreeBlock* next;
};

FreeBlock*& freeList(std::size_t sizeClass) {
  thread_local FreeBlock* heads[kLargestKept / kStep + 1] = {};
  return heads[sizeClass];
}

}  // namespace

void* allocateAttributeBlock(std::size_t size) {
  if (!kKeepBlocks || size > kLargestKept) return ::operator new(size);
  const std::size_t sizeClass = (size + kStep - 1) / kStep;
  FreeBlock*& head = freeList(sizeClass);
  if (head == nullptr) {
    const std::size_t stride = sizeClass * kStep;
    char* slab = static_cast<char*>(::operator new(kSlabBytes));
    for (std::size_t at = kSlabBytes / stride; at-- > 0;) {
      FreeBlock* block = reinterpret_cast<FreeBlock*>(slab + at * stride);
      block->next = head;
      head = block;
    }
  }
  FreeBlock* block = head;
  head = block->next;
  return block;
}

void freeAttributeBlock(void* block, std::size_t size) {
  if (block == nullptr) return;
  if (!kKeepBlocks || size > kLargestKept) {
    ::operator delete(block);
    return;
  }
  FreeBlock*& head = freeList((size + kStep - 1) / kStep);
  FreeBlock* freed = static_cast<FreeBlock*>(block);
  freed->next = head;
  head = freed;
}

}  // namespace kx_detail
