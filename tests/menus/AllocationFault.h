// Makes one global allocation of the calling thread fail with std::bad_alloc, as running out of
// memory would, so that a test can show what a failure at that point leaves behind.
#pragma once

#include <cstddef>

class AllocationFault {
public:
    // The nth allocation from now (1 is the next) fails, once.
    explicit AllocationFault(std::size_t nth);
    ~AllocationFault();
    AllocationFault(const AllocationFault&) = delete;
    AllocationFault& operator=(const AllocationFault&) = delete;

    // Whether the failure has happened.
    bool struck() const;
};
