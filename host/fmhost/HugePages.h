// Large blocks backed by huge pages: on the machines fmhost runs on, faulting in fresh memory a 4 KiB
// page at a time costs more than the work done with it, so a file read or a container imported of
// hundreds of megabytes spends most of its time in page faults.
#pragma once

namespace fmhost {

// Runs fmhost again with the C library's allocator told to ask for huge pages over the blocks it maps
// (GLIBC_TUNABLES glibc.malloc.hugetlb=1), unless that is set already; returns only when it is set or
// cannot be set.
void useHugePagesForLargeBlocks(char** argv);

}  // namespace fmhost
