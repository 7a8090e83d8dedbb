// What the window's build, event and control-access code share.
#pragma once

#include <cstdint>

#include "dialogs/DW_LayoutObject.h"
#include "dialogs/DW_WinEvents.h"

// Holds the sink's events off while code changes a control; puts the previous state back.
class DWEventsHeld {
public:
    explicit DWEventsHeld(DWWinEvents* sink) : sink_(sink), previous_(sink != nullptr && sink->disableEvents) {
        if (sink_ != nullptr) sink_->disableEvents = true;
    }
    DWEventsHeld(const DWEventsHeld&) = delete;
    DWEventsHeld& operator=(const DWEventsHeld&) = delete;
    ~DWEventsHeld() {
        if (sink_ != nullptr) sink_->disableEvents = previous_;
    }

private:
    DWWinEvents* sink_;
    bool previous_;
};

// The index of the combo box's first entry equal to text ignoring the case of ASCII letters, or -1.
int32_t DWComboBoxEntryMatching(const DWLayoutObject& comboBox, const ucstring& text);
