// The inner state of the host objects, shared by the files of the host library (and its tests).
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include <sys/mman.h>

#include "HostApi.h"
#include "fmx/FMXInterface.h"

namespace host {

// Takes blocks of 128 KiB and more straight from the system and gives them straight back, so that
// a large block freed leaves the process at once (the allocator may keep freed blocks of its own).
template <class T>
struct ReturnedAllocator {
    using value_type = T;
    static constexpr size_t kLarge = size_t{128} << 10;

    ReturnedAllocator() = default;
    template <class U>
    ReturnedAllocator(const ReturnedAllocator<U>&) {}

    T* allocate(size_t count) {
        const size_t bytes = count * sizeof(T);
        if (bytes < kLarge) return static_cast<T*>(::operator new(bytes));
        void* block = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (block == MAP_FAILED) throw std::bad_alloc();
        return static_cast<T*>(block);
    }
    void deallocate(T* block, size_t count) {
        const size_t bytes = count * sizeof(T);
        if (bytes < kLarge)
            ::operator delete(block);
        else
            ::munmap(block, bytes);
    }
    template <class U>
    bool operator==(const ReturnedAllocator<U>&) const {
        return true;
    }
};

}  // namespace host

struct fmx::Text::Impl {
    std::u16string units;
};

struct fmx::BinaryData::Impl {
    // A stream's bytes never change once added, so copies of a container share them.
    struct Stream {
        QuadChar type;
        std::shared_ptr<const std::vector<uint8_t>> bytes;
    };
    // An addition begun by the streamed calls: to a stream of a given type, or (derive == true) to the
    // file named at construction, whose streams the host derives when it finishes.
    struct Addition {
        bool derive = false;
        QuadChar type;
        // The pieces as appended, joined when the addition finishes, so that the data is held once
        // while it comes in (a growing block would hold it one and a half times as it moves); each
        // piece leaves the process as it is joined.
        std::vector<std::vector<uint8_t, host::ReturnedAllocator<uint8_t>>> pieces;
        size_t size = 0;
    };
    std::vector<Stream> streams;
    std::u16string fileName;  // the name given to the streamed constructor
    std::map<uint32_t, Addition> additions;
    uint32_t nextContext = 1;
};

struct fmx::Data::Impl {
    int32_t type = kDTInvalid;
    bool empty = true;  // a value of the type was set (text and containers are empty by their content)
    Text text;
    FixPt number;
    DateTime dateTime;
    BinaryData binary;
    Locale locale;
    // What the getters answer for another type, kept so that they can hand out references.
    mutable Text textView;
    mutable FixPt numberView;
    mutable DateTime dateView;
    mutable DateTime timeView;
    mutable DateTime timestampView;
};

struct fmx::DataVect::Impl {
    std::vector<std::unique_ptr<Data>> items;
};

struct fmx::RowVect::Impl {
    std::vector<std::unique_ptr<DataVect>> rows;
};

struct fmx::ExprEnv::Impl {
    bool filled = false;  // filled by the host's current-environment call (or made by the host)
    uint64_t session = 0;
    uint64_t fileId = 0;
};

namespace host {

// Direct access to the units of a host text.
inline std::u16string& units(fmx::Text& text) { return text.impl()->units; }
inline const std::u16string& units(const fmx::Text& text) { return text.impl()->units; }
MVHOST_API fmx::Text textFromUnits(std::u16string_view units);
MVHOST_API fmx::Text textFromUtf8(std::string_view utf8);
MVHOST_API std::string utf8FromText(const fmx::Text& text);

// An environment bound to the current session and current database, as the host hands to callbacks.
MVHOST_API void fillEnvironment(fmx::ExprEnv& environment);

// The streams the host makes of a named file's data (the name given at construction): a data stream
// "JPEG" (.jpg, .jpe, .jpeg), "GIFf" (.gif), "PNGf" (.png) or "FILE", a "MAIN" stream naming it and
// an "FNAM" stream with the protocol "imagewin" or "filewin", an empty path and the name.
MVHOST_API fmx::errcode deriveContainerStreams(fmx::BinaryData& object, std::vector<uint8_t>&& bytes);
// Adds a stream without copying its bytes.
MVHOST_API fmx::errcode addStream(fmx::BinaryData& object, const fmx::QuadChar& type, std::vector<uint8_t>&& bytes);
MVHOST_API std::string pluginIdText(const fmx::QuadChar& id);

}  // namespace host
