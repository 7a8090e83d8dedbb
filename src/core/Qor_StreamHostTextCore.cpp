#include "core/Qor_StreamHostTextCore.h"

#include <algorithm>
#include <cstring>

#include "core/Plugin_HostVersion.h"
#include "files/Qor_StreamHostText.h"
#include "fmx/FMXExtensions.h"
#include "fmx/FMXInterface.h"

namespace {

class FMXStreamHostText : public QorStreamHostText {
public:
    explicit FMXStreamHostText(const std::u16string& units) { assign(units); }

    std::uint32_t size() const override { return text_.GetSize(); }
    void assign(const std::u16string& units) override {
        units_ = units;
        text_.AssignUnicodeWithLength(units.data(), static_cast<std::uint32_t>(units.size()));
    }

    std::uint32_t getBytes(char* block, std::uint32_t offered, std::uint32_t position, std::uint32_t count,
                           std::int32_t encoding) override {
        if (envIsFM_16_0_Plus()) {
            fmx::ErrorRecord err;
            return FM_Text_GetBytesEx(&text_, block, offered, position, count, encoding, err);
        }
        return oldHostBytes(block, offered, position, count, encoding);
    }

private:
    // GetBytes answers no count. Every host encoding writes U+0000 as one zero byte, and no other
    // character's bytes end in one: so the slice is converted run by run between its U+0000 units,
    // each run's count being its zeroed block's length less the trailing zero bytes, and each U+0000
    // adds its byte. No character that writes nothing (U+200B, U+FEFF) can hide a zero that way.
    std::uint32_t oldHostBytes(char* block, std::uint32_t offered, std::uint32_t position, std::uint32_t count,
                               std::int32_t encoding) {
        const std::size_t begin = std::min<std::size_t>(position, units_.size());
        const std::size_t end = std::min<std::size_t>(begin + count, units_.size());
        std::uint32_t length = 0;
        for (std::size_t at = begin; at < end && length < offered;) {
            if (units_[at] == u'\0') {
                block[length++] = '\0';
                ++at;
                continue;
            }
            const auto runEnd = static_cast<std::size_t>(
                std::find(units_.begin() + static_cast<std::ptrdiff_t>(at), units_.begin() + static_cast<std::ptrdiff_t>(end), u'\0') -
                units_.begin());
            length += runBytes(block + length, offered - length, at, runEnd - at, encoding);
            at = runEnd;
        }
        return length;
    }

    // A run of `count` units into at most `offered` bytes: no host encoding writes more than four
    // bytes a unit, so no more is zeroed than the run can fill.
    std::uint32_t runBytes(char* block, std::uint32_t offered, std::size_t position, std::size_t count,
                           std::int32_t encoding) {
        offered = static_cast<std::uint32_t>(std::min<std::size_t>(offered, count * 4 + 1));
        std::memset(block, 0, offered);
        text_.GetBytes(block, offered, static_cast<std::uint32_t>(position), static_cast<std::uint32_t>(count), encoding);
        std::uint32_t length = offered;
        while (length > 0 && block[length - 1] == '\0') --length;
        return length;
    }

    fmx::Text text_;
    std::u16string units_;  // what text_ holds, for the count of an older host's conversion
};

std::unique_ptr<QorStreamHostText> makeFMXStreamHostText(const std::u16string& units) {
    return std::make_unique<FMXStreamHostText>(units);
}

}  // namespace

void registerQorStreamHostText() { setQorStreamHostTextMaker(&makeFMXStreamHostText); }
