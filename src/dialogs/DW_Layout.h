// The description of one dialog window: its properties and a tree of layout objects, the builder
// that makes the tree, and the layout engine that turns it into pixel bounds.
#pragma once

#include <cstdint>

#include "dialogs/DW_LayoutObject.h"
#include "dialogs/DW_LayoutWindow.h"
#include "dialogs/STLTree.h"

// The tree is walked in pre-order by both the iterator type and the id lookup.
typedef tree<DWLayoutObject> DWLayoutTree;
typedef DWLayoutTree::pre_order_iterator DWLayoutIterator;

// The first object with that id in pre-order, or the tree's end; found (when given) tells which.
DWLayoutIterator DWFindLayoutObjectWithID(const DWLayoutTree& layout, int32_t objectID, bool* found = nullptr);

// Owns the object tree together with the window's title, size and resize flags. Copying is
// deleted, so iterators into layout_ belong to exactly one DWLayout.
class DWLayout {
public:
    DWLayout() = default;
    DWLayout(const DWLayout&) = delete;
    DWLayout& operator=(const DWLayout&) = delete;
    virtual ~DWLayout() = default;

    virtual DWLayoutTree& mutableLayout() { return layout_; }
    virtual const DWLayoutTree& layout() const { return layout_; }
    virtual ucstring& mutableTitle() { return title_; }
    virtual const ucstring& title() const { return title_; }
    virtual void setWidth(int32_t newWidth) { width_ = newWidth; }
    virtual int32_t width() const { return width_; }
    virtual void setHeight(int32_t newHeight) { height_ = newHeight; }
    virtual int32_t height() const { return height_; }
    virtual void setShowBoxLines(bool newValue) { showBoxLines_ = newValue; }
    virtual bool showBoxLines() const { return showBoxLines_; }
    virtual void setResizableRight(bool newValue) { resizableRight_ = newValue; }
    virtual bool resizableRight() const { return resizableRight_; }
    virtual void setResizableDown(bool newValue) { resizableDown_ = newValue; }
    virtual bool resizableDown() const { return resizableDown_; }
    virtual void setLiveResize(bool newValue) { liveResize_ = newValue; }
    virtual bool liveResize() const { return liveResize_; }
    virtual void setHideTitlebarButtons(bool newValue) { hideTitlebarButtons_ = newValue; }
    virtual bool hideTitlebarButtons() const { return hideTitlebarButtons_; }

    // Builder: an empty tree with one top-level box, then objects appended as last children.
    DWLayoutIterator setupLayout(int32_t mainBoxID, bool vertical);
    DWLayoutIterator addHBox(DWLayoutIterator parent, int32_t objectID);
    DWLayoutIterator addVBox(DWLayoutIterator parent, int32_t objectID);
    DWLayoutIterator addSpace(DWLayoutIterator parent, int32_t objectID);
    // Vertical exactly when the parent is a VBox.
    DWLayoutIterator addFill(DWLayoutIterator parent, int32_t objectID);
    DWLayoutIterator addTabControl(DWLayoutIterator parent, int32_t objectID);
    DWLayoutIterator addTab(DWLayoutIterator parent, int32_t objectID, const ucstring& title, bool vertical);
    DWLayoutIterator addButton(DWLayoutIterator parent, int32_t objectID, const ucstring& label);
    DWLayoutIterator addLabel(DWLayoutIterator parent, int32_t objectID, const ucstring& label);
    DWLayoutIterator addEdit(DWLayoutIterator parent, int32_t objectID);
    DWLayoutIterator addMultiLineEdit(DWLayoutIterator parent, int32_t objectID);
    DWLayoutIterator addCheckBox(DWLayoutIterator parent, int32_t objectID, const ucstring& label);
    DWLayoutIterator addRadioGroup(DWLayoutIterator parent, int32_t objectID, const ucstring& label);
    DWLayoutIterator addComboBox(DWLayoutIterator parent, int32_t objectID);
    DWLayoutIterator addListBox(DWLayoutIterator parent, int32_t objectID);
    DWLayoutIterator addSeparator(DWLayoutIterator parent, int32_t objectID);
    DWLayoutIterator addPicture(DWLayoutIterator parent, int32_t objectID);

    DWLayoutIterator findLayoutObjectWithID(int32_t objectID, bool* found = nullptr) const;
    // True when the window may grow in either direction.
    bool isResizable() const { return resizableRight_ || resizableDown_; }

    // Engine.
    void layoutWindow();
    // layoutWindow calls measureLayoutObjects, calculateLayout, expandLayoutObjects and
    // moveLayoutObject in that order on the root, then calculateAdjustedBounds.
    void measureLayoutObjects(DWLayoutIterator layoutObject);
    // calculateDimensions false keeps the sizes already computed and only places children; expand
    // false stops after sizing, without sharing space or placing.
    void calculateLayout(DWLayoutIterator layoutObject, bool calculateDimensions, bool expand);
    // Grows expandable children of a box toward totalWidth by totalHeight. moveChildren also
    // pushes later siblings along by each child's growth.
    void expandLayoutObjects(DWLayoutIterator layoutObject, int32_t totalWidth, int32_t totalHeight,
                             bool moveChildren);
    // Shifts the object by the given amounts; a plain box also shifts everything inside it.
    void moveLayoutObject(DWLayoutIterator layoutObject, int32_t horizontal, int32_t vertical);
    // vertical picks which axis's gap value is returned; box layout passes true for children of an
    // HBox's cross axis, i.e. false when stacking in an HBox.
    int32_t getSpacingBetweenLayoutObjects(DWLayoutIterator firstObject, DWLayoutIterator secondObject,
                                           bool vertical) const;
    void calculateAdjustedBounds(DWLayoutIterator layoutObject);
    void resizeLayoutObjects(DWLayoutIterator layoutObject, DWLayoutWindow* dwWindow);
    void resizeLayout(int32_t newWidth, int32_t newHeight, DWLayoutWindow* dwWindow);
    void collapseBox(int32_t boxID, DWLayoutWindow* dwWindow);
    void expandBox(int32_t boxID, DWLayoutWindow* dwWindow);

private:
    DWLayoutIterator appendObject(DWLayoutIterator parent, const DWLayoutObject& object);
    void setBoxCollapsed(int32_t boxID, bool collapse, DWLayoutWindow* dwWindow);
    void measureControl(DWLayoutIterator layoutObject);
    void calculateBoxLayout(DWLayoutIterator box, bool calculateDimensions, bool expand);
    void calculateTabControlLayout(DWLayoutIterator tabControl, bool calculateDimensions, bool expand);
    void resizeTabControlPages(DWLayoutIterator tabControl, DWLayoutWindow* dwWindow);
    void resizeLayoutToAdjustedSize(DWLayoutWindow* dwWindow);

    // Root of the object tree; empty until setupLayout runs.
    DWLayoutTree layout_;
    ucstring title_;
    // Set by layoutWindow to the root's size plus a window margin on each side.
    int32_t width_ = 0;
    int32_t height_ = 0;
    bool showBoxLines_ = false;
    // Either flag makes isResizable true.
    bool resizableRight_ = false;
    bool resizableDown_ = false;
    bool liveResize_ = false;
    bool hideTitlebarButtons_ = false;
};
