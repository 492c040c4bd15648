#include "elementpool_p.h"

#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>

namespace elementpool {

namespace {

constexpr std::size_t kSlab = 32 * 1024;

// Under AddressSanitizer every element is its own heap block, so that a use after delete
// is still caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kBypass = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kBypass = true;
#else
constexpr bool kBypass = false;
#endif
#else
constexpr bool kBypass = false;
#endif

// A slab starts with its header; its blocks follow. A slab is aligned to its size, so a
// block finds its slab by its address.
struct Slab
{
    Slab *prev = nullptr;
    Slab *next = nullptr;
    void *free = nullptr; // blocks given back, linked through their first word
    std::uint32_t used = 0;
    std::uint32_t carved = 0; // blocks handed out at least once
};

constexpr std::size_t kFirst = (sizeof(Slab) + kBlock - 1) / kBlock * kBlock;
constexpr std::uint32_t kPerSlab = std::uint32_t((kSlab - kFirst) / kBlock);

struct Pool
{
    std::mutex mutex;
    // Slabs with a free block; a full slab is in no list.
    Slab *open = nullptr;
    // One empty slab is kept, so that an element made and deleted in turn does not take
    // and give back a slab each time.
    Slab *spare = nullptr;
    std::size_t inUse = 0;
    std::size_t slabs = 0;

    void unlink(Slab *s)
    {
        if (s->prev)
            s->prev->next = s->next;
        else
            open = s->next;
        if (s->next)
            s->next->prev = s->prev;
        s->prev = s->next = nullptr;
    }

    void link(Slab *s)
    {
        s->prev = nullptr;
        s->next = open;
        if (open)
            open->prev = s;
        open = s;
    }
};

Pool &pool()
{
    // Left to the end of the process: elements may outlive static destruction.
    static Pool *const p = new Pool;
    return *p;
}

Slab *slabOf(void *block)
{
    return reinterpret_cast<Slab *>(reinterpret_cast<std::uintptr_t>(block) & ~(kSlab - 1));
}

} // namespace

void *allocate(std::size_t size)
{
    if (kBypass || size > kBlock)
        return ::operator new(size);
    Pool &p = pool();
    std::lock_guard<std::mutex> lock(p.mutex);
    Slab *s = p.open;
    if (!s) {
        if (p.spare) {
            s = p.spare;
            p.spare = nullptr;
        } else {
            void *raw = std::aligned_alloc(kSlab, kSlab);
            if (!raw)
                throw std::bad_alloc();
            s = new (raw) Slab;
            ++p.slabs;
        }
        p.link(s);
    }
    void *block;
    if (s->free) {
        block = s->free;
        s->free = *static_cast<void **>(block);
    } else {
        block = reinterpret_cast<char *>(s) + kFirst + std::size_t(s->carved) * kBlock;
        ++s->carved;
    }
    ++s->used;
    ++p.inUse;
    if (!s->free && s->carved == kPerSlab)
        p.unlink(s);
    return block;
}

void release(void *block, std::size_t size)
{
    if (!block)
        return;
    if (kBypass || size > kBlock) {
        ::operator delete(block);
        return;
    }
    Pool &p = pool();
    std::lock_guard<std::mutex> lock(p.mutex);
    Slab *s = slabOf(block);
    const bool wasFull = !s->free && s->carved == kPerSlab;
    *static_cast<void **>(block) = s->free;
    s->free = block;
    --s->used;
    --p.inUse;
    if (wasFull)
        p.link(s);
    if (s->used > 0)
        return;
    p.unlink(s);
    s->free = nullptr;
    s->carved = 0;
    if (!p.spare) {
        p.spare = s;
        return;
    }
    s->~Slab();
    std::free(s);
    --p.slabs;
}

std::size_t blocksInUse()
{
    Pool &p = pool();
    std::lock_guard<std::mutex> lock(p.mutex);
    return p.inUse;
}

std::size_t slabsHeld()
{
    Pool &p = pool();
    std::lock_guard<std::mutex> lock(p.mutex);
    return p.slabs;
}

} // namespace elementpool
