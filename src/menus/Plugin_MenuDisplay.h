// Values of a shown menu: alignment, the font-size range, the colour conversion, and the texts and
// waits that the display and the menu functions share.
#pragma once

#include <cstdint>

#include "forms/Drawing.h"
#include "menus/Plugin_MenuRGB.h"
#include "text/StringFunctions.h"

enum PluginMenuAlign : std::int16_t {
    PluginMenuAlignLeft = 0,
    PluginMenuAlignRight = 1,
    PluginMenuAlignCenter = 2,
};

inline constexpr std::int32_t kMenuLockWaitMsec = 10000;
inline constexpr float kMenuFontSizeMinimum = 6.0f;
inline constexpr float kMenuFontSizeMaximum = 24.0f;
inline constexpr int kMenuMinimumHeight = 10;
inline constexpr std::int32_t kMenuErrorDialogWidth = 400;
inline constexpr std::int32_t kMenuScriptPriority = 3;
inline constexpr std::uint8_t kMenuScriptControl = 3;

// Red, green and blue each times 255, rounded with intRound; opaque. Throws the platform's
// exception for a component outside 0 to 255.
forms::Color pluginMenuRGBToColor(const PluginMenuRGB& rgb);

// Shows an error of a show in a message dialog of type OK, 400 wide; inside a
// MenuErrorDialogsDeferred scope, when the outermost scope lets the errors go.
void showMenuErrorDialog(const ucstring& error);

// Holds the thread's menu error dialogs back while code holds the plug-in configuration lock.
// Declare it before the lock's hold, so that the lock is released first.
class MenuErrorDialogsDeferred {
public:
    MenuErrorDialogsDeferred();
    MenuErrorDialogsDeferred(const MenuErrorDialogsDeferred&) = delete;
    MenuErrorDialogsDeferred& operator=(const MenuErrorDialogsDeferred&) = delete;
    ~MenuErrorDialogsDeferred() { release(); }
    // Shows the errors held back (once), unless an outer scope still holds them.
    void release();

private:
    bool released_ = false;
};
