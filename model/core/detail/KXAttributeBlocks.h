#pragma once
// Internal to model/core: the memory of attributes, which models make by the hundred thousand as a
// document loads and drop all at once when it is cleaned. Blocks are kept by size, in steps of 16
// bytes, and reused by the next document rather than handed back to the system. Like the models, they
// belong to one thread. Under AddressSanitizer every attribute keeps its own allocation, so that
// lifetime errors are caught.

#include <cstddef>

namespace kx_detail {

void* allocateAttributeBlock(std::size_t size);
// size: the same as at allocation.
void freeAttributeBlock(void* block, std::size_t size);

}  // namespace kx_detail
