// A file's identity on its volume, as GetFileInformationByHandle's volume serial and file index give
// it: here the device and the inode mixed into one number.
#pragma once

#include <cstdint>

namespace io {

inline std::uint64_t fileIdentity(std::uint32_t deviceMajor, std::uint32_t deviceMinor, std::uint64_t inode) {
    const std::uint64_t device = (std::uint64_t{deviceMajor} << 32) | deviceMinor;
    return inode ^ (device * 0x9E3779B97F4A7C15ull);
}

}  // namespace io
