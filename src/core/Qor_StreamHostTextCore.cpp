#include "core/Qor_StreamHostTextCore.h"

#include <cstring>

#include "core/Plugin_HostVersion.h"
#include "files/Qor_StreamHostText.h"
#include "fmx/FMXExtensions.h"
#include "fmx/FMXInterface.h"

namespace {

class FMXStreamHostText : public QorStreamHostText {
public:
    explicit FMXStreamHostText(const std::u16string& units) {
        text_.AssignUnicodeWithLength(units.data(), static_cast<std::uint32_t>(units.size()));
    }

    std::uint32_t size() const override { return text_.GetSize(); }
    void assign(const std::u16string& units) override {
        text_.AssignUnicodeWithLength(units.data(), static_cast<std::uint32_t>(units.size()));
    }

    std::uint32_t getBytes(char* block, std::uint32_t offered, std::uint32_t position, std::uint32_t count,
                           std::int32_t encoding) override {
        if (envIsFM_16_0_Plus()) {
            fmx::ErrorRecord err;
            return FM_Text_GetBytesEx(&text_, block, offered, position, count, encoding, err);
        }
        // In the zeroed block, its length less the trailing zero bytes is what GetBytes wrote.
        std::memset(block, 0, offered);
        text_.GetBytes(block, offered, position, count, encoding);
        std::uint32_t length = offered;
        while (length > 0 && block[length - 1] == '\0') --length;
        return length;
    }

private:
    fmx::Text text_;
};

std::unique_ptr<QorStreamHostText> makeFMXStreamHostText(const std::u16string& units) {
    return std::make_unique<FMXStreamHostText>(units);
}

}  // namespace

void registerQorStreamHostText() { setQorStreamHostTextMaker(&makeFMXStreamHostText); }
