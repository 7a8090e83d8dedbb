// The resource set stands in for the images compiled into the plug-in's file: "Plugin_Logo", the
// product's name drawn on a 96 by 96 picture.
#include "dialogs/Plugin_Resources.h"

#include <memory>

#include "forms/Drawing.h"
#include "forms/ResourceSet.h"

void installPluginResources() {
    if (forms::resourceImage(L"Plugin_Logo")) return;
    auto logo = std::make_shared<forms::Bitmap>(96, 96);
    std::unique_ptr<forms::Graphics> graphics = forms::Graphics::FromImage(*logo);
    graphics->DrawString(L"Mir Vel", forms::Font(L"Segoe UI", 16.0f, forms::FontStyle::Bold), forms::Brushes::Black(),
                         forms::RectangleF{8.0f, 32.0f, 80.0f, 32.0f});
    forms::setResourceImage(L"Plugin_Logo", logo);
}
