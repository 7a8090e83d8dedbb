// One node of a dialog's layout: a box that arranges its children, or a control. Holds what the
// dialog sets (kind, id, texts, value, features, entries, limits) and what the layout engine
// computes (bounds, expand and move flags, resized and adjusted sizes).
#pragma once

#include <cstdint>

#include "dialogs/DW_LayoutTypes.h"
#include "text/StringList.h"

// A copyable value type whose field accessors are all virtual, so a derived class can override any
// single one. The default constructor calls clear, so a fresh object holds the same values as a
// reset one.
class DWLayoutObject {
public:
    DWLayoutObject() { clear(); }
    DWLayoutObject(const DWLayoutObject&) = default;
    DWLayoutObject& operator=(const DWLayoutObject&) = default;
    virtual ~DWLayoutObject() = default;

    virtual void setType(DWLOType newType) { type_ = newType; }
    virtual DWLOType type() const { return type_; }
    virtual void setObjectID(int32_t newObjectID) { objectID_ = newObjectID; }
    virtual int32_t objectID() const { return objectID_; }
    virtual ucstring& mutableUserName() { return userName_; }
    virtual const ucstring& userName() const { return userName_; }
    virtual ucstring& mutableUserData() { return userData_; }
    virtual const ucstring& userData() const { return userData_; }
    virtual ucstring& mutableText() { return text_; }
    virtual const ucstring& text() const { return text_; }
    // The underscored setters store the raw value; setValue below clamps it to the kind's range
    // instead.
    virtual void _setValue(int32_t newValue) { value_ = newValue; }
    virtual int32_t value() const { return value_; }
    // minValue_ and maxValue_ are stored as given; setValue does not read them.
    virtual void _setMinValue(int32_t newMinValue) { minValue_ = newMinValue; }
    virtual int32_t minValue() const { return minValue_; }
    virtual void _setMaxValue(int32_t newMaxValue) { maxValue_ = newMaxValue; }
    virtual int32_t maxValue() const { return maxValue_; }
    // Replaces the whole bit set, where addFeature only adds bits.
    virtual void _setFeatures(DWLOFeature newFeatures) { features_ = newFeatures; }
    virtual DWLOFeature features() const { return features_; }
    virtual ucstringlist& mutableItems() { return items_; }
    virtual const ucstringlist& items() const { return items_; }
    virtual void setEnabled(bool newEnabled) { enabled_ = newEnabled; }
    virtual bool enabled() const { return enabled_; }
    virtual void setVisible(bool newVisible) { visible_ = newVisible; }
    virtual bool visible() const { return visible_; }
    // Bounds read and written by the layout passes through mainSize and setMainSize, kept apart
    // from the rTop, rLeft, rWidth and rHeight set.
    virtual void setTop(int32_t newTop) { top_ = newTop; }
    virtual int32_t top() const { return top_; }
    virtual void setLeft(int32_t newLeft) { left_ = newLeft; }
    virtual int32_t left() const { return left_; }
    virtual void setWidth(int32_t newWidth) { width_ = newWidth; }
    virtual int32_t width() const { return width_; }
    virtual void setHeight(int32_t newHeight) { height_ = newHeight; }
    virtual int32_t height() const { return height_; }
    // clear sets all four limits to 0, and clampToLimits in the geometry helpers ignores any limit
    // of 0 or below.
    virtual void setMinWidth(int32_t newMinWidth) { minWidth_ = newMinWidth; }
    virtual int32_t minWidth() const { return minWidth_; }
    virtual void setMinHeight(int32_t newMinHeight) { minHeight_ = newMinHeight; }
    virtual int32_t minHeight() const { return minHeight_; }
    virtual void setMaxWidth(int32_t newMaxWidth) { maxWidth_ = newMaxWidth; }
    virtual int32_t maxWidth() const { return maxWidth_; }
    virtual void setMaxHeight(int32_t newMaxHeight) { maxHeight_ = newMaxHeight; }
    virtual int32_t maxHeight() const { return maxHeight_; }
    // Read through expandsAlong to decide which children may take free space along an axis.
    virtual void setExpandableRight(bool newExpandableRight) { expandableRight_ = newExpandableRight; }
    virtual bool expandableRight() const { return expandableRight_; }
    virtual void setExpandableDown(bool newExpandableDown) { expandableDown_ = newExpandableDown; }
    virtual bool expandableDown() const { return expandableDown_; }
    virtual void setMoveableRight(bool newMoveableRight) { moveableRight_ = newMoveableRight; }
    virtual bool moveableRight() const { return moveableRight_; }
    virtual void setMoveableDown(bool newMoveableDown) { moveableDown_ = newMoveableDown; }
    virtual bool moveableDown() const { return moveableDown_; }
    virtual void setAssociateID(int32_t newAssociateID) { associateID_ = newAssociateID; }
    virtual int32_t associateID() const { return associateID_; }
    virtual ucstringlist& mutableContextualMenu() { return contextualMenu_; }
    virtual const ucstringlist& contextualMenu() const { return contextualMenu_; }
    virtual ucstring& mutableHint() { return hint_; }
    virtual const ucstring& hint() const { return hint_; }
    // Set by excludeLargeChildren on expandable children already at least an even share of the
    // extra space, which then drops them from the count; only clear or this setter resets it.
    virtual void setSkipExpand(bool newSkipExpand) { skipExpand_ = newSkipExpand; }
    virtual bool skipExpand() const { return skipExpand_; }
    virtual void setRTop(int32_t newRTop) { rTop_ = newRTop; }
    virtual int32_t rTop() const { return rTop_; }
    virtual void setRLeft(int32_t newRLeft) { rLeft_ = newRLeft; }
    virtual int32_t rLeft() const { return rLeft_; }
    virtual void setRWidth(int32_t newRWidth) { rWidth_ = newRWidth; }
    virtual int32_t rWidth() const { return rWidth_; }
    virtual void setRHeight(int32_t newRHeight) { rHeight_ = newRHeight; }
    virtual int32_t rHeight() const { return rHeight_; }
    // Sets only the flag and leaves visible_ as it was, unlike setCollapsed.
    virtual void _setCollapsed(bool newCollapsed) { collapsed_ = newCollapsed; }
    virtual bool collapsed() const { return collapsed_; }
    virtual void setAWidth(int32_t newAWidth) { aWidth_ = newAWidth; }
    virtual int32_t aWidth() const { return aWidth_; }
    virtual void setAHeight(int32_t newAHeight) { aHeight_ = newAHeight; }
    virtual int32_t aHeight() const { return aHeight_; }

    // Resets every field, entries, features and computed sizes included.
    void clear();

    void setAsHBox(int32_t id);
    void setAsVBox(int32_t id);
    void setAsSpace(int32_t id);
    void setAsTabControl(int32_t id);
    void setAsSeparator(int32_t id);
    void setAsPicture(int32_t id);
    void setAsFill(int32_t id, bool isVertical);
    void setAsTab(int32_t id, const ucstring& title, bool hasVerticalLayout);
    void setAsButton(int32_t id, const ucstring& label);
    void setAsCheckBox(int32_t id, const ucstring& label);
    void setAsRadioGroup(int32_t id, const ucstring& label);
    // The label's lines are trimmed and joined with CR LF.
    void setAsLabel(int32_t id, const ucstring& label);
    void setAsEdit(int32_t id);
    void setAsMultiLineEdit(int32_t id);
    void setAsComboBox(int32_t id);
    void setAsListBox(int32_t id);

    // True when any of the given bits is set, not only when all are: hasFeature(EditMultiLine |
    // EditAcceptsTab) holds with just one of them.
    bool hasFeature(DWLOFeature bits) const { return (features_ & bits) > 0; }
    // The bits are ORed into the existing ones, so earlier features stay.
    void addFeature(DWLOFeature bits) { features_ = DWLOFeature(features_ | bits); }
    void clearFeatures() { features_ = 0; }

    // Stores v held within the range of the kind (entries, check state, progress).
    void setValue(int32_t v);
    // A collapsed object is also invisible.
    void setCollapsed(bool collapse);

    int32_t addItem(const ucstring& text);
    int32_t itemCount() const { return int32_t(items_.size()); }
    // An index outside 0 to itemCount()-1 gives an empty string.
    ucstring itemAtIndex(int32_t index) const;
    void setItemAtIndex(int32_t index, const ucstring& text);
    void removeItemAtIndex(int32_t index);
    void setItemsWithString(const ucstring& text);
    void appendItems(const ucstringlist& list);
    void clearItems() { items_.clear(); }
    bool hasContextualMenu() const { return !stringlistIsBlank(contextualMenu_); }

private:
    // Resets every field through clear before storing the kind and id.
    void setAs(DWLOType type, int32_t id);
    // The single check behind all indexed entry access.
    bool indexInRange(int32_t index) const { return index >= 0 && index < itemCount(); }

    DWLOType type_;
    int32_t objectID_;
    ucstring userName_;
    ucstring userData_;
    ucstring text_;
    // Its range depends on the kind and is enforced only by setValue.
    int32_t value_;
    int32_t minValue_;
    int32_t maxValue_;
    // A bit set tested with hasFeature and extended with addFeature.
    DWLOFeature features_;
    ucstringlist items_;
    bool enabled_;
    bool visible_;
    int32_t top_, left_, width_, height_;
    int32_t minWidth_, minHeight_, maxWidth_, maxHeight_;
    bool expandableRight_, expandableDown_;
    bool moveableRight_, moveableDown_;
    int32_t associateID_;
    ucstringlist contextualMenu_;
    ucstring hint_;
    // Marks a child left out of sharing extra space during expansion.
    bool skipExpand_;
    int32_t rTop_, rLeft_, rWidth_, rHeight_;
    // Set together with visible_ by setCollapsed, but alone by _setCollapsed.
    bool collapsed_;
    int32_t aWidth_, aHeight_;
};
