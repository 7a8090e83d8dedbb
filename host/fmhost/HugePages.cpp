#include "HugePages.h"

#include <stdlib.h>
#include <unistd.h>

#include <string>

namespace fmhost {

void useHugePagesForLargeBlocks(char** argv) {
    constexpr const char* kTunable = "glibc.malloc.hugetlb";
    const char* tunables = ::getenv("GLIBC_TUNABLES");
    std::string wanted = tunables != nullptr ? tunables : "";
    if (wanted.find(kTunable) != std::string::npos) return;
    wanted += wanted.empty() ? "" : ":";
    wanted += std::string(kTunable) + "=1";
    if (::setenv("GLIBC_TUNABLES", wanted.c_str(), 1) != 0) return;
    ::execv("/proc/self/exe", argv);  // returns only when it failed: fmhost goes on as it is
}

}  // namespace fmhost
