/*
 * Checks the dialog layout model: the DWLayoutObject that holds one control's kind, value, items
 * and features, and the DWLayout builder that grows a tree of such objects from a root made by
 * setupLayout. Each builder add appends a child under the given iterator and returns an iterator
 * to it, so the tests nest boxes by passing those iterators back in. Lookups walk the tree in
 * pre-order.
 */
#include "dialogs/DW_Layout.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Dirties every kind of field before clear(), so each expectation shows that clear() resets it.
// The maximum value returns to 100, and both the ID and the associate ID return to -1.
TEST(LayoutObjectTest, ClearGivesTheDocumentedDefaults) {
    DWLayoutObject object;
    object.setAsButton(7, L"OK");
    object._setValue(5);
    object.addFeature(ButtonDefault);
    object.addItem(L"x");
    object.setVisible(false);
    object.clear();
    EXPECT_EQ(object.type(), DWLOType::Unset);
    EXPECT_EQ(object.objectID(), -1);
    EXPECT_EQ(object.value(), 0);
    EXPECT_EQ(object.minValue(), 0);
    EXPECT_EQ(object.maxValue(), 100);
    EXPECT_EQ(object.features(), 0);
    EXPECT_TRUE(object.text().empty());
    EXPECT_EQ(object.itemCount(), 0);
    EXPECT_TRUE(object.enabled());
    EXPECT_TRUE(object.visible());
    EXPECT_EQ(object.associateID(), -1);
}

// The expected features are exact, so each setup replaces the whole feature set rather than adding
// to it.
TEST(LayoutObjectTest, SetupOperationsGiveKindAndFeatures) {
    struct Case {
        void (*setup)(DWLayoutObject&);
        DWLOType type;
        DWLOFeature features;
    };
    // setAsTab builds a box whose direction follows the bool, true giving a VBox and false an
    // HBox, and always marks it BoxTabPage. setAsFill gets FillVertical only when its bool is
    // true.
    const std::vector<Case> cases = {
        {[](DWLayoutObject& o) { o.setAsEdit(1); }, DWLOType::Edit, EditSelectAllOnEnter},
        {[](DWLayoutObject& o) { o.setAsMultiLineEdit(1); }, DWLOType::Edit, EditMultiLine | EditAcceptsTab},
        {[](DWLayoutObject& o) { o.setAsComboBox(1); }, DWLOType::ComboBox, ComboBoxSorted},
        {[](DWLayoutObject& o) { o.setAsListBox(1); }, DWLOType::ListBox, ListBoxMultiSelect | ListBoxSorted},
        {[](DWLayoutObject& o) { o.setAsFill(1, true); }, DWLOType::Fill, FillVertical},
        {[](DWLayoutObject& o) { o.setAsFill(1, false); }, DWLOType::Fill, 0},
        {[](DWLayoutObject& o) { o.setAsTab(1, L"T", true); }, DWLOType::VBox, BoxTabPage},
        {[](DWLayoutObject& o) { o.setAsTab(1, L"T", false); }, DWLOType::HBox, BoxTabPage},
        {[](DWLayoutObject& o) { o.setAsTabControl(1); }, DWLOType::TabControl, 0},
        {[](DWLayoutObject& o) { o.setAsSpace(1); }, DWLOType::Space, 0},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        DWLayoutObject object;
        // PictureStretch belongs to none of the expected sets, so it survives only if a setup
        // fails to clear old features.
        object.addFeature(PictureStretch);  // cleared by every setup
        cases[i].setup(object);
        EXPECT_EQ(object.type(), cases[i].type) << i;
        EXPECT_EQ(object.features(), cases[i].features) << i;
        EXPECT_EQ(object.objectID(), 1) << i;
    }
}

// The label is split into lines, and each line is trimmed. "  a \n b" gives "a" and "b", joined as
// "a\r\nb". In " one\r\n\rtwo " the CRLF counts as one break and the lone CR as another, which
// leaves an empty middle line.
TEST(LayoutObjectTest, LabelLinesAreTrimmedAndJoinedWithCrLf) {
    DWLayoutObject object;
    object.setAsLabel(3, L"  a \n b");
    EXPECT_EQ(object.text(), L"a\r\nb");
    object.setAsLabel(3, L" one\r\n\rtwo ");
    EXPECT_EQ(object.text(), L"one\r\n\r\ntwo");
}

// Value limits depend on the kind. A ComboBox with 3 items clamps 5 to 2 and -7 to -1. A ListBox
// with no items stores -1 either way. For a RadioGroup with no items, 2 becomes -1 but -2 becomes
// 0, so the upper limit is tested before the lower one. A CheckBox clamps to 0 or 1, and a
// ProgressBar to the range -1 through 100. Edit and TabControl values are stored as given.
TEST(LayoutObjectTest, SetValueHoldsTheKindsRange) {
    struct Case {
        DWLOType type;
        int items;
        int value;
        int stored;
    };
    const std::vector<Case> cases = {
        {DWLOType::ComboBox, 3, 5, 2},        {DWLOType::ComboBox, 3, -7, -1},
        {DWLOType::ComboBox, 3, 1, 1},        {DWLOType::ComboBox, 0, 0, -1},
        {DWLOType::ListBox, 0, 4, -1},        {DWLOType::ListBox, 0, -4, -1},
        {DWLOType::RadioGroup, 0, 2, -1},     {DWLOType::RadioGroup, 0, -2, 0},
        {DWLOType::RadioGroup, 3, 9, 2},      {DWLOType::RadioController, 2, -1, 0},
        {DWLOType::CheckBox, 0, 3, 1},        {DWLOType::CheckBox, 0, -1, 0},
        {DWLOType::ProgressBar, 0, 101, 100}, {DWLOType::ProgressBar, 0, -5, -1},
        {DWLOType::Edit, 0, -5, -5},          {DWLOType::TabControl, 0, 7, 7},
    };
    for (const Case& c : cases) {
        DWLayoutObject object;
        // Only the kind is set, so no setup resets the items added next. setValue then sees
        // exactly c.items entries.
        object.setType(c.type);
        for (int i = 0; i < c.items; ++i) object.addItem(L"item");
        object.setValue(c.value);
        EXPECT_EQ(object.value(), c.stored) << int(c.type) << " " << c.items << " " << c.value;
    }
}

TEST(LayoutObjectTest, FeaturesAndCollapse) {
    DWLayoutObject object;
    object.setAsButton(1, L"OK");
    object.addFeature(ButtonDefault | ButtonCloses);
    EXPECT_TRUE(object.hasFeature(ButtonCloses));
    EXPECT_FALSE(object.hasFeature(ButtonCancel));
    object.clearFeatures();
    EXPECT_FALSE(object.hasFeature(ButtonDefault));
    // Collapsing hides the object, and uncollapsing makes it visible again.
    object.setCollapsed(true);
    EXPECT_TRUE(object.collapsed());
    EXPECT_FALSE(object.visible());
    object.setCollapsed(false);
    EXPECT_TRUE(object.visible());
}

// Writes and removals at an index outside the list leave it unchanged. Reads at such an index
// return an empty string.
TEST(LayoutObjectTest, ItemsIgnoreIndexesOutOfRange) {
    DWLayoutObject object;
    EXPECT_EQ(object.addItem(L"a"), 0);
    EXPECT_EQ(object.addItem(L"b"), 1);
    object.setItemAtIndex(5, L"x");
    object.setItemAtIndex(-1, L"x");
    object.removeItemAtIndex(2);
    EXPECT_EQ(object.items(), (ucstringlist{L"a", L"b"}));
    EXPECT_EQ(object.itemAtIndex(2), L"");
    EXPECT_EQ(object.itemAtIndex(-1), L"");
    object.setItemAtIndex(1, L"B");
    object.removeItemAtIndex(0);
    EXPECT_EQ(object.items(), (ucstringlist{L"B"}));
    // CRLF, a lone CR and a lone LF each end an item. The trailing LF yields a fourth, empty item,
    // and appending two more makes 6.
    object.setItemsWithString(L"x\r\ny\rz\n");
    EXPECT_EQ(object.items(), (ucstringlist{L"x", L"y", L"z", L""}));
    object.appendItems({L"p", L"q"});
    EXPECT_EQ(object.itemCount(), 6);
    object.clearItems();
    EXPECT_EQ(object.itemCount(), 0);
}

// A single blank entry does not count as a menu. A second entry, even a blank one, makes it count.
TEST(LayoutObjectTest, ContextualMenuCountsUnlessBlank) {
    DWLayoutObject object;
    EXPECT_FALSE(object.hasContextualMenu());
    object.mutableContextualMenu().push_back(L"");
    EXPECT_FALSE(object.hasContextualMenu());
    object.mutableContextualMenu().push_back(L"");
    EXPECT_TRUE(object.hasContextualMenu());
}

// setValue(0) is within range here because one item was added first. That non-default value is
// what the copy is then checked against.
TEST(LayoutObjectTest, CopyKeepsEveryField) {
    DWLayoutObject object;
    object.setAsComboBox(4);
    object.addItem(L"a");
    object.setValue(0);
    object.mutableHint() = L"tip";
    object.setRWidth(9);
    object.setAHeight(3);
    const DWLayoutObject copy(object);
    EXPECT_EQ(copy.type(), DWLOType::ComboBox);
    EXPECT_EQ(copy.items(), object.items());
    EXPECT_EQ(copy.value(), 0);
    EXPECT_EQ(copy.hint(), L"tip");
    EXPECT_EQ(copy.rWidth(), 9);
    EXPECT_EQ(copy.aHeight(), 3);
}

// Builds root 100 with children 101, 104 and 107, where 101 holds 102 and 103, and 104 holds 105
// and 106. Walking layout() from begin to end visits them in pre-order: 100 through 107.
TEST(LayoutBuilderTest, BuildsATreeOfChildrenInOrder) {
    DWLayout layout;
    DWLayoutIterator root = layout.setupLayout(100, true);
    EXPECT_EQ(root->type(), DWLOType::VBox);
    EXPECT_EQ(root->objectID(), 100);
    DWLayoutIterator row = layout.addHBox(root, 101);
    layout.addLabel(row, 102, L" Name: ");
    layout.addEdit(row, 103);
    DWLayoutIterator buttons = layout.addHBox(root, 104);
    layout.addFill(buttons, 105);
    layout.addButton(buttons, 106, L"OK");
    DWLayoutIterator verticalFill = layout.addFill(root, 107);

    std::vector<int> order;
    for (DWLayoutIterator it = layout.layout().begin(); it != layout.layout().end(); ++it) {
        order.push_back(it->objectID());
    }
    EXPECT_EQ(order, (std::vector<int>{100, 101, 102, 103, 104, 105, 106, 107}));
    EXPECT_EQ(DWLayoutTree::number_of_children(root), 3u);
    // A fill gets FillVertical from its parent's direction. Fill 105 sits in an HBox and has none,
    // while fill 107 sits in the vertical root and has it.
    EXPECT_FALSE(layout.findLayoutObjectWithID(105)->hasFeature(FillVertical));
    EXPECT_TRUE(verticalFill->hasFeature(FillVertical));
    // addLabel trims the text just as setAsLabel does.
    EXPECT_EQ(layout.findLayoutObjectWithID(102)->text(), L"Name:");
}

TEST(LayoutBuilderTest, TabsAndOtherAdds) {
    DWLayout layout;
    // false makes the root an HBox.
    DWLayoutIterator root = layout.setupLayout(1, false);
    EXPECT_EQ(root->type(), DWLOType::HBox);
    DWLayoutIterator tabs = layout.addTabControl(root, 2);
    DWLayoutIterator page = layout.addTab(tabs, 3, L"General", true);
    EXPECT_EQ(page->type(), DWLOType::VBox);
    EXPECT_TRUE(page->hasFeature(BoxTabPage));
    EXPECT_EQ(page->text(), L"General");
    EXPECT_EQ(layout.addCheckBox(page, 4, L"Check")->type(), DWLOType::CheckBox);
    EXPECT_EQ(layout.addRadioGroup(page, 5, L"Pick")->text(), L"Pick");
    EXPECT_EQ(layout.addComboBox(page, 6)->type(), DWLOType::ComboBox);
    EXPECT_EQ(layout.addListBox(page, 7)->type(), DWLOType::ListBox);
    EXPECT_EQ(layout.addSeparator(page, 8)->type(), DWLOType::Separator);
    EXPECT_EQ(layout.addPicture(page, 9)->type(), DWLOType::Picture);
    EXPECT_EQ(layout.addMultiLineEdit(page, 10)->features(), EditMultiLine | EditAcceptsTab);
    EXPECT_EQ(layout.addSpace(page, 11)->type(), DWLOType::Space);
    EXPECT_EQ(layout.addVBox(page, 12)->type(), DWLOType::VBox);
    // The page has nine children, IDs 4 through 12, each appended in call order.
    EXPECT_EQ(DWLayoutTree::number_of_children(page), 9u);
}

TEST(LayoutBuilderTest, FindReturnsTheFirstInPreOrder) {
    DWLayout layout;
    bool found = true;
    // On an empty layout the lookup returns end() and clears the found flag.
    EXPECT_TRUE(layout.findLayoutObjectWithID(5, &found) == layout.layout().end());
    EXPECT_FALSE(found);

    // ID 5 appears twice. Pre-order reaches the button inside box 2 before the later child of the
    // root, so the nested one is returned.
    DWLayoutIterator root = layout.setupLayout(1, true);
    DWLayoutIterator box = layout.addHBox(root, 2);
    DWLayoutIterator nested = layout.addButton(box, 5, L"inner");
    layout.addButton(root, 5, L"outer");
    DWLayoutIterator hit = layout.findLayoutObjectWithID(5, &found);
    EXPECT_TRUE(found);
    EXPECT_TRUE(hit == nested);
    EXPECT_TRUE(DWFindLayoutObjectWithID(layout.layout(), 2) == box);
    layout.findLayoutObjectWithID(99, &found);
    EXPECT_FALSE(found);
}

TEST(LayoutBuilderTest, SetupAgainDiscardsTheOldTree) {
    DWLayout layout;
    DWLayoutIterator root = layout.setupLayout(1, true);
    layout.addButton(layout.addHBox(root, 2), 3, L"OK");
    // A second setupLayout leaves only the new root, so objects from the old tree can no longer be
    // found.
    root = layout.setupLayout(10, false);
    EXPECT_EQ(layout.layout().size(), 1u);
    EXPECT_EQ(root->objectID(), 10);
    bool found = true;
    layout.findLayoutObjectWithID(3, &found);
    EXPECT_FALSE(found);
}

// The layout is resizable when either direction allows it, and not resizable when neither does.
TEST(LayoutBuilderTest, ResizableWhenEitherWayIs) {
    DWLayout layout;
    EXPECT_FALSE(layout.isResizable());
    layout.setResizableDown(true);
    EXPECT_TRUE(layout.isResizable());
    layout.setResizableDown(false);
    layout.setResizableRight(true);
    EXPECT_TRUE(layout.isResizable());
}

}  // namespace
