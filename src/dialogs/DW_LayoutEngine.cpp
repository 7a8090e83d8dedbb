// The layout engine: sizes controls from their text, sizes boxes from their children, shares free
// space among expandable children, and places every object relative to its platform container.
#include <algorithm>

#include "dialogs/DW_Layout.h"
#include "dialogs/DW_LayoutGeometry.h"
#include "dialogs/DW_LayoutMetrics.h"
#include "dialogs/DW_LayoutObject_Win.h"

namespace {

using namespace dwlayout;

// tabPageTop is added to every tab page's top. The radio-group constants pad the widest item and
// the stacked items: three items 16 high give 16*3 + 6*2 + 32 = 92.
constexpr int32_t tabPageTop = 4;
constexpr int32_t radioGroupExtraWidth = 18;
constexpr int32_t radioGroupExtraHeight = 32;
constexpr int32_t radioGroupItemGap = 6;

// The controls inside a plain box sit in the box's container, so they move with the box: its move
// flags reach every level of plain boxes below it (laid out before the box got its flags).
void spreadMoveFlags(Node* box) {
    // Flags are only ever turned on here, never cleared.
    for (Node* child = box->first_child; child != nullptr; child = child->next_sibling) {
        DWLayoutObject& object = child->data;
        object.setMoveableRight(object.moveableRight() || box->data.moveableRight());
        object.setMoveableDown(object.moveableDown() || box->data.moveableDown());
        if (isPlainBox(object)) spreadMoveFlags(child);
    }
}

}  // namespace

// An empty tree leaves the layout untouched. With a root 200 by 100, width_ becomes 200 +
// 2*windowMargin and height_ 100 + 2*windowMargin. The adjusted size is applied only when
// calculateAdjustedBounds gave the root a nonzero adjusted width or height.
void DWLayout::layoutWindow() {
    DWLayoutIterator root = layout_.begin();
    if (root == layout_.end()) return;
    measureLayoutObjects(root);
    calculateLayout(root, true, true);
    expandLayoutObjects(root, root->width(), root->height(), true);
    moveLayoutObject(root, windowMargin, windowMargin);
    width_ = root->width() + 2 * windowMargin;
    height_ = root->height() + 2 * windowMargin;
    calculateAdjustedBounds(root);
    if (root->aWidth() != 0 || root->aHeight() != 0) resizeLayoutToAdjustedSize(nullptr);
}

// The root's resized bounds are its place in the window with its adjusted (or plain) size; the
// layout's size follows, margins included.
void DWLayout::resizeLayoutToAdjustedSize(DWLayoutWindow* dwWindow) {
    // Dereferences the root, so the tree must not be empty; layoutWindow checks this before
    // calling. An adjusted size of 0 in one direction keeps the computed size there.
    DWLayoutIterator root = layout_.begin();
    const int32_t rootWidth = root->aWidth() != 0 ? root->aWidth() : root->width();
    const int32_t rootHeight = root->aHeight() != 0 ? root->aHeight() : root->height();
    root->setRLeft(windowMargin);
    root->setRTop(windowMargin);
    root->setRWidth(rootWidth);
    root->setRHeight(rootHeight);
    resizeLayoutObjects(root, dwWindow);
    width_ = rootWidth + 2 * windowMargin;
    height_ = rootHeight + 2 * windowMargin;
}

// Children are measured first, so a box becomes expandable in a direction when any child is. An
// object following an expandable or moveable sibling is marked moveable along the box's axis. Tab
// pages sit on top of each other, so they pass nothing along.
void DWLayout::measureLayoutObjects(DWLayoutIterator layoutObject) {
    DWLayoutObject& object = *layoutObject;
    for (Node* child = layoutObject.node->first_child; child != nullptr; child = child->next_sibling) {
        measureLayoutObjects(DWLayoutIterator(child));
        DWLayoutObject& measured = child->data;
        // A fill stretches along its box's main axis, whatever its own flag says.
        if (measured.type() == DWLOType::Fill && DWLOTypeIsBox(object.type())) {
            measured.setExpandableRight(object.type() == DWLOType::HBox);
            measured.setExpandableDown(object.type() == DWLOType::VBox);
        }
        object.setExpandableRight(object.expandableRight() || measured.expandableRight());
        object.setExpandableDown(object.expandableDown() || measured.expandableDown());
        if (child->next_sibling == nullptr || object.type() == DWLOType::TabControl) continue;
        DWLayoutObject& next = child->next_sibling->data;
        if (object.type() == DWLOType::HBox) {
            // In an HBox only the right flag passes along; in any other parent only the down flag
            // does.
            next.setMoveableRight(measured.expandableRight() || measured.moveableRight());
        } else {
            next.setMoveableDown(measured.expandableDown() || measured.moveableDown());
        }
    }
    // Sizes start from zero; boxes keep 0 here and get their size in calculateLayout.
    object.setWidth(0);
    object.setHeight(0);
    object.setSkipExpand(false);

    DWLOMetrics metrics;
    getLayoutObjectMetrics(object.type(), &metrics);
    switch (object.type()) {
        case DWLOType::HBox:
        case DWLOType::VBox:
            break;
        case DWLOType::Space:
            // A max of 0 means no limit. Min 10 with max 10 cannot stretch, while max 0 or max 20
            // can.
            object.setExpandableRight(object.maxWidth() == 0 || object.maxWidth() > object.minWidth());
            object.setExpandableDown(object.maxHeight() == 0 || object.maxHeight() > object.minHeight());
            break;
        case DWLOType::Fill:
            object.setExpandableRight(!object.hasFeature(FillVertical));
            object.setExpandableDown(object.hasFeature(FillVertical));
            break;
        case DWLOType::Label:
            object.setExpandableRight(object.hasFeature(LabelExpandRight));
            object.setExpandableDown(object.hasFeature(LabelExpandDown));
            break;
        case DWLOType::Edit:
            object.setExpandableRight(object.maxWidth() == 0);
            object.setExpandableDown(object.hasFeature(EditMultiLine) && object.maxHeight() == 0);
            break;
        case DWLOType::Separator:
            object.setExpandableRight(!object.hasFeature(SeparatorVertical));
            object.setExpandableDown(object.hasFeature(SeparatorVertical));
            break;
        case DWLOType::Slider:
            object.setExpandableRight(!object.hasFeature(SliderVertical));
            object.setExpandableDown(object.hasFeature(SliderVertical));
            break;
        default:
            object.setExpandableRight(metrics.expandRight);
            object.setExpandableDown(metrics.expandDown);
            break;
    }
    if (object.type() > DWLOType::Unset) measureControl(layoutObject);
}

void DWLayout::measureControl(DWLayoutIterator layoutObject) {
    DWLayoutObject& object = *layoutObject;
    const Node* parent = layoutObject.node->parent;
    // Separators and sliders run across their parent's axis, so an HBox parent makes them tall and
    // thin.
    const bool inHBox = parent != nullptr && parent->data.type() == DWLOType::HBox;
    int32_t width = 0;
    int32_t height = 0;
    switch (object.type()) {
        case DWLOType::RadioGroup: {
            // An empty radio group gets a placeholder item added to the object itself, so later
            // counts include it.
            if (object.itemCount() == 0) object.addItem(L"No Items");
            // Each item is measured with the group's max width less the padding, e.g. a max of 118
            // gives 100; without a max the value passed is 0.
            const int32_t limit = object.maxWidth() > 0 ? object.maxWidth() - radioGroupExtraWidth : 0;
            for (const ucstring& item : object.items()) {
                int32_t itemWidth = limit, itemHeight = 0;
                calculateLayoutObjectSize(DWLOType::RadioGroup, item, &itemWidth, &itemHeight);
                width = std::max(width, itemWidth);
                height = std::max(height, itemHeight);
            }
            const int32_t count = object.itemCount();
            object.setWidth(clampToLimits(width + radioGroupExtraWidth, object.minWidth(), object.maxWidth()));
            object.setHeight(clampToLimits(height * count + radioGroupItemGap * (count - 1) + radioGroupExtraHeight,
                                           object.minHeight(), object.maxHeight()));
            return;
        }
        case DWLOType::Separator:
            // In an HBox a separator is 3 wide and at least 25 tall; elsewhere it is at least 50
            // wide and 3 tall.
            object.setWidth(inHBox ? 3 : std::max(object.minWidth(), 50));
            object.setHeight(inHBox ? std::max(object.minHeight(), 25) : 3);
            return;
        case DWLOType::Slider:
            object.setWidth(inHBox ? 40 : std::max(object.minWidth(), 100));
            object.setHeight(inHBox ? std::max(object.minHeight(), 100) : 40);
            return;
        case DWLOType::Picture:
            // A picture gets a size only from a resource image whose size is found; otherwise it
            // stays 0 by 0 from the reset in measureLayoutObjects.
            if (object.hasFeature(PictureFromResource) && DWResourceImageSize(object.text(), width, height)) {
                object.setWidth(std::max(object.minWidth(), width));
                object.setHeight(std::max(object.minHeight(), height));
            }
            return;
        default:
            // The max width is passed in as the limit for measuring the text, then both sizes are
            // clamped to the object's limits.
            width = object.maxWidth();
            calculateLayoutObjectSize(object.type(), object.text(), &width, &height);
            object.setWidth(clampToLimits(width, object.minWidth(), object.maxWidth()));
            object.setHeight(clampToLimits(height, object.minHeight(), object.maxHeight()));
            return;
    }
}

int32_t DWLayout::getSpacingBetweenLayoutObjects(DWLayoutIterator firstObject, DWLayoutIterator secondObject,
                                                 bool vertical) const {
    const DWLOType first = firstObject->type();
    const DWLOType second = secondObject->type();
    auto either = [&](DWLOType type) { return first == type || second == type; };
    // Spaces and fills never take a gap; a fill between two objects takes that gap as its own
    // size.
    if (either(DWLOType::Space) || either(DWLOType::Fill)) return 0;
    // The rules are tested in order: then any box, then two different types, then a gap chosen by
    // the shared type. A RadioController never adds a gap.
    if (DWLOTypeIsBox(first) || DWLOTypeIsBox(second)) {
        return either(DWLOType::RadioController) ? 0 : spacingValue(SpaceBoxGap, vertical);
    }
    if (first != second) return either(DWLOType::RadioController) ? 0 : spacingValue(SpaceObjectGap, vertical);
    switch (first) {
        case DWLOType::RadioController:
            return 0;
        case DWLOType::Button:
            return spacingValue(SpaceButtonGap, vertical);
        case DWLOType::SmallButton:
            return spacingValue(SpaceSmallButtonGap, vertical);
        case DWLOType::Edit:
            return spacingValue(SpaceEditGap, vertical);
        case DWLOType::CheckBox:
            return spacingValue(SpaceCheckBoxGap, vertical);
        case DWLOType::RadioGroup:
        case DWLOType::RadioButton:
            return spacingValue(SpaceRadioGap, vertical);
        default:
            return spacingValue(SpaceObjectGap, vertical);
    }
}

// Leaves have nothing to lay out; only boxes and tab controls with children are handled.
void DWLayout::calculateLayout(DWLayoutIterator layoutObject, bool calculateDimensions, bool expand) {
    if (!hasChildren(layoutObject)) return;
    if (DWLOTypeIsBox(layoutObject->type())) {
        calculateBoxLayout(layoutObject, calculateDimensions, expand);
    } else if (layoutObject->type() == DWLOType::TabControl) {
        calculateTabControlLayout(layoutObject, calculateDimensions, expand);
    }
}

// Works in three passes. First it lays out child boxes and resets leaves; next it sums children
// and gaps into the box's size; last it stretches child boxes across the box and places every
// child one after another.
void DWLayout::calculateBoxLayout(DWLayoutIterator layoutObject, bool calculateDimensions, bool expand) {
    DWLayoutObject& box = *layoutObject;
    const bool horizontal = box.type() == DWLOType::HBox;
    const Insets insets = boxInsets(box);
    Node* const first = layoutObject.node->first_child;

    for (Node* child = first; child != nullptr; child = child->next_sibling) {
        DWLayoutObject& object = child->data;
        if (child->first_child != nullptr) {
            calculateLayout(DWLayoutIterator(child), calculateDimensions, expand);
        } else if (!calculateDimensions) {
            continue;
        } else if (object.type() == DWLOType::Fill) {
            object.setWidth(0);
            object.setHeight(0);
            // A fill with siblings on both sides is as long as the gap those siblings would need.
            // For button, fill, button in an HBox, the fill takes the button gap. A fill at either
            // end stays 0.
            if (child->prev_sibling != nullptr && child->next_sibling != nullptr) {
                setMainSize(object, horizontal,
                            getSpacingBetweenLayoutObjects(DWLayoutIterator(child->prev_sibling),
                                                           DWLayoutIterator(child->next_sibling), !horizontal));
            }
        } else if (object.type() == DWLOType::Space) {
            object.setWidth(object.minWidth());
            object.setHeight(object.minHeight());
        } else {
            // Leaves restart at the origin before placing, because moveLayoutObject adds offsets;
            // a label sits one pixel lower.
            object.setLeft(0);
            object.setTop(object.type() == DWLOType::Label ? 1 : 0);
        }
    }

    if (calculateDimensions) {
        int32_t contentMain = 0, contentCross = 0;
        for (Node* child = first; child != nullptr; child = child->next_sibling) {
            DWLayoutObject& object = child->data;
            contentMain += mainSize(object, horizontal);
            if (child->prev_sibling != nullptr) {
                contentMain += getSpacingBetweenLayoutObjects(DWLayoutIterator(child->prev_sibling),
                                                              DWLayoutIterator(child), !horizontal);
            }
            contentCross = std::max(contentCross, mainSize(object, !horizontal));
            object.setMoveableRight(object.moveableRight() || box.moveableRight());
            object.setMoveableDown(object.moveableDown() || box.moveableDown());
            if (isPlainBox(object)) spreadMoveFlags(child);
        }
        box.setWidth(horizontal ? contentMain : contentCross);
        box.setHeight(horizontal ? contentCross : contentMain);
        // The min sizes include the insets, so they are compared without them. Min width 100 with
        // insets 5 and 5 and content 60 gives a target of 90; the children are expanded to 90, and
        // adding the insets makes the box 100.
        const int32_t targetWidth = std::max(box.width(), box.minWidth() - insets.right - insets.left);
        const int32_t targetHeight = std::max(box.height(), box.minHeight() - insets.bottom - insets.top);
        if (targetWidth > box.width() || targetHeight > box.height()) {
            expandLayoutObjects(layoutObject, targetWidth, targetHeight, false);
            box.setWidth(targetWidth);
            box.setHeight(targetHeight);
        }
        box.setWidth(box.width() + insets.left + insets.right);
        box.setHeight(box.height() + insets.top + insets.bottom);
    }

    if (!expand) return;
    // Offsets add to where children already are, so this pass relies on them starting at 0. In an
    // HBox with left inset 4, a first child 50 wide and a gap of 6, the second child lands at 4 +
    // 50 + 6 = 60.
    const int32_t innerWidth = box.width() - insets.left - insets.right;
    const int32_t innerHeight = box.height() - insets.top - insets.bottom;
    for (Node* child = first; child != nullptr; child = child->next_sibling) {
        if (child->first_child == nullptr) continue;
        DWLayoutObject& object = child->data;
        if (horizontal) {
            expandLayoutObjects(DWLayoutIterator(child), object.width(), innerHeight, true);
        } else {
            expandLayoutObjects(DWLayoutIterator(child), innerWidth, object.height(), true);
        }
    }
    if (insets.left > 0 || insets.top > 0) moveLayoutObject(DWLayoutIterator(first), insets.left, insets.top);
    int32_t offset = mainSize(first->data, horizontal) + (horizontal ? insets.left : insets.top);
    for (Node* child = first->next_sibling; child != nullptr; child = child->next_sibling) {
        const int32_t gap = getSpacingBetweenLayoutObjects(DWLayoutIterator(child->prev_sibling),
                                                           DWLayoutIterator(child), !horizontal);
        if (horizontal) {
            moveLayoutObject(DWLayoutIterator(child), gap + offset, insets.top);
        } else {
            moveLayoutObject(DWLayoutIterator(child), insets.left, gap + offset);
        }
        offset += mainSize(child->data, horizontal) + gap;
    }
}

// Pages are sized without expanding, and the control takes the largest page plus the tab frame.
// Each page is then stretched to the inner size and has its children placed without re-measuring.
void DWLayout::calculateTabControlLayout(DWLayoutIterator layoutObject, bool calculateDimensions, bool expand) {
    DWLayoutObject& tabControl = *layoutObject;
    Node* const first = layoutObject.node->first_child;
    if (calculateDimensions) {
        int32_t widest = 0, tallest = 0;
        for (Node* page = first; page != nullptr; page = page->next_sibling) {
            calculateLayout(DWLayoutIterator(page), true, false);
            DWLayoutObject& object = page->data;
            object.setMoveableRight(object.moveableRight() || tabControl.moveableRight());
            object.setMoveableDown(object.moveableDown() || tabControl.moveableDown());
            widest = std::max(widest, object.width());
            tallest = std::max(tallest, object.height());
        }
        tabControl.setWidth(std::max(tabControl.minWidth(), widest) + tabExtraWidth);
        tabControl.setHeight(std::max(tabControl.minHeight(), tallest) + tabExtraHeight);
    }
    if (!expand) return;
    const int32_t innerWidth = tabControl.width() - tabExtraWidth;
    const int32_t innerHeight = tabControl.height() - tabExtraHeight;
    for (Node* page = first; page != nullptr; page = page->next_sibling) {
        expandLayoutObjects(DWLayoutIterator(page), innerWidth, innerHeight, false);
        page->data.setWidth(innerWidth);
        page->data.setHeight(innerHeight);
        calculateLayout(DWLayoutIterator(page), false, true);
    }
    // A page is a control of its own: its children stay where they are within it.
    for (Node* page = first; page != nullptr; page = page->next_sibling) {
        page->data.setLeft(page->data.left() + tabPageLeft);
        page->data.setTop(page->data.top() + tabPageTop);
    }
}

// The box's shortfall on its main axis plus the sizes of its expandable children forms a pool.
// Each expandable child smaller than an equal share grows to it. Spaces and unbordered boxes take
// no part. For a target of 300, a box of 200 and expandable children of 40 and 60, the pool is
// 200, the share is 100 and the children grow by 60 and 40. Integer division drops any remainder:
// a pool of 201 over 2 still gives 100 each.
void DWLayout::expandLayoutObjects(DWLayoutIterator layoutObject, int32_t totalWidth, int32_t totalHeight,
                                   bool moveChildren) {
    DWLayoutObject& box = *layoutObject;
    if (!DWLOTypeIsBox(box.type()) || !hasChildren(layoutObject)) return;
    const bool horizontal = box.type() == DWLOType::HBox;
    const Insets insets = boxInsets(box);
    auto participates = [](const DWLayoutObject& object) {
        const bool unborderedBox = DWLOTypeIsBox(object.type()) && !object.hasFeature(BoxBorder);
        return !unborderedBox && object.type() != DWLOType::Space;
    };

    int32_t extra = (horizontal ? totalWidth : totalHeight) - mainSize(box, horizontal);
    int32_t count = 0;
    for (Node* child = layoutObject.node->first_child; child != nullptr; child = child->next_sibling) {
        DWLayoutObject& object = child->data;
        if (!participates(object)) continue;
        if (expandsAlong(object, horizontal)) {
            ++count;
            extra += mainSize(object, horizontal);
            object.setSkipExpand(false);
        }
        if (expandsAlong(object, !horizontal)) {
            if (horizontal) {
                // Children that stretch across the box fill its cross size less the insets.
                object.setHeight(totalHeight - insets.top - insets.bottom);
            } else {
                object.setWidth(totalWidth - insets.left - insets.right);
            }
        }
    }
    excludeLargeChildren(layoutObject.node, horizontal, count, extra, participates);

    if (count > 0 && extra > 0) {
        const int32_t share = extra / count;
        for (Node* child = layoutObject.node->first_child; child != nullptr; child = child->next_sibling) {
            DWLayoutObject& object = child->data;
            if (!participates(object) || !expandsAlong(object, horizontal) || object.skipExpand()) continue;
            const int32_t growth = share - mainSize(object, horizontal);
            if (growth <= 0) continue;
            setMainSize(object, horizontal, share);
            if (!moveChildren) continue;
            for (Node* later = child->next_sibling; later != nullptr; later = later->next_sibling) {
                moveLayoutObject(DWLayoutIterator(later), horizontal ? growth : 0, horizontal ? 0 : growth);
            }
        }
    }
    // The box never shrinks here, even when the target is smaller than its current size.
    box.setWidth(std::max(box.width(), totalWidth));
    box.setHeight(std::max(box.height(), totalHeight));
}

// Only plain boxes carry their contents along, because those controls sit in the same platform
// container. A nested box with children is moved through recursion, which shifts the box itself
// and its own contents.
void DWLayout::moveLayoutObject(DWLayoutIterator layoutObject, int32_t horizontal, int32_t vertical) {
    DWLayoutObject& object = *layoutObject;
    object.setLeft(object.left() + horizontal);
    object.setTop(object.top() + vertical);
    if (!isPlainBox(object)) return;
    for (Node* child = layoutObject.node->first_child; child != nullptr; child = child->next_sibling) {
        if (DWLOTypeIsBox(child->data.type()) && child->first_child != nullptr) {
            moveLayoutObject(DWLayoutIterator(child), horizontal, vertical);
        } else {
            child->data.setLeft(child->data.left() + horizontal);
            child->data.setTop(child->data.top() + vertical);
        }
    }
}
