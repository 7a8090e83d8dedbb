/*
 * Wraps the forms toolkit's text measurer and image loader so the layout engine gets plain sizes
 * and a success flag. Toolkit exceptions are caught and logged here rather than passed on.
 */
#include "dialogs/DW_LayoutObject_Win.h"

#include "core/Qor_Debug.h"
#include "forms/Drawing.h"
#include "forms/ResourceSet.h"
#include "forms/TextMeasurer.h"

namespace {

constexpr int measuringBoxHeight = 400;

}  // namespace

bool DWMeasureDialogText(const ucstring& text, int32_t boxWidth, double& outWidth, double& outHeight) {
    try {
        // A width of zero or less is passed as 0, and the box height is always measuringBoxHeight.
        const forms::Size size = forms::textMeasurer()->MeasureTextInBox(
            text, forms::Font::dialogFont(), boxWidth > 0 ? boxWidth : 0, measuringBoxHeight);
        outWidth = size.Width;
        outHeight = size.Height;
        return true;
    } catch (const forms::Exception& failure) {
        MV_DEBUG(L"calculateLayoutObjectSize: Could not create Bitmap: " + failure.Message());
        return false;
    }
}

bool DWResourceImageSize(const ucstring& name, int32_t& outWidth, int32_t& outHeight) {
    std::shared_ptr<const forms::Bitmap> image;
    try {
        image = forms::resourceImage(name);
    } catch (const forms::Exception& failure) {
        MV_DEBUG(L"measureLayoutObjects: An exception was thrown trying to load the image resource: " +
                 failure.Message());
        return false;
    }
    // A null image with no exception also fails, and the outputs are left untouched.
    if (!image) return false;
    outWidth = image->Width();
    outHeight = image->Height();
    return true;
}
