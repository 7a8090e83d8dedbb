// What the window's build, event and control-access code share.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "dialogs/DW_Layout.h"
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

namespace forms {
class Control;
}

// Every control below root by tag, the first in the order getLayoutObjectByID searches; for walks
// over all controls or objects, which would otherwise search once per control.
std::unordered_map<int32_t, forms::Control*> DWControlsByTag(forms::Control& root);
// Every layout object by id, the first in pre-order as findLayoutObjectWithID answers.
std::unordered_map<int32_t, DWLayoutObject*> DWLayoutObjectsByID(DWLayout& layout);
