/*
 * Implements the reset, typed setup, value clamping and entry list of a layout object. clear
 * returns every field to its default, setAs calls clear before storing kind and id, and each setAs
 * helper goes through setAs before adding its kind's features or text, so calling one discards
 * everything set earlier. Entry accessors check the index with indexInRange and ignore a bad
 * index, or return an empty string for it.
 */
#include "dialogs/DW_LayoutObject.h"

void DWLayoutObject::clear() {
    type_ = DWLOType::Unset;
    objectID_ = -1;
    userName_.clear();
    userData_.clear();
    text_.clear();
    value_ = -1;
    minValue_ = 0;
    maxValue_ = 100;
    // With value_ at -1 and the range 0 to 100, these two checks leave value_ at 0 after every
    // clear.
    if (value_ < minValue_) value_ = minValue_;
    if (value_ > maxValue_) value_ = maxValue_;
    features_ = 0;
    items_.clear();
    enabled_ = true;
    visible_ = true;
    top_ = left_ = width_ = height_ = 0;
    minWidth_ = minHeight_ = maxWidth_ = maxHeight_ = 0;
    expandableRight_ = expandableDown_ = false;
    moveableRight_ = moveableDown_ = false;
    associateID_ = -1;
    contextualMenu_.clear();
    hint_.clear();
    skipExpand_ = false;
    rTop_ = rLeft_ = rWidth_ = rHeight_ = 0;
    collapsed_ = false;
    aWidth_ = aHeight_ = 0;
}

void DWLayoutObject::setAs(DWLOType type, int32_t id) {
    clear();
    type_ = type;
    objectID_ = id;
}

void DWLayoutObject::setAsHBox(int32_t id) { setAs(DWLOType::HBox, id); }
void DWLayoutObject::setAsVBox(int32_t id) { setAs(DWLOType::VBox, id); }
void DWLayoutObject::setAsSpace(int32_t id) { setAs(DWLOType::Space, id); }
void DWLayoutObject::setAsTabControl(int32_t id) { setAs(DWLOType::TabControl, id); }
void DWLayoutObject::setAsSeparator(int32_t id) { setAs(DWLOType::Separator, id); }
void DWLayoutObject::setAsPicture(int32_t id) { setAs(DWLOType::Picture, id); }

void DWLayoutObject::setAsFill(int32_t id, bool isVertical) {
    setAs(DWLOType::Fill, id);
    if (isVertical) addFeature(FillVertical);
}

void DWLayoutObject::setAsTab(int32_t id, const ucstring& title, bool hasVerticalLayout) {
    // A tab page is an ordinary H or V box marked with BoxTabPage, its title kept as the box's
    // text.
    setAs(hasVerticalLayout ? DWLOType::VBox : DWLOType::HBox, id);
    addFeature(BoxTabPage);
    text_ = title;
}

void DWLayoutObject::setAsButton(int32_t id, const ucstring& label) {
    setAs(DWLOType::Button, id);
    text_ = label;
}

void DWLayoutObject::setAsCheckBox(int32_t id, const ucstring& label) {
    setAs(DWLOType::CheckBox, id);
    text_ = label;
}

void DWLayoutObject::setAsRadioGroup(int32_t id, const ucstring& label) {
    setAs(DWLOType::RadioGroup, id);
    text_ = label;
}

void DWLayoutObject::setAsLabel(int32_t id, const ucstring& label) {
    setAs(DWLOType::Label, id);
    ucstringlist lines;
    stringlistSplitStringByLines(lines, label, StringLineEndingTypeNone, StringListTrimLineTypeBoth);
    text_ = stringlistJoinWithLineEnding(lines, StringLineEndingTypeCRLF);
}

void DWLayoutObject::setAsEdit(int32_t id) {
    setAs(DWLOType::Edit, id);
    addFeature(EditSelectAllOnEnter);
}

void DWLayoutObject::setAsMultiLineEdit(int32_t id) {
    setAs(DWLOType::Edit, id);
    addFeature(EditMultiLine | EditAcceptsTab);
}

void DWLayoutObject::setAsComboBox(int32_t id) {
    setAs(DWLOType::ComboBox, id);
    addFeature(ComboBoxSorted);
}

void DWLayoutObject::setAsListBox(int32_t id) {
    setAs(DWLOType::ListBox, id);
    addFeature(ListBoxMultiSelect | ListBoxSorted);
}

void DWLayoutObject::setValue(int32_t v) {
    // count is read before the switch. With no entries, a radio kind turns any positive v into -1,
    // while 0 or less becomes 0.
    const int32_t count = itemCount();
    switch (type_) {
        case DWLOType::RadioController:
        case DWLOType::RadioGroup:
            if (v <= 0) v = 0;
            else if (v >= count) v = count - 1;
            break;
        case DWLOType::CheckBox:
            // Any positive value becomes 1 and anything else 0.
            v = v > 0 ? 1 : 0;
            break;
        case DWLOType::ComboBox:
        case DWLOType::ListBox:
            // Values below -1 become -1 and values past the end become the last index, e.g. 7 with
            // 3 entries gives 2; with no entries any value of 0 or more becomes -1.
            if (v <= -1) v = -1;
            else if (v >= count) v = count - 1;
            break;
        case DWLOType::ProgressBar:
            // The progress range is fixed at -1 to 100; minValue_ and maxValue_ are not consulted.
            if (v <= -1) v = -1;
            else if (v > 100) v = 100;
            break;
        default:
            // Other kinds store v unchanged.
            break;
    }
    value_ = v;
}

void DWLayoutObject::setCollapsed(bool collapse) {
    collapsed_ = collapse;
    // visible_ follows the flag only at this moment; a later setVisible can change it without
    // touching collapsed_.
    visible_ = !collapse;
}

int32_t DWLayoutObject::addItem(const ucstring& text) {
    items_.push_back(text);
    // The new entry's index, i.e. the count before the push.
    return itemCount() - 1;
}

ucstring DWLayoutObject::itemAtIndex(int32_t index) const {
    return indexInRange(index) ? items_[std::size_t(index)] : ucstring();
}

void DWLayoutObject::setItemAtIndex(int32_t index, const ucstring& text) {
    if (indexInRange(index)) items_[std::size_t(index)] = text;
}

void DWLayoutObject::removeItemAtIndex(int32_t index) {
    // Erasing shifts every later entry's index down by one.
    if (indexInRange(index)) items_.erase(items_.begin() + index);
}

void DWLayoutObject::setItemsWithString(const ucstring& text) {
    // Existing entries are replaced, not merged, with the lines split from text.
    items_.clear();
    stringlistSplitStringByLines(items_, text);
}

// Appends after the current entries without clearing them.
void DWLayoutObject::appendItems(const ucstringlist& list) { items_.insert(items_.end(), list.begin(), list.end()); }
