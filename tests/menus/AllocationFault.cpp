#include "AllocationFault.h"

#include <cstdlib>
#include <new>

namespace {

thread_local std::size_t countdown = 0;  // 0: no failure due
thread_local bool struckNow = false;

}  // namespace

AllocationFault::AllocationFault(std::size_t nth) {
    struckNow = false;
    countdown = nth;
}

AllocationFault::~AllocationFault() { countdown = 0; }

bool AllocationFault::struck() const { return struckNow; }

namespace {

// Null when the failure is due or memory has run out.
void* allocate(std::size_t size) noexcept {
    if (countdown > 0 && --countdown == 0) {
        struckNow = true;
        return nullptr;
    }
    return std::malloc(size == 0 ? 1 : size);
}

}  // namespace

// Every plain form of new and delete goes through malloc and free, so that they always pair.
void* operator new(std::size_t size) {
    if (void* memory = allocate(size)) return memory;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
