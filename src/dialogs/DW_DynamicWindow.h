// A dialog window built from a laid-out DWLayout: one platform control per layout object, shown
// modally on the calling thread, closed and freed. The dialog that owns the window supplies a
// DWEvents handler; control events reach it through the window, which keeps the layout objects in
// step with the controls. After a modal showing, saveValues has copied every control's state into
// its layout object, and the dialog reads its results from the layout alone.
//
// Life: made, given type 1 and a handler, built once from a layout, shown once, deleted. The layout
// must outlive the window, which only points to it.
//
// Control identity: every control carries its object id as its tag, except the radio buttons of a
// RadioGroup, whose tag is the group's id + (entry index + 1) * kRadioTagStep.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "dialogs/DW_Events.h"
#include "dialogs/DW_Layout.h"

inline constexpr int32_t kRadioTagStep = 10000;
#include "dialogs/DW_LayoutWindow.h"
#include "text/StringList.h"

class DWWinEvents;
class PluginMenus;

namespace forms {
class Control;
class Form;
class ToolTip;
}  // namespace forms

enum DWWindowType : int32_t { DWPlainWindow = 0, DWModalDialog = 1, DWFloatingWindow = 2 };

// Window feature bit 1: removes the close box of plain and floating windows.
inline constexpr int16_t DWWindowNoCloseBox = 1;

// The engine's window side (DWLayoutWindow) is the window itself.
class DynamicWindow : public DWLayoutWindow {
public:
    DynamicWindow() = default;
    DynamicWindow(const DynamicWindow&) = delete;
    DynamicWindow& operator=(const DynamicWindow&) = delete;
    // Frees the platform objects (destroyWindow).
    ~DynamicWindow() override;

    virtual void setBuildingWindow(bool newValue) { buildingWindow_ = newValue; }
    virtual bool buildingWindow() const { return buildingWindow_; }
    virtual void setClosingWindow(bool newValue) { closingWindow_ = newValue; }
    virtual bool closingWindow() const { return closingWindow_; }
    virtual void _setLayout(DWLayout* newLayout) { layout_ = newLayout; }
    virtual DWLayout* layout() const { return layout_; }
    virtual void setIsOpen(bool newValue) { isOpen_ = newValue; }
    virtual bool isOpen() const { return isOpen_; }
    virtual void setEventsHandler(DWEvents* newHandler) { eventsHandler_ = newHandler; }
    virtual DWEvents* eventsHandler() const { return eventsHandler_; }
    virtual void setType(int32_t newType) { type_ = newType; }
    virtual int32_t type() const { return type_; }
    virtual void setFeatures(int16_t newFeatures) { features_ = newFeatures; }
    virtual int16_t features() const { return features_; }
    virtual void setSuppressKeyEvents(bool newValue) { suppressKeyEvents_ = newValue; }
    virtual bool suppressKeyEvents() const { return suppressKeyEvents_; }
    virtual void setHandlingEvent(bool newValue) { handlingEvent_ = newValue; }
    virtual bool handlingEvent() const { return handlingEvent_; }
    virtual void setCameraBoxLeft(int32_t v) { cameraBoxLeft_ = v; }
    virtual int32_t cameraBoxLeft() const { return cameraBoxLeft_; }
    virtual void setCameraBoxTop(int32_t v) { cameraBoxTop_ = v; }
    virtual int32_t cameraBoxTop() const { return cameraBoxTop_; }
    virtual void setCameraBoxWidth(int32_t v) { cameraBoxWidth_ = v; }
    virtual int32_t cameraBoxWidth() const { return cameraBoxWidth_; }
    virtual void setCameraBoxHeight(int32_t v) { cameraBoxHeight_ = v; }
    virtual int32_t cameraBoxHeight() const { return cameraBoxHeight_; }
    virtual void setPluginMenus(PluginMenus* newValue) { pluginMenus_ = newValue; }
    virtual PluginMenus* pluginMenus() const { return pluginMenus_; }
    virtual void setWindow(forms::Form* newWindow) { window_ = newWindow; }
    virtual forms::Form* window() const { return window_; }
    virtual void setWinEventsHandler(DWWinEvents* newHandler) { winEventsHandler_ = newHandler; }
    virtual DWWinEvents* winEventsHandler() const { return winEventsHandler_; }
    virtual void setToolTips(forms::ToolTip* newToolTips) { toolTips_ = newToolTips; }
    virtual forms::ToolTip* toolTips() const { return toolTips_; }
    virtual void setDragFullWindowState(bool newValue) { dragFullWindowState_ = newValue; }
    virtual bool dragFullWindowState() const { return dragFullWindowState_; }
    virtual void setDisableRadioButtonClick(bool newValue) { disableRadioButtonClick_ = newValue; }
    virtual bool disableRadioButtonClick() const { return disableRadioButtonClick_; }
    virtual void setCameraViewDataSize(uint32_t v) { cameraViewDataSize_ = v; }
    virtual uint32_t cameraViewDataSize() const { return cameraViewDataSize_; }
    virtual void setCameraViewDataWidth(int32_t v) { cameraViewDataWidth_ = v; }
    virtual int32_t cameraViewDataWidth() const { return cameraViewDataWidth_; }
    virtual void setCameraViewDataHeight(int32_t v) { cameraViewDataHeight_ = v; }
    virtual int32_t cameraViewDataHeight() const { return cameraViewDataHeight_; }
    virtual void setCameraViewData(std::vector<uint8_t> data) { cameraViewData_ = std::move(data); }
    virtual const std::vector<uint8_t>& cameraViewData() const { return cameraViewData_; }

    // Lays the layout out and makes the window and its controls; every caller passes 0 for the
    // position and size. False (with a debug line) when a window exists, newLayout is null, or the
    // window or its event sink cannot be made.
    bool buildWindow(DWLayout* newLayout, int32_t windowLeft = 0, int32_t windowTop = 0, int32_t windowWidth = 0,
                     int32_t windowHeight = 0);
    // The control of one layout object and, for containers, of its children, inside parent.
    void createControls(DWLayoutIterator layoutObject, forms::Control* parent);
    // Anchors every control in the container (and theirs) by its layout object's expand and move flags.
    void setAnchors(forms::Control* container);

    // Shows a built window that is not open; a modal dialog returns when it has closed, with the
    // controls' values saved into the layout.
    void dwShow();
    // Closes an open window from code, without asking the handler.
    void dwClose();
    void destroyWindow();

    // Places the window on its screen; -1 centres it on that axis in the working area.
    void positionWindow(int32_t newLeft, int32_t newTop);
    void setWindowSize(int32_t newWidth, int32_t newHeight, bool relative) override;
    void resizePrepare() override;
    void resizeComplete() override;
    void positionLayoutObject(DWLayoutObject& layoutObject) override;
    // The control's place (in screen coordinates when convertToGlobal, else in the window's client
    // area) and size; the size is 0 by 0 when the control is not found. True when found.
    bool getLayoutObjectBounds(int32_t objectID, int32_t& outLeft, int32_t& outTop, int32_t& outWidth,
                               int32_t& outHeight, bool convertToGlobal);
    // Walks the container's controls in order, looking inside each before going on; null when none.
    forms::Control* getLayoutObjectByID(forms::Control* container, int32_t objectID) const;
    bool hasFeature(int16_t bits) const { return (features_ & bits) > 0; }

    // Events, from the sink.
    void windowShow();
    bool windowCloseBoxClick();
    void windowResized(int32_t clientWidth, int32_t clientHeight);
    void buttonClick(int32_t buttonID);
    void hyperlinkClick(int32_t labelID);
    void editEnter(int32_t editID);
    void editKeyPress(int32_t editID, char16_t key, int16_t modifiers, bool* allowKeyPress);
    void editExit(int32_t editID, const ucstring& text);
    void checkBoxClick(int32_t checkBoxID, bool checked);
    void radioGroupClick(int32_t radioGroupID, int32_t value);
    void radioButtonClick(int32_t radioButtonID);
    void setRadioButtons(DWLayoutIterator radioController);
    void comboBoxChange(int32_t comboBoxID, const ucstring& text);
    void comboBoxChange(int32_t comboBoxID, int32_t selection);
    void comboBoxExit(int32_t comboBoxID);
    void listBoxChange(int32_t listBoxID, int32_t selection, bool anySelected);
    void listBoxDoubleClick(int32_t listBoxID, int32_t selection, bool anySelected);

    // Control access by object id: the layout object and its control change together, with the
    // sink's events held off meanwhile. A missing object, another kind or no window does nothing and
    // answers the neutral value (-1, 0 or an empty text).
    void copyEditText(int32_t editID, ucstring& outText);
    void updateEditText(int32_t editID, const ucstring& newText);
    void clearComboBox(int32_t comboBoxID);
    void addComboBoxItems(int32_t comboBoxID, const ucstringlist& newItems);
    int32_t addListBoxItem(int32_t listBoxID, const ucstring& newItem);
    int32_t getListBoxItemCount(int32_t listBoxID, bool onlySelectedItems);
    int32_t getListBoxSelection(int32_t listBoxID, int32_t lastItem);
    void copyListBoxItemText(int32_t listBoxID, int32_t index, ucstring& outItem);
    void copyListBoxSelectedItemText(int32_t listBoxID, ucstring& outItem);
    void updateListBoxItemText(int32_t listBoxID, int32_t index, const ucstring& newText);
    void updateListBoxSelectedItemText(int32_t listBoxID, const ucstring& newText);
    void removeListBoxSelectedItem(int32_t listBoxID, bool allSelectedItems);
    void updateLayoutObjectValue(int32_t objectID, int32_t newValue);
    void enableLayoutObject(int32_t objectID);
    void disableLayoutObject(int32_t objectID);
    void updateFocus(int32_t objectID);
    // The one operation that may be called from another thread: it then posts the change to the
    // window's thread.
    void updateLabelText(int32_t labelID, const ucstring& newText);
    void updateLabelText_Synced(int32_t labelID);
    void updateButtonLabel(int32_t buttonID, const ucstring& newLabel);
    int32_t getLayoutObjectValue(int32_t objectID);

    // Copies every control's state into its layout object.
    void saveValues();
    void _saveValues(DWLayoutIterator layoutObject);

private:
    bool findObject(int32_t objectID, DWLayoutIterator& outObject) const;
    void saveObjectValues(DWLayoutIterator layoutObject, const std::unordered_map<int32_t, forms::Control*>& controls);
    void anchorControls(forms::Control* container, const std::unordered_map<int32_t, DWLayoutObject*>& objects);
    bool setEnabled(int32_t objectID, bool enabled);
    void applyWindowSizeLimits();

    bool buildingWindow_ = false;
    bool closingWindow_ = false;
    DWLayout* layout_ = nullptr;
    bool isOpen_ = false;
    DWEvents* eventsHandler_ = nullptr;
    int32_t type_ = 0;
    int16_t features_ = 0;
    bool suppressKeyEvents_ = false;
    bool handlingEvent_ = false;
    int32_t cameraBoxLeft_ = 0, cameraBoxTop_ = 0, cameraBoxWidth_ = 0, cameraBoxHeight_ = 0;
    PluginMenus* pluginMenus_ = nullptr;
    forms::Form* window_ = nullptr;
    DWWinEvents* winEventsHandler_ = nullptr;
    forms::ToolTip* toolTips_ = nullptr;
    bool dragFullWindowState_ = false;
    bool disableRadioButtonClick_ = false;
    uint32_t cameraViewDataSize_ = 0;
    int32_t cameraViewDataWidth_ = 0, cameraViewDataHeight_ = 0;
    std::vector<uint8_t> cameraViewData_;
};
