// Fixed-size blocks for the ladder elements. A program holds millions of elements of one
// size; each from malloc carries a header word and is rounded up to 16 bytes, a tenth to
// a fifth of the element. The pool carves them from 32 KiB slabs, and a slab whose
// elements are all gone goes back to malloc.
#pragma once

#include <cstddef>

namespace elementpool {

// The size of a block; larger requests go to the global allocator.
constexpr std::size_t kBlock = 32;

void *allocate(std::size_t size);
void release(void *block, std::size_t size);

// Blocks in use and slabs held (for tests and benchmarks).
std::size_t blocksInUse();
std::size_t slabsHeld();

} // namespace elementpool
