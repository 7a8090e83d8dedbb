/*
 * Turns UTF-16 line text into host-encoded bytes. When a maker function is stored in the atomic
 * global, it builds the host text object. Otherwise an ICU-backed object holds the units, converts
 * a requested slice with a converter cached per thread and per encoding name, and copies at most
 * the offered bytes into the caller's block. Host encoding numbers map to ICU names through a
 * fixed table; an unlisted number falls back to ISO-8859-1 in the converter lookup.
 */
#include "files/Qor_StreamHostText.h"

#include <unicode/ucnv.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Atomic so that registering a maker on one thread and loading it on another do not race; null
// selects the ICU object.
std::atomic<QorStreamHostTextMaker> gMaker{nullptr};

// The host's own text converted by ICU: the stand-in for a missing host.
class IcuHostText : public QorStreamHostText {
public:
    explicit IcuHostText(std::u16string units) : units_(std::move(units)) {}
    std::uint32_t size() const override { return static_cast<std::uint32_t>(units_.size()); }
    void assign(const std::u16string& units) override { units_ = units; }
    std::uint32_t getBytes(char* block, std::uint32_t offered, std::uint32_t position, std::uint32_t count,
                           std::int32_t encoding) override;

private:
    std::u16string units_;
};

struct ConverterCloser {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};

// One converter per host encoding and thread, opened on first use: text is converted slice by slice.
UConverter* converterFor(std::int32_t encoding) {
    const char* name = qorStreamIcuNameOfHostEncoding(encoding);
    if (name == nullptr) name = "ISO-8859-1";
    // Each thread has its own map, so no converter's state is shared between threads;
    // ConverterCloser closes them when the thread's map is destroyed.
    thread_local std::map<std::string, std::unique_ptr<UConverter, ConverterCloser>> converters;
    auto found = converters.find(name);
    if (found != converters.end()) return found->second.get();
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UConverter, ConverterCloser> converter(ucnv_open(name, &status));
    // A failed open is not cached, so the next call for this name tries again.
    if (U_FAILURE(status)) return nullptr;
    ucnv_setSubstChars(converter.get(), "?", 1, &status);
    return converters.emplace(name, std::move(converter)).first->second.get();
}

std::uint32_t IcuHostText::getBytes(char* block, std::uint32_t offered, std::uint32_t position, std::uint32_t count,
                                    std::int32_t encoding) {
    // An empty text, a position at or past the end, or no room in the block all answer 0 bytes.
    if (position >= units_.size() || offered == 0) return 0;
    // Clips the slice to the text, e.g. size 10, position 8 and count 506 give count 2.
    count = std::min<std::uint32_t>(count, static_cast<std::uint32_t>(units_.size()) - position);
    UConverter* converter = converterFor(encoding);
    if (converter == nullptr) return 0;
    // The cached converter is reused across calls, so any state left from the previous slice is
    // dropped and each slice converts on its own.
    ucnv_resetFromUnicode(converter);
    thread_local std::vector<char> whole;
    // Room for four bytes per unit plus slack (506 units give 2032 bytes); output that still does
    // not fit sets an overflow status, and the call answers 0.
    whole.resize(static_cast<std::size_t>(count) * 4 + 8);
    UErrorCode status = U_ZERO_ERROR;
    const auto written = ucnv_fromUChars(converter, whole.data(), static_cast<std::int32_t>(whole.size()),
                                         units_.data() + position, static_cast<std::int32_t>(count), &status);
    if (U_FAILURE(status)) return 0;
    // Bytes past `offered` are dropped: offered 1020 and written 1500 copy 1020.
    const auto taken = std::min<std::uint32_t>(offered, static_cast<std::uint32_t>(written));
    std::copy_n(whole.data(), taken, block);
    return taken;
}

struct EncodingName {
    std::int32_t encoding;
    const char* icuName;
};

constexpr EncodingName kEncodingNames[] = {
    {1, "UTF-8"},          {3, "windows-1252"}, {5, "ISO-8859-1"},   {7, "windows-31j"},
    {9, "windows-949"},    {12, "windows-950"}, {14, "windows-936"}, {16, "windows-1251"},
    {17, "ISO-8859-5"},    {19, "windows-1250"}, {20, "ISO-8859-2"}, {22, "windows-1254"},
    {23, "ISO-8859-3"},    {24, "ISO-8859-9"},  {25, "windows-1257"}, {26, "ISO-8859-4"},
    {28, "windows-1256"},  {29, "ISO-8859-6"},  {31, "windows-1253"}, {34, "windows-1255"},
    {36, "ISO-8859-15"},
};

}  // namespace

void setQorStreamHostTextMaker(QorStreamHostTextMaker maker) { gMaker.store(maker); }
QorStreamHostTextMaker qorStreamHostTextMaker() { return gMaker.load(); }

std::unique_ptr<QorStreamHostText> makeQorStreamHostText(const std::u16string& units) {
    // A registered maker takes precedence over ICU.
    if (QorStreamHostTextMaker maker = gMaker.load()) return maker(units);
    return std::make_unique<IcuHostText>(units);
}

const char* qorStreamIcuNameOfHostEncoding(std::int32_t encoding) {
    for (const EncodingName& entry : kEncodingNames)
        if (entry.encoding == encoding) return entry.icuName;
    return nullptr;
}
