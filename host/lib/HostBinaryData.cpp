/*
 * Implements fmx::BinaryData as a list of typed streams, with StreamBytes holding the contents of
 * each stream. A BinaryData owns an Impl with its streams and a file name. Lookups go by index or
 * by four-character type, and addStream refuses a type that is already present. StreamBytes keeps
 * bytes in growing blocks indexed by start offset, and can also stand for a run of zeros with no
 * storage. Building a BinaryData from a name and a buffer goes through deriveContainerStreams,
 * which picks a data type from the file extension and adds MAIN and FNAM streams beside it.
 */
#include <algorithm>
#include <cstring>

#include "HostFileNameStream.h"

#include "HostErrors.h"
#include "HostObjects.h"

namespace fmx {

namespace {

using Stream = BinaryData::Impl::Stream;

// An index out of range gives null, which each getter turns into its own no-result value.
const Stream* streamAt(const BinaryData::Impl& impl, int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= impl.streams.size()) return nullptr;
    return &impl.streams[static_cast<size_t>(index)];
}

}  // namespace

BinaryData::BinaryData() : impl_(new Impl) {}
BinaryData::BinaryData(const Text& name, uint32_t amount, void* buffer) : impl_(new Impl) {
    impl_->fileName = host::units(name);
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    // A null buffer gives empty contents whatever amount says.
    host::deriveContainerStreams(*this, host::StreamBytes(bytes ? std::vector<uint8_t>(bytes, bytes + amount)
                                                              : std::vector<uint8_t>()));
}
BinaryData::BinaryData(const BinaryData& other) : impl_(new Impl(*other.impl_)) {}
BinaryData& BinaryData::operator=(const BinaryData& other) {
    // Copies the whole Impl, streams and file name, and skips the work on self-assignment.
    if (this != &other) *impl_ = *other.impl_;
    return *this;
}
BinaryData::~BinaryData() { delete impl_; }

int32_t BinaryData::GetCount() const { return static_cast<int32_t>(impl_->streams.size()); }

int32_t BinaryData::GetIndex(const QuadChar& dataType) const {
    for (size_t i = 0; i < impl_->streams.size(); ++i) {
        // Returns the first stream of that type, or -1 when there is none.
        if (impl_->streams[i].type == dataType) return static_cast<int32_t>(i);
    }
    return -1;
}

void BinaryData::GetType(int32_t index, QuadChar& dataType) const {
    // An unknown index leaves dataType as the caller passed it.
    if (const Stream* stream = streamAt(*impl_, index)) dataType = stream->type;
}

uint32_t BinaryData::GetSize(int32_t index) const {
    const Stream* stream = streamAt(*impl_, index);
    return stream ? static_cast<uint32_t>(stream->bytes->size()) : 0;
}

errcode BinaryData::GetData(int32_t index, uint32_t offset, uint32_t amount, void* buffer) const {
    const Stream* stream = streamAt(*impl_, index);
    if (stream == nullptr || (buffer == nullptr && amount > 0)) return host::kParameterInvalid;
    // The bound is tested as amount > size - offset after offset <= size, so offset plus amount
    // cannot wrap: with size 10, offset 8 and amount 3 the call fails.
    if (offset > stream->bytes->size() || amount > stream->bytes->size() - offset) return host::kOutOfRange;
    if (amount > 0) stream->bytes->copy(offset, amount, static_cast<uint8_t*>(buffer));
    return host::kNoError;
}

errcode BinaryData::Add(const QuadChar& dataType, uint32_t amount, const void* buffer) {
    // A null buffer with amount 0 is allowed and adds an empty stream.
    if (buffer == nullptr && amount > 0) return host::kParameterInvalid;
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    return host::addStream(*this, dataType, std::vector<uint8_t>(bytes, bytes + amount));
}

bool BinaryData::Remove(const QuadChar& dataType) {
    const int32_t index = GetIndex(dataType);
    if (index < 0) return false;
    // Removes only the first stream of that type.
    impl_->streams.erase(impl_->streams.begin() + index);
    return true;
}

void BinaryData::RemoveAll() {
    impl_->streams.clear();
    impl_->fileName.clear();
}

}  // namespace fmx

namespace host {

namespace {

// Bounds on the capacity reserved for each new block: 1 MiB at least, 64 MiB at most.
constexpr size_t kFirstBlock = size_t{1} << 20;
constexpr size_t kLargestBlock = size_t{64} << 20;

}  // namespace

void StreamBytes::append(const uint8_t* bytes, size_t amount) {
    while (amount > 0) {
        if (blocks_.empty() || blocks_.back().size() == blocks_.back().capacity()) {
            // Blocks grow with the stream, so that a big one is held in few and a small one in little.
            blocks_.emplace_back();
            // Capacity follows the size so far, giving blocks of 1, 1, 2, 4, ... MiB, so each new
            // block about doubles the total until blocks reach 64 MiB.
            blocks_.back().reserve(std::clamp(size_, kFirstBlock, kLargestBlock));
            // The start offset of each block is kept so that copy can binary-search for the block
            // holding a given offset.
            blockStarts_.push_back(size_);
        }
        Block& block = blocks_.back();
        // A block is filled only up to its capacity, so its data is never reallocated.
        const size_t piece = std::min(amount, block.capacity() - block.size());
        block.insert(block.end(), bytes, bytes + piece);
        bytes += piece;
        amount -= piece;
        size_ += piece;
    }
}

StreamBytes StreamBytes::zeros(size_t count) {
    StreamBytes bytes;
    // Nothing is stored; zeros_ stands for count zero bytes.
    bytes.zeros_ = count;
    return bytes;
}

void StreamBytes::copy(size_t offset, size_t amount, uint8_t* out) const {
    // The part of the range that lies in whole_ is copied first.
    if (offset < whole_.size()) {
        const size_t piece = std::min(amount, whole_.size() - offset);
        std::memcpy(out, whole_.data() + offset, piece);
        out += piece;
        offset += piece;
        amount -= piece;
    }
    size_t held = offset < size_ ? std::min(amount, size_ - offset) : 0;
    amount -= held;
    if (held > 0) {
        // upper_bound finds the first block starting after offset, and the block before it holds
        // offset: with starts {0, 1 MiB, 2 MiB} and offset 1.5 MiB, index is 1 and copying begins
        // 0.5 MiB into it.
        size_t index = static_cast<size_t>(std::upper_bound(blockStarts_.begin(), blockStarts_.end(), offset) -
                                           blockStarts_.begin()) - 1;
        // After the first block, copying continues from the start of each following block.
        for (size_t at = offset - blockStarts_[index]; held > 0; ++index, at = 0) {
            const size_t piece = std::min(held, blocks_[index].size() - at);
            std::memcpy(out, blocks_[index].data() + at, piece);
            out += piece;
            held -= piece;
        }
    }
    if (amount > 0) std::memset(out, 0, amount);  // the zeros past the held bytes
}

std::vector<uint8_t> StreamBytes::prefix(size_t amount) const {
    // The result is shorter when the stream holds fewer than amount bytes.
    std::vector<uint8_t> bytes(std::min(amount, size()));
    copy(0, bytes.size(), bytes.data());
    return bytes;
}

fmx::errcode addStream(fmx::BinaryData& object, const fmx::QuadChar& type, StreamBytes&& bytes) {
    if (object.GetIndex(type) >= 0) return kNameExists;
    object.impl()->streams.push_back({type, std::make_shared<const StreamBytes>(std::move(bytes))});
    return kNoError;
}

fmx::errcode addStream(fmx::BinaryData& object, const fmx::QuadChar& type, std::vector<uint8_t>&& bytes) {
    return addStream(object, type, StreamBytes(std::move(bytes)));
}

fmx::errcode deriveContainerStreams(fmx::BinaryData& object, StreamBytes&& bytes) {
    const std::u16string& name = object.impl()->fileName;
    const size_t dot = name.rfind(u'.');
    // The extension runs from the last dot and includes it, so "a.tar.gz" gives ".gz", and a name
    // with no dot gives an empty extension and type FILE.
    std::u16string extension = dot == std::u16string::npos ? u"" : name.substr(dot);
    // Only ASCII letters are uppercased, so ".jpeg" matches ".JPEG".
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - u'a' + u'A') : c; });
    const char* type = "FILE";
    if (extension == u".JPG" || extension == u".JPE" || extension == u".JPEG") type = "JPEG";
    if (extension == u".GIF") type = "GIFf";
    if (extension == u".PNG") type = "PNGf";
    const bool image = std::string(type) != "FILE";
    fmx::errcode code = addStream(object, fmx::QuadChar(type), std::move(bytes));
    // The MAIN stream holds the four characters of the chosen type with no terminator; each step
    // runs only if the previous one succeeded, so the first error is returned.
    if (code == 0) code = addStream(object, fmx::QuadChar("MAIN"), std::vector<uint8_t>(type, type + 4));
    // Image types are named with "imagewin" and everything else with "filewin".
    if (code == 0) code = addStream(object, fmx::QuadChar("FNAM"), writeFileNameStream({image ? u"imagewin" : u"filewin", u"", name}));
    return code;
}

}  // namespace host
