// The resize pass: adjusted sizes when boxes are collapsed, and resized bounds of every object for
// a new size of the root, with the window's controls moved along when a window is given.
#include "dialogs/DW_Layout.h"
#include "dialogs/DW_LayoutGeometry.h"

using namespace dwlayout;

// Computes, bottom-up, the size each box would have with its collapsed children left out. aWidth
// and aHeight stay 0 when that size equals the plain one, which is why readers use aWidth() != 0 ?
// aWidth() : width().
void DWLayout::calculateAdjustedBounds(DWLayoutIterator layoutObject) {
    DWLayoutObject& object = *layoutObject;
    if (object.collapsed() || !hasChildren(layoutObject)) return;
    if (object.type() == DWLOType::TabControl) {
        // Both adjusted values are reset first, so a value left by an earlier collapse does not
        // survive once the sizes return to plain.
        object.setAWidth(0);
        object.setAHeight(0);
        // Pages are measured without the tab chrome and grown to the largest page, then the chrome
        // is added back. With width 300, tabExtraWidth 20 and pages of 260 and 310, the width goes
        // 280, 280, 310, then 330, stored as aWidth.
        int32_t width = object.width() - tabExtraWidth;
        int32_t height = object.height() - tabExtraHeight;
        for (Node* page = layoutObject.node->first_child; page != nullptr; page = page->next_sibling) {
            calculateAdjustedBounds(DWLayoutIterator(page));
            const DWLayoutObject& adjusted = page->data;
            width = std::max(width, adjusted.aWidth() != 0 ? adjusted.aWidth() : adjusted.width());
            height = std::max(height, adjusted.aHeight() != 0 ? adjusted.aHeight() : adjusted.height());
        }
        width += tabExtraWidth;
        height += tabExtraHeight;
        if (width != object.width()) object.setAWidth(width);
        if (height != object.height()) object.setAHeight(height);
        return;
    }
    if (!DWLOTypeIsBox(object.type())) return;
    const bool horizontal = object.type() == DWLOType::HBox;
    object.setAWidth(0);
    object.setAHeight(0);
    int32_t width = object.width();
    int32_t height = object.height();
    for (Node* child = layoutObject.node->first_child; child != nullptr; child = child->next_sibling) {
        DWLayoutObject& adjusted = child->data;
        if (adjusted.collapsed()) {
            // A collapsed child gives up its extent along the box's axis plus the gap to the next
            // sibling. The last child has no gap to give up.
            int32_t leftOut = mainSize(adjusted, horizontal);
            if (child->next_sibling != nullptr) {
                leftOut += getSpacingBetweenLayoutObjects(DWLayoutIterator(child),
                                                           DWLayoutIterator(child->next_sibling), !horizontal);
            }
            (horizontal ? width : height) -= leftOut;
            continue;
        }
        // Each other child is adjusted first, and its growth or shrink (adjusted minus plain) is
        // added to both dimensions of this box.
        if (child->first_child != nullptr) calculateAdjustedBounds(DWLayoutIterator(child));
        if (adjusted.aWidth() != 0) width += adjusted.aWidth() - adjusted.width();
        if (adjusted.aHeight() != 0) height += adjusted.aHeight() - adjusted.height();
    }
    if (width != object.width()) object.setAWidth(width);
    if (height != object.height()) object.setAHeight(height);
}

// Hands the box's resized main extent to its children. Extra starts as the resized size minus the
// adjusted size, then takes in the main sizes of the expanding children. Each child still
// expanding after excludeLargeChildren gets extra / count. Example: adjusted 300, resized 400,
// expanding children of 50 and 70 give extra 220 and a share of 110 each. Later siblings then
// shift right by 60 and then by 100.
void DWLayout::resizeLayoutObjects(DWLayoutIterator layoutObject, DWLayoutWindow* dwWindow) {
    DWLayoutObject& box = *layoutObject;
    if (box.collapsed() || !hasChildren(layoutObject)) return;
    if (box.type() == DWLOType::TabControl) {
        resizeTabControlPages(layoutObject, dwWindow);
        return;
    }
    if (!DWLOTypeIsBox(box.type())) return;
    const bool horizontal = box.type() == DWLOType::HBox;
    const Insets insets = boxInsets(box);
    auto notCollapsed = [](const DWLayoutObject& object) { return !object.collapsed(); };

    const int32_t boxSize = horizontal ? (box.aWidth() != 0 ? box.aWidth() : box.width())
                                       : (box.aHeight() != 0 ? box.aHeight() : box.height());
    int32_t extra = (horizontal ? box.rWidth() : box.rHeight()) - boxSize;
    int32_t count = 0;
    for (Node* child = layoutObject.node->first_child; child != nullptr; child = child->next_sibling) {
        DWLayoutObject& object = child->data;
        if (object.collapsed() || !expandsAlong(object, horizontal)) continue;
        ++count;
        extra += mainSize(object, horizontal);
        // Clears the flag read in the second loop, so a value from an earlier pass does not carry
        // over.
        object.setSkipExpand(false);
    }
    excludeLargeChildren(layoutObject.node, horizontal, count, extra, notCollapsed);
    // Integer division drops the remainder. The share is 0 when no expanding child is left or
    // extra is not positive.
    const int32_t share = (count > 0 && extra > 0) ? extra / count : 0;

    int32_t shift = 0;
    for (Node* child = layoutObject.node->first_child; child != nullptr; child = child->next_sibling) {
        DWLayoutObject& object = child->data;
        const int32_t along = horizontal ? object.left() : object.top();
        // The shift is moved so the next sibling takes the collapsed child's place. With the
        // collapsed child at 10, the next at 60 and shift 0, the shift becomes -50 and the next
        // child lands at 10.
        if (object.collapsed()) {
            if (child->next_sibling != nullptr) {
                const DWLayoutObject& next = child->next_sibling->data;
                shift = along + shift - (horizontal ? next.left() : next.top());
            }
            continue;
        }
        const bool takesShare = expandsAlong(object, horizontal) && !object.skipExpand();
        if (horizontal) {
            object.setRWidth(takesShare ? share : object.width());
            // On the cross axis, a child that expands fills the box's resized extent minus the
            // insets, and every other child keeps its computed size.
            object.setRHeight(object.expandableDown() ? box.rHeight() - insets.top - insets.bottom : object.height());
            object.setRLeft(object.left() + shift);
            object.setRTop(box.rTop() + insets.top);
        } else {
            object.setRHeight(takesShare ? share : object.height());
            object.setRWidth(object.expandableRight() ? box.rWidth() - insets.left - insets.right : object.width());
            object.setRTop(object.top() + shift);
            object.setRLeft(box.rLeft() + insets.left);
        }
        // Grandchildren are placed before this object's control is moved. The shift grows only
        // after this child is done, so it affects only the later siblings.
        if (child->first_child != nullptr) resizeLayoutObjects(DWLayoutIterator(child), dwWindow);
        if (dwWindow != nullptr) dwWindow->positionLayoutObject(object);
        if (takesShare) shift += share - mainSize(object, horizontal);
    }
}

// Every page takes the tab control's resized size minus the chrome, at tabPageLeft and 0, before
// its own children are resized.
void DWLayout::resizeTabControlPages(DWLayoutIterator layoutObject, DWLayoutWindow* dwWindow) {
    const DWLayoutObject& tabControl = *layoutObject;
    for (Node* page = layoutObject.node->first_child; page != nullptr; page = page->next_sibling) {
        DWLayoutObject& object = page->data;
        object.setRLeft(tabPageLeft);
        object.setRTop(0);
        object.setRWidth(tabControl.rWidth() - tabExtraWidth);
        object.setRHeight(tabControl.rHeight() - tabExtraHeight);
        resizeLayoutObjects(DWLayoutIterator(page), dwWindow);
        if (dwWindow != nullptr) dwWindow->positionLayoutObject(object);
    }
}

// The root is inset by windowMargin on each side: 500×300 with a margin of 10 gives a 480×280
// rectangle at (10,10). An empty layout does nothing. The window's prepare and complete calls
// bracket all the moves.
void DWLayout::resizeLayout(int32_t newWidth, int32_t newHeight, DWLayoutWindow* dwWindow) {
    DWLayoutIterator root = layout_.begin();
    if (root == layout_.end()) return;
    root->setRLeft(windowMargin);
    root->setRTop(windowMargin);
    root->setRWidth(newWidth - 2 * windowMargin);
    root->setRHeight(newHeight - 2 * windowMargin);
    if (dwWindow != nullptr) dwWindow->resizePrepare();
    resizeLayoutObjects(root, dwWindow);
    if (dwWindow != nullptr) dwWindow->resizeComplete();
}

void DWLayout::collapseBox(int32_t boxID, DWLayoutWindow* dwWindow) { setBoxCollapsed(boxID, true, dwWindow); }

void DWLayout::expandBox(int32_t boxID, DWLayoutWindow* dwWindow) { setBoxCollapsed(boxID, false, dwWindow); }

// Does nothing for an unknown id, an object that is not a box, or a box already in the requested
// state. After the flag is set, the adjusted bounds are rebuilt from the root. The window is then
// changed by how much width_ and height_ moved across resizeLayoutToAdjustedSize.
void DWLayout::setBoxCollapsed(int32_t boxID, bool collapse, DWLayoutWindow* dwWindow) {
    bool found = false;
    DWLayoutIterator box = findLayoutObjectWithID(boxID, &found);
    if (!found || !DWLOTypeIsBox(box->type()) || box->collapsed() == collapse) return;
    box->setCollapsed(collapse);
    const int32_t oldWidth = width_;
    const int32_t oldHeight = height_;
    calculateAdjustedBounds(layout_.begin());
    resizeLayoutToAdjustedSize(dwWindow);
    if (dwWindow != nullptr) dwWindow->setWindowSize(width_ - oldWidth, height_ - oldHeight, true);
}
