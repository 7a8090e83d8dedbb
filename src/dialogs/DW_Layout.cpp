/*
 * Builds and searches the layout tree. setupLayout empties the tree and plants one root box. Each
 * add method sets up a fresh object through its matching setAs call and appends it as the parent's
 * last child. It returns the new node so callers can nest further objects under it, and lookups
 * walk the tree in pre-order.
 */
#include "dialogs/DW_Layout.h"

// Linear pre-order scan. With duplicate ids the first one met wins, and a miss returns end, which
// must not be dereferenced.
DWLayoutIterator DWFindLayoutObjectWithID(const DWLayoutTree& layout, int32_t objectID, bool* found) {
    DWLayoutIterator it = layout.begin();
    while (it != layout.end() && it->objectID() != objectID) ++it;
    if (found != nullptr) *found = it != layout.end();
    return it;
}

DWLayoutIterator DWLayout::findLayoutObjectWithID(int32_t objectID, bool* found) const {
    return DWFindLayoutObjectWithID(layout_, objectID, found);
}

// Clearing the tree invalidates every iterator from an earlier build; the root is inserted at top
// level with no parent.
DWLayoutIterator DWLayout::setupLayout(int32_t mainBoxID, bool vertical) {
    layout_.clear();
    DWLayoutObject root;
    if (vertical) {
        root.setAsVBox(mainBoxID);
    } else {
        root.setAsHBox(mainBoxID);
    }
    return layout_.insert(layout_.end(), root);
}

DWLayoutIterator DWLayout::appendObject(DWLayoutIterator parent, const DWLayoutObject& object) {
    return layout_.append_child(parent, object);
}

// Expands to one add method per object kind; the labelled variant also passes the label to the
// setAs call.
#define DW_ADD_OBJECT(operation, setup)                                        \
    DWLayoutIterator DWLayout::operation(DWLayoutIterator parent, int32_t objectID) { \
        DWLayoutObject object;                                                 \
        object.setup(objectID);                                                \
        return appendObject(parent, object);                                   \
    }

#define DW_ADD_LABELLED_OBJECT(operation, setup)                                                    \
    DWLayoutIterator DWLayout::operation(DWLayoutIterator parent, int32_t objectID, const ucstring& label) { \
        DWLayoutObject object;                                                                      \
        object.setup(objectID, label);                                                              \
        return appendObject(parent, object);                                                        \
    }

DW_ADD_OBJECT(addHBox, setAsHBox)
DW_ADD_OBJECT(addVBox, setAsVBox)
DW_ADD_OBJECT(addSpace, setAsSpace)
DW_ADD_OBJECT(addTabControl, setAsTabControl)
DW_ADD_OBJECT(addEdit, setAsEdit)
DW_ADD_OBJECT(addMultiLineEdit, setAsMultiLineEdit)
DW_ADD_OBJECT(addComboBox, setAsComboBox)
DW_ADD_OBJECT(addListBox, setAsListBox)
DW_ADD_OBJECT(addSeparator, setAsSeparator)
DW_ADD_OBJECT(addPicture, setAsPicture)
DW_ADD_LABELLED_OBJECT(addButton, setAsButton)
DW_ADD_LABELLED_OBJECT(addLabel, setAsLabel)
DW_ADD_LABELLED_OBJECT(addCheckBox, setAsCheckBox)
DW_ADD_LABELLED_OBJECT(addRadioGroup, setAsRadioGroup)

#undef DW_ADD_OBJECT
#undef DW_ADD_LABELLED_OBJECT

DWLayoutIterator DWLayout::addFill(DWLayoutIterator parent, int32_t objectID) {
    DWLayoutObject object;
    // A fill under a VBox is vertical; under an HBox or any other parent it is horizontal.
    object.setAsFill(objectID, parent->type() == DWLOType::VBox);
    return appendObject(parent, object);
}

DWLayoutIterator DWLayout::addTab(DWLayoutIterator parent, int32_t objectID, const ucstring& title, bool vertical) {
    DWLayoutObject object;
    object.setAsTab(objectID, title, vertical);
    return appendObject(parent, object);
}
