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

// Asks for huge pages over a block of 4 MiB or more that nothing has touched yet: it then fills a
// fault at a time, 512 times fewer of them.
inline void adviseHugePages(void* block, size_t bytes) {
    constexpr size_t kPage = 4096;
    if (bytes < (size_t{4} << 20)) return;
    const auto start = (reinterpret_cast<uintptr_t>(block) + kPage - 1) & ~(kPage - 1);
    const auto end = (reinterpret_cast<uintptr_t>(block) + bytes) & ~(kPage - 1);
    ::madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
}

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
        adviseHugePages(block, bytes);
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

// A text's units are shared by its copies until one of them changes (copy on write), so that a value
// handed on through data objects, results and variables is held once, as the host holds its texts.
// Texts are used on one thread at a time.
struct fmx::Text::Impl {
    static const std::shared_ptr<std::u16string>& emptyUnits() {
        static const auto empty = std::make_shared<std::u16string>();  // a new text allocates nothing
        return empty;
    }
    std::shared_ptr<std::u16string> shared = emptyUnits();

    const std::u16string& units() const { return *shared; }
    std::u16string& ownUnits() {
        if (shared.use_count() > 1) shared = std::make_shared<std::u16string>(*shared);
        return *shared;
    }
    // New contents: the copies that share the old ones keep them.
    void replaceUnits(std::u16string&& units) {
        if (shared.use_count() > 1)
            shared = std::make_shared<std::u16string>(std::move(units));
        else
            *shared = std::move(units);
    }
};

namespace host {

// A stream's bytes: what it was given whole, then what was appended, in blocks that are filled in
// turn and never moved, so that bytes coming in pieces are copied once and touched once.
class MVHOST_API StreamBytes {
public:
    StreamBytes() = default;
    explicit StreamBytes(std::vector<uint8_t>&& whole) : whole_(std::move(whole)), size_(whole_.size()) {}
    // A stream of `count` zero bytes, none of them held: data kept sparse, so that a stream past
    // what 32 bits can count costs no memory.
    static StreamBytes zeros(size_t count);

    size_t size() const { return size_ + zeros_; }
    // Appends after the held bytes (a stream of zeros is never appended to).
    void append(const uint8_t* bytes, size_t amount);
    // Copies `amount` bytes from `offset`, which the caller has checked lie within the stream.
    void copy(size_t offset, size_t amount, uint8_t* out) const;
    // The first `amount` bytes (all when fewer), joined.
    std::vector<uint8_t> prefix(size_t amount) const;

private:
    using Block = std::vector<uint8_t, ReturnedAllocator<uint8_t>>;
    std::vector<uint8_t> whole_;
    std::vector<Block> blocks_;
    std::vector<size_t> blockStarts_;  // the stream offset of each block's first byte
    size_t size_ = 0;   // the bytes held
    size_t zeros_ = 0;  // zero bytes after the held ones, not held
};

}  // namespace host

struct fmx::BinaryData::Impl {
    // A stream's bytes never change once added, so copies of a container share them.
    struct Stream {
        QuadChar type;
        std::shared_ptr<const host::StreamBytes> bytes;
    };
    // An addition begun by the streamed calls: to a stream of a given type, or (derive == true) to the
    // file named at construction, whose streams the host derives when it finishes. The pieces go
    // straight into the stream's blocks.
    struct Addition {
        bool derive = false;
        QuadChar type;
        host::StreamBytes bytes;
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

// Direct access to the units of a host text; the writable form gives the text units of its own.
inline std::u16string& units(fmx::Text& text) { return text.impl()->ownUnits(); }
inline const std::u16string& units(const fmx::Text& text) { return text.impl()->units(); }
MVHOST_API fmx::Text textFromUnits(std::u16string_view units);
MVHOST_API fmx::Text textFromUtf8(std::string_view utf8);
MVHOST_API std::string utf8FromText(const fmx::Text& text);

// An environment bound to the current session and current database, as the host hands to callbacks.
MVHOST_API void fillEnvironment(fmx::ExprEnv& environment);

// The streams the host makes of a named file's data (the name given at construction): a data stream
// "JPEG" (.jpg, .jpe, .jpeg), "GIFf" (.gif), "PNGf" (.png) or "FILE", a "MAIN" stream naming it and
// an "FNAM" stream with the protocol "imagewin" or "filewin", an empty path and the name.
MVHOST_API fmx::errcode deriveContainerStreams(fmx::BinaryData& object, StreamBytes&& bytes);
// Adds a stream without copying its bytes.
MVHOST_API fmx::errcode addStream(fmx::BinaryData& object, const fmx::QuadChar& type, StreamBytes&& bytes);
MVHOST_API fmx::errcode addStream(fmx::BinaryData& object, const fmx::QuadChar& type, std::vector<uint8_t>&& bytes);
MVHOST_API std::string pluginIdText(const fmx::QuadChar& id);

}  // namespace host
