/*
 * Implements the host's data and row vectors as lists of heap-held copies: each pushed value is
 * copied in and freed with its vector. Reads past the end answer shared static empty values
 * instead of failing.
 */
#include "HostObjects.h"

namespace fmx {

namespace {

// At() past the end answers this empty value instead of reading outside the vector.
const Data& emptyData() {
    static const Data empty;
    return empty;
}

const DataVect& emptyRow() {
    static const DataVect empty;
    return empty;
}

}  // namespace

DataVect::DataVect() : impl_(new Impl) {}
DataVect::DataVect(const DataVect& other) : impl_(new Impl) {
    // Each item is deep-copied, so the two vectors share no Data.
    for (const auto& item : other.impl_->items) impl_->items.push_back(std::make_unique<Data>(*item));
}
DataVect& DataVect::operator=(const DataVect& other) {
    if (this != &other) {
        // The copy is made first and then swapped in. If copying throws, this vector is unchanged;
        // otherwise the copy's destructor frees the old items.
        DataVect copy(other);
        std::swap(impl_, copy.impl_);
    }
    return *this;
}
DataVect::~DataVect() { delete impl_; }

uint32_t DataVect::Size() const { return static_cast<uint32_t>(impl_->items.size()); }
bool DataVect::IsEmpty() const { return impl_->items.empty(); }
const Data& DataVect::At(uint32_t position) const {
    return position < impl_->items.size() ? *impl_->items[position] : emptyData();
}
void DataVect::PushBack(const Data& data) { impl_->items.push_back(std::make_unique<Data>(data)); }
void DataVect::Clear() { impl_->items.clear(); }

RowVect::RowVect() : impl_(new Impl) {}
RowVect::~RowVect() { delete impl_; }
uint32_t RowVect::Size() const { return static_cast<uint32_t>(impl_->rows.size()); }
bool RowVect::IsEmpty() const { return impl_->rows.empty(); }
const DataVect& RowVect::At(uint32_t position) const {
    return position < impl_->rows.size() ? *impl_->rows[position] : emptyRow();
}
// The row is copied, so later changes to the caller's DataVect do not reach the stored row.
void RowVect::PushBack(const DataVect& row) { impl_->rows.push_back(std::make_unique<DataVect>(row)); }
void RowVect::Clear() { impl_->rows.clear(); }

}  // namespace fmx
