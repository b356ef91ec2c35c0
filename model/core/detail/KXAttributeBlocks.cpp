#include "model/core/detail/KXAttributeBlocks.h"

#include <new>

#include "platform/AddressSanitizer.h"

namespace kx_detail {

namespace {

// The sanitizer must see every block.
constexpr bool kKeepBlocks = !kAddressSanitizer;

constexpr std::size_t kStep = 16;
// Larger objects than any attribute kind go to the heap.
constexpr std::size_t kLargestKept = 512;
constexpr std::size_t kSlabBytes = 64 * 1024;
// A slab starts with the link to the next one; its blocks follow, aligned as the heap aligns.
constexpr std::size_t kSlabHeader = 16;

struct FreeBlock {
  FreeBlock* next;
};

char*& nextSlab(char* slab) { return *reinterpret_cast<char**>(slab); }

char* newSlab() {
  char* slab = static_cast<char*>(::operator new(kSlabBytes));
  nextSlab(slab) = nullptr;
  return slab;
}

// The blocks of one size, handed out in address order through a chain of slabs; a block freed
// waits in a list for the next request. Once none is in use (the document was dropped), the list is
// forgotten and the slabs are handed out from the first again: a list that long, in the order of
// destruction, would have each request wait for memory long out of the cache.
struct SizeClass {
  char* first = nullptr;
  char* current = nullptr;  // the slab handing out blocks
  std::size_t used = 0;     // bytes of it handed out, header included
  FreeBlock* freed = nullptr;
  std::size_t live = 0;
};

SizeClass& sizeClassOf(std::size_t size) {
  static SizeClass classes[kLargestKept / kStep + 1];
  return classes[(size + kStep - 1) / kStep];
}

}  // namespace

void* allocateAttributeBlock(std::size_t size) {
  if (!kKeepBlocks || size > kLargestKept) return ::operator new(size);
  SizeClass& blocks = sizeClassOf(size);
  ++blocks.live;
  if (blocks.freed != nullptr) {
    FreeBlock* block = blocks.freed;
    blocks.freed = block->next;
    return block;
  }
  const std::size_t stride = (size + kStep - 1) / kStep * kStep;
  if (blocks.current == nullptr) {
    blocks.first = blocks.current = newSlab();
    blocks.used = kSlabHeader;
  } else if (blocks.used + stride > kSlabBytes) {
    if (nextSlab(blocks.current) == nullptr) nextSlab(blocks.current) = newSlab();
    blocks.current = nextSlab(blocks.current);
    blocks.used = kSlabHeader;
  }
  char* block = blocks.current + blocks.used;
  blocks.used += stride;
  // The next block of this size is written soon, and its memory is rarely in the cache by then:
  // asking for it now overlaps the wait with the making of this attribute.
  if (blocks.used + stride <= kSlabBytes) {
    for (std::size_t line = 0; line < stride; line += 64) __builtin_prefetch(blocks.current + blocks.used + line, 1);
  }
  return block;
}

void freeAttributeBlock(void* block, std::size_t size) {
  if (block == nullptr) return;
  if (!kKeepBlocks || size > kLargestKept) {
    ::operator delete(block);
    return;
  }
  SizeClass& blocks = sizeClassOf(size);
  if (--blocks.live == 0) {
    blocks.freed = nullptr;
    blocks.current = blocks.first;
    blocks.used = kSlabHeader;
    return;
  }
  FreeBlock* freed = static_cast<FreeBlock*>(block);
  freed->next = blocks.freed;
  blocks.freed = freed;
}

}  // namespace kx_detail
