// Renderers: the strip asks its renderer to draw the check of every checked entry when it paints.
// The professional renderer draws the platform's check mark; a derived renderer may draw its own.
#pragma once

#include "forms/Drawing.h"
#include "forms/FormsTypes.h"

namespace forms {

class ToolStripItem;

class MVDESKTOP_API ToolStripItemImageRenderEventArgs {
public:
    ToolStripItemImageRenderEventArgs(forms::Graphics& graphics, ToolStripItem& item, const Bitmap& image,
                                      const forms::Rectangle& imageRectangle)
        : graphics_(graphics), item_(item), image_(image), imageRectangle_(imageRectangle) {}

    forms::Graphics& Graphics() const { return graphics_; }
    ToolStripItem* Item() const { return &item_; }
    const Bitmap& Image() const { return image_; }
    const forms::Rectangle& ImageRectangle() const { return imageRectangle_; }

private:
    forms::Graphics& graphics_;
    ToolStripItem& item_;
    const Bitmap& image_;
    forms::Rectangle imageRectangle_;
};

class MVDESKTOP_API ToolStripRenderer {
public:
    virtual ~ToolStripRenderer() = default;
    void DrawItemCheck(ToolStripItemImageRenderEventArgs& e) { OnRenderItemCheck(e); }

protected:
    virtual void OnRenderItemCheck(ToolStripItemImageRenderEventArgs& e);
};

class MVDESKTOP_API ToolStripProfessionalRenderer : public ToolStripRenderer {
protected:
    void OnRenderItemCheck(ToolStripItemImageRenderEventArgs& e) override;
};

}  // namespace forms
