// Geometry shared by the layout and resize passes: box insets, axes, limits and the exclusion of
// children already large enough to take no share of free space.
#pragma once

#include <algorithm>
#include <cstdint>

#include "dialogs/DW_Layout.h"
#include "dialogs/DW_LayoutMetrics.h"

namespace dwlayout {

typedef DWLayoutTree::tree_node Node;

constexpr int32_t windowMargin = 14;
constexpr int32_t tabExtraWidth = 20;  // a tab control is its pages plus these
constexpr int32_t tabExtraHeight = 38;
constexpr int32_t tabPageLeft = 6;  // a page's left within its tab control

struct Insets {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

inline bool isBordered(const DWLayoutObject& object) {
    return DWLOTypeIsBox(object.type()) && object.hasFeature(BoxBorder);
}

// A box without a control of its own: its children are placed in its container's coordinates.
inline bool isPlainBox(const DWLayoutObject& object) {
    return DWLOTypeIsBox(object.type()) && !object.hasFeature(BoxBorder) && !object.hasFeature(BoxTabPage);
}

inline Insets boxInsets(const DWLayoutObject& box) {
    Insets insets;
    if (!isBordered(box)) return insets;
    getLayoutObjectSpacing(SpaceBoxLeftTop, &insets.left, &insets.top);
    getLayoutObjectSpacing(SpaceBoxRightBottom, &insets.right, &insets.bottom);
    if (!box.text().empty()) insets.bottom = 24;
    return insets;
}

inline int32_t mainSize(const DWLayoutObject& object, bool horizontal) {
    return horizontal ? object.width() : object.height();
}

inline void setMainSize(DWLayoutObject& object, bool horizontal, int32_t size) {
    if (horizontal) {
        object.setWidth(size);
    } else {
        object.setHeight(size);
    }
}

inline bool expandsAlong(const DWLayoutObject& object, bool horizontal) {
    return horizontal ? object.expandableRight() : object.expandableDown();
}

inline int32_t spacingValue(DWLOSpaceType type, bool vertical) {
    int32_t horizontal = 0, verticalValue = 0;
    getLayoutObjectSpacing(type, &horizontal, &verticalValue);
    return vertical ? verticalValue : horizontal;
}

inline bool hasChildren(DWLayoutIterator object) { return object.node->first_child != nullptr; }

inline int32_t clampToLimits(int32_t size, int32_t minimum, int32_t maximum) {
    if (minimum > 0) size = std::max(size, minimum);
    if (maximum > 0) size = std::min(size, maximum);
    return size;
}

// Marks as skipped the expandable children already at least as large as an even share of the extra
// space, one at a time, until the share holds for all that are left. The participants' own sizes
// are counted in extra.
template <class Participates>
inline void excludeLargeChildren(Node* box, bool horizontal, int32_t& count, int32_t& extra,
                                 Participates participates) {
    if (count <= 0 || extra <= 0) return;
    int32_t share = extra / count;
    bool excluded = true;
    while (excluded && count > 0 && extra > 0) {
        excluded = false;
        for (Node* child = box->first_child; child != nullptr; child = child->next_sibling) {
            DWLayoutObject& object = child->data;
            if (!participates(object) || !expandsAlong(object, horizontal) || object.skipExpand()) continue;
            if (mainSize(object, horizontal) >= share) {
                object.setSkipExpand(true);
                --count;
                extra -= mainSize(object, horizontal);
                if (count > 0 && extra > 0) share = extra / count;
                excluded = true;
                break;
            }
        }
    }
}

}  // namespace dwlayout
