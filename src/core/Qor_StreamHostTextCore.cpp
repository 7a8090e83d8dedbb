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
        // In the zeroed block, its length less the trailing zero bytes is what GetBytes wrote, and
        // one zero byte more for each U+0000 that ends the slice: every host encoding writes it as
        // one zero byte, and no other character's bytes end in one.
        std::memset(block, 0, offered);
        text_.GetBytes(block, offered, position, count, encoding);
        std::uint32_t length = offered;
        while (length > 0 && block[length - 1] == '\0') --length;
        return std::min(offered, length + trailingZeroUnits(position, count));
    }

private:
    std::uint32_t trailingZeroUnits(std::uint32_t position, std::uint32_t count) const {
        const std::size_t begin = std::min<std::size_t>(position, units_.size());
        std::size_t end = std::min<std::size_t>(begin + count, units_.size());
        std::uint32_t zeros = 0;
        while (end > begin && units_[end - 1] == u'\0') {
            --end;
            ++zeros;
        }
        return zeros;
    }

    fmx::Text text_;
    std::u16string units_;  // what text_ holds, for the count of an older host's conversion
};

std::unique_ptr<QorStreamHostText> makeFMXStreamHostText(const std::u16string& units) {
    return std::make_unique<FMXStreamHostText>(units);
}

}  // namespace

void registerQorStreamHostText() { setQorStreamHostTextMaker(&makeFMXStreamHostText); }
