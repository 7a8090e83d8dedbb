// Layouts worked out by hand with the fixed text metrics of the dialog font (8.25 points): every
// character 6 pixels wide, every line 14 pixels high.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dialogs/DW_Layout.h"
#include "dialogs/DW_LayoutMetrics.h"
#include "forms/ResourceSet.h"
#include "forms/TextMeasurer.h"

namespace {

// Checks the dialog layout engine against layouts worked out by hand, using the fixed text metrics
// described above. Each test builds a tree under a root from setupLayout (true stacks children in
// a column, false lines them up in a row), adds controls by numeric ID, runs layoutWindow and
// compares the resulting rectangles, sizes and expand/move flags. Later tests resize, collapse or
// expand the finished layout through a RecordingWindow, which logs each callback so the order of
// calls can be checked. Bounds with its printer turns each rectangle into one comparable, readable
// value.
struct Bounds {
    int left, top, width, height;
    bool operator==(const Bounds&) const = default;
};

// Lets gtest print a failing Bounds as (left, top, width, height) instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Bounds& b) {
    return out << "(" << b.left << ", " << b.top << ", " << b.width << ", " << b.height << ")";
}

class LayoutEngineTest : public ::testing::Test {
protected:
    // Clears any installed measurer before each test, and again in TearDown, so a measurer a test
    // installs (as FailedMeasuringLeavesTheMinimumSize does) cannot leak into later tests.
    void SetUp() override { forms::setTextMeasurer(nullptr); }
    void TearDown() override {
        forms::setTextMeasurer(nullptr);
        // Drops resource images registered during a test, such as the bitmap
        // PictureTakesTheResourceImageSize adds.
        forms::clearResourceImages();
    }

    // The returned iterator is dereferenced unchecked, so the ID must have been added to this
    // layout.
    Bounds bounds(int id) const {
        const DWLayoutIterator it = layout.findLayoutObjectWithID(id);
        return {it->left(), it->top(), it->width(), it->height()};
    }
    DWLayoutObject& object(int id) { return *layout.findLayoutObjectWithID(id); }

    DWLayout layout;
};

TEST_F(LayoutEngineTest, LabelAboveButton) {
    DWLayoutIterator root = layout.setupLayout(1, true);
    layout.addLabel(root, 2, L"Name");
    layout.addButton(root, 3, L"OK");
    layout.layoutWindow();
    // The label is drawn one pixel below its 19-pixel slot, and the button follows 8 below that
    // slot: 14 + 19 + 8 = 41.
    EXPECT_EQ(bounds(2), (Bounds{14, 15, 45, 19}));
    EXPECT_EQ(bounds(3), (Bounds{14, 41, 75, 22}));
    // The root is the 14-pixel margin plus its content: 75 wide, 19 + 8 + 22 = 49 high, giving a
    // window of 75 + 28 by 49 + 28.
    EXPECT_EQ(bounds(1), (Bounds{14, 14, 75, 49}));
    EXPECT_EQ(layout.width(), 103);
    EXPECT_EQ(layout.height(), 77);
}

TEST_F(LayoutEngineTest, RowOfButtons) {
    DWLayoutIterator root = layout.setupLayout(1, false);
    layout.addButton(root, 2, L"OK");
    layout.addButton(root, 3, L"Cancel");
    layout.addButton(root, 4, L"Apply changes");
    layout.layoutWindow();
    EXPECT_EQ(bounds(2), (Bounds{14, 14, 75, 22}));
    // Buttons side by side get a 4-pixel gap: 14 + 75 + 4 = 93, then 93 + 75 + 4 = 172.
    EXPECT_EQ(bounds(3), (Bounds{93, 14, 75, 22}));
    EXPECT_EQ(bounds(4), (Bounds{172, 14, 108, 22}));
    // 172 + 108 + 14 = 294; the row is as tall as a button plus both margins, 22 + 28 = 50.
    EXPECT_EQ(layout.width(), 294);
    EXPECT_EQ(layout.height(), 50);
}

TEST_F(LayoutEngineTest, LabelledEdit) {
    DWLayoutIterator root = layout.setupLayout(1, false);
    layout.addLabel(root, 2, L"Name:");
    layout.addEdit(root, 3);
    layout.layoutWindow();
    EXPECT_EQ(bounds(2), (Bounds{14, 15, 51, 19}));
    // The edit follows the label with an 8-pixel gap: 14 + 51 + 8 = 73, and the row height comes
    // from the 20-pixel edit, not the 19-pixel label.
    EXPECT_EQ(bounds(3), (Bounds{73, 14, 60, 20}));
    EXPECT_EQ(layout.width(), 147);
    EXPECT_EQ(layout.height(), 48);
    EXPECT_TRUE(object(3).expandableRight());
    EXPECT_FALSE(object(3).expandableDown());
    // The root is expandable to the right because a child it holds is.
    EXPECT_TRUE(object(1).expandableRight());
}

// A row with a long label and an edit above a row of buttons pushed right by a fill.
TEST_F(LayoutEngineTest, NestedRowsWithButtonsPushedRight) {
    DWLayoutIterator root = layout.setupLayout(1, true);
    DWLayoutIterator row = layout.addHBox(root, 10);
    layout.addLabel(row, 11, L"Your full name:");
    layout.addEdit(row, 12);
    DWLayoutIterator buttons = layout.addHBox(root, 20);
    layout.addFill(buttons, 21);
    layout.addButton(buttons, 22, L"OK");
    layout.addButton(buttons, 23, L"Cancel");
    layout.layoutWindow();
    // The label starts one pixel lower than the edit beside it, as in LabelAboveButton.
    EXPECT_EQ(bounds(11), (Bounds{14, 15, 111, 19}));
    EXPECT_EQ(bounds(12), (Bounds{133, 14, 60, 20}));
    // The fill takes what the button row lacks against the 179-pixel column: 179 - 75 - 4 - 75 =
    // 25, with no gap between it and OK.
    EXPECT_EQ(bounds(21), (Bounds{14, 48, 25, 0}));
    EXPECT_EQ(bounds(22), (Bounds{39, 48, 75, 22}));
    EXPECT_EQ(bounds(23), (Bounds{118, 48, 75, 22}));
    // The button row starts below the first row: 14 + 20 + 14 = 48.
    EXPECT_EQ(bounds(20), (Bounds{14, 48, 179, 22}));
    EXPECT_EQ(layout.width(), 207);
    // 48 + 22 + 14 = 84.
    EXPECT_EQ(layout.height(), 84);
    EXPECT_TRUE(object(22).moveableRight());
    EXPECT_TRUE(object(23).moveableRight());
    // The button row can move right but not down.
    EXPECT_FALSE(object(20).moveableDown());
}

TEST_F(LayoutEngineTest, GapsBetweenNeighbours) {
    DWLayoutIterator root = layout.setupLayout(1, false);
    layout.addEdit(root, 2);
    layout.addButton(root, 3, L"OK");
    DWLayoutIterator box = layout.addVBox(root, 4);
    layout.addCheckBox(box, 5, L"A");
    layout.addCheckBox(box, 6, L"B");
    layout.addButton(root, 7, L"Go");
    layout.layoutWindow();
    // edit 60, gap 8, button 75, box gap 14, check boxes (62 wide, stacked with no gap), box gap 14
    EXPECT_EQ(bounds(2).left, 14);
    EXPECT_EQ(bounds(3).left, 82);
    // Edit 14 to 74, plus 8 gives the button's 82, then 82 + 75 + 14 = 171 for the box.
    EXPECT_EQ(bounds(5), (Bounds{171, 14, 62, 20}));
    EXPECT_EQ(bounds(6), (Bounds{171, 34, 62, 20}));
    EXPECT_EQ(bounds(7).left, 247);
    // The box holds two 20-pixel check boxes, so the row is 40 high plus both margins.
    EXPECT_EQ(layout.height(), 40 + 28);
}

TEST_F(LayoutEngineTest, SpacingTable) {
    struct Case {
        DWLOType first, second;
        bool vertical;
        int gap;
    };
    const std::vector<Case> cases = {
        {DWLOType::Button, DWLOType::Button, false, 4},
        {DWLOType::Edit, DWLOType::Button, false, 8},
        {DWLOType::Edit, DWLOType::Edit, false, 8},
        {DWLOType::Edit, DWLOType::Edit, true, 4},
        {DWLOType::CheckBox, DWLOType::CheckBox, false, 6},
        {DWLOType::CheckBox, DWLOType::CheckBox, true, 0},
        {DWLOType::RadioGroup, DWLOType::RadioGroup, true, 0},
        {DWLOType::RadioGroup, DWLOType::RadioGroup, false, 6},
        {DWLOType::Label, DWLOType::Label, true, 8},
        {DWLOType::Button, DWLOType::HBox, false, 14},
        {DWLOType::VBox, DWLOType::Label, true, 14},
        {DWLOType::Fill, DWLOType::Button, false, 0},
        {DWLOType::Button, DWLOType::Space, false, 0},
        {DWLOType::RadioController, DWLOType::VBox, false, 0},
        {DWLOType::RadioController, DWLOType::Button, false, 0},
        {DWLOType::TabControl, DWLOType::Button, true, 8},
    };
    DWLayoutIterator root = layout.setupLayout(1, false);
    DWLayoutIterator first = layout.addButton(root, 2, L"");
    DWLayoutIterator second = layout.addButton(root, 3, L"");
    // Both objects are retyped in place for each case, so one pair of layout objects serves the
    // whole table; the failure message names the two types and the direction.
    for (const Case& c : cases) {
        first->setType(c.first);
        second->setType(c.second);
        EXPECT_EQ(layout.getSpacingBetweenLayoutObjects(first, second, c.vertical), c.gap)
            << int(c.first) << " " << int(c.second) << " " << c.vertical;
    }
}

TEST_F(LayoutEngineTest, ControlSizesFromText) {
    struct Case {
        DWLOType type;
        std::wstring text;
        int width, height;
    };
    const std::vector<Case> cases = {
        {DWLOType::Button, L"OK", 75, 22},           {DWLOType::Button, L"Apply changes", 108, 22},
        {DWLOType::Label, L"Name", 45, 19},          {DWLOType::Label, L"a\r\nb", 27, 48},
        {DWLOType::CheckBox, L"A", 62, 20},          {DWLOType::Edit, L"ignored text", 60, 20},
        {DWLOType::ComboBox, L"", 60, 20},           {DWLOType::ListBox, L"", 60, 50},
        {DWLOType::SmallButton, L"", 30, 22},        {DWLOType::ProgressBar, L"", 150, 16},
    };
    for (const Case& c : cases) {
        int width = 0, height = 0;
        calculateLayoutObjectSize(c.type, c.text, &width, &height);
        EXPECT_EQ(width, c.width) << int(c.type);
        EXPECT_EQ(height, c.height) << int(c.type);
    }
}

TEST_F(LayoutEngineTest, LabelWrapsWithinItsMaximumWidth) {
    DWLayoutIterator root = layout.setupLayout(1, true);
    // Both labels hold the same text: the first is capped at 60 so it wraps, the second is forced
    // wider than it needs and stays on one line.
    layout.addLabel(root, 2, L"one two three")->setMaxWidth(60);
    layout.addLabel(root, 3, L"one two three")->setMinWidth(200);
    layout.layoutWindow();
    // wrapped within 40 pixels: "one", "two", "three"
    EXPECT_EQ(bounds(2).width, 51);
    // Three wrapped lines give 62 in height, against 19 for the single line below.
    EXPECT_EQ(bounds(2).height, 62);
    EXPECT_EQ(bounds(3).width, 200);
    EXPECT_EQ(bounds(3).height, 19);
}

TEST_F(LayoutEngineTest, FailedMeasuringLeavesTheMinimumSize) {
    class FailingMeasurer : public forms::TextMeasurer {
    public:
        forms::Size MeasureText(const std::wstring&, const forms::Font&) const override {
            // Every measurement throws, so the calls below show the sizes used when text cannot be
            // measured; the test fails if the exception escapes.
            throw forms::Exception(L"Out of memory.");
        }
    };
    forms::setTextMeasurer(std::make_shared<FailingMeasurer>());
    int width = 0, height = 0;
    calculateLayoutObjectSize(DWLOType::Label, L"Some text", &width, &height);
    EXPECT_EQ(width, 1);
    // A label then takes a 1 by 16 size.
    EXPECT_EQ(height, 16);
    calculateLayoutObjectSize(DWLOType::Button, L"A very long caption here", &width, &height);
    // A button keeps its 75 by 22 minimum however long its caption.
    EXPECT_EQ(width, 75);
    EXPECT_EQ(height, 22);
}

TEST_F(LayoutEngineTest, RadioGroups) {
    DWLayoutIterator root = layout.setupLayout(1, true);
    // This group is given no items; the checks below show it is given the single item No Items.
    DWLayoutIterator empty = layout.addRadioGroup(root, 2, L"Choice");
    DWLayoutIterator two = layout.addRadioGroup(root, 3, L"Pick");
    two->addItem(L"A");
    two->addItem(L"B");
    layout.addRadioGroup(root, 4, L"Narrow")->setMaxWidth(50);
    layout.measureLayoutObjects(root);
    // Measuring alone respects the 50-pixel limit; the layout pass that follows is what overrides
    // it.
    EXPECT_EQ(bounds(4).width, 50);
    layout.layoutWindow();
    EXPECT_EQ(empty->items(), (ucstringlist{L"No Items"}));
    // The one-item group is 52 high and the two-item group 78, so each extra item adds 26.
    EXPECT_EQ(bounds(2), (Bounds{14, 14, 122, 52}));
    // Radio groups stack with no gap: 14 + 52 = 66.
    EXPECT_EQ(bounds(3), (Bounds{14, 66, 122, 78}));  // widened to the column
    EXPECT_EQ(bounds(4).width, 122);  // expandable: stretched across the column past its limit
    EXPECT_TRUE(object(2).expandableRight());
}

TEST_F(LayoutEngineTest, FillBetweenButtonsTakesTheFreeSpace) {
    DWLayoutIterator root = layout.setupLayout(1, false);
    // A minimum width on the root leaves 200 - 75 - 75 = 50 for the fill.
    root->setMinWidth(200);
    layout.addButton(root, 2, L"OK");
    layout.addFill(root, 3);
    layout.addButton(root, 4, L"Cancel");
    layout.layoutWindow();
    EXPECT_EQ(bounds(2), (Bounds{14, 14, 75, 22}));
    // No gap on either side of the fill: OK ends at 89, the fill runs 89 to 139 and Cancel starts
    // at 139.
    EXPECT_EQ(bounds(3), (Bounds{89, 14, 50, 0}));
    EXPECT_EQ(bounds(4), (Bounds{139, 14, 75, 22}));
    // 200 plus both margins.
    EXPECT_EQ(layout.width(), 228);
    EXPECT_TRUE(object(4).moveableRight());
}

TEST_F(LayoutEngineTest, FillAtEitherEndStartsEmpty) {
    DWLayoutIterator root = layout.setupLayout(1, false);
    layout.addFill(root, 2);
    layout.addButton(root, 3, L"OK");
    layout.addFill(root, 4);
    layout.layoutWindow();
    // With no minimum width on the root there is nothing to hand out, so both fills stay zero wide
    // and OK starts at the margin.
    EXPECT_EQ(bounds(2).width, 0);
    EXPECT_EQ(bounds(3).left, 14);
    EXPECT_EQ(bounds(4).width, 0);
    EXPECT_EQ(layout.width(), 75 + 28);
}

TEST_F(LayoutEngineTest, NarrowestExpandableChildrenShareFreeSpace) {
    DWLayoutIterator root = layout.setupLayout(1, false);
    // The minimum gives 120 pixels over what the three edits and their two gaps need.
    root->setMinWidth(60 + 8 + 60 + 8 + 200 + 120);
    layout.addEdit(root, 2);
    layout.addEdit(root, 3);
    layout.addEdit(root, 4)->setMinWidth(200);
    layout.layoutWindow();
    // The two narrowest edits share the 120 pixels, 60 each, and reach 120; the 200-pixel edit
    // gets nothing.
    EXPECT_EQ(bounds(2), (Bounds{14, 14, 120, 20}));
    EXPECT_EQ(bounds(3), (Bounds{142, 14, 120, 20}));
    // 142 + 120 + 8 = 270, and 270 + 200 + 14 = 484.
    EXPECT_EQ(bounds(4), (Bounds{270, 14, 200, 20}));
    EXPECT_EQ(layout.width(), 484);
}

TEST_F(LayoutEngineTest, RemainderOfTheShareStaysEmpty) {
    DWLayoutIterator root = layout.setupLayout(1, false);
    // Five spare pixels over 60 + 8 + 60, shared between two edits.
    root->setMinWidth(60 + 8 + 60 + 5);
    layout.addEdit(root, 2);
    layout.addEdit(root, 3);
    layout.layoutWindow();
    // Each edit gets 5 / 2 = 2, so 62 wide; the second starts at 14 + 62 + 8 = 84.
    EXPECT_EQ(bounds(2), (Bounds{14, 14, 62, 20}));
    EXPECT_EQ(bounds(3), (Bounds{84, 14, 62, 20}));
    EXPECT_EQ(bounds(1).width, 133);  // one pixel left over after the second edit
}

TEST_F(LayoutEngineTest, BorderedBoxPlacesChildrenInsideItsControl) {
    DWLayoutIterator root = layout.setupLayout(1, true);
    DWLayoutIterator box = layout.addVBox(root, 2);
    box->addFeature(BoxBorder);
    box->mutableText() = L"Options";
    layout.addCheckBox(box, 3, L"Alpha");
    layout.addCheckBox(box, 4, L"Beta");
    layout.addButton(root, 5, L"OK");
    DWLayoutIterator untitled = layout.addHBox(root, 6);
    untitled->addFeature(BoxBorder);
    layout.addButton(untitled, 7, L"Go");
    layout.layoutWindow();
    // The box is an 8-pixel left inset plus the 86-pixel Alpha check box plus a 10-pixel right
    // inset, and 22 + 40 + 24 = 86 high with its caption.
    EXPECT_EQ(bounds(2), (Bounds{14, 14, 104, 86}));
    // Child positions are relative to the box's own control, not the window.
    EXPECT_EQ(bounds(3), (Bounds{8, 22, 86, 20}));
    // Beta is 80 wide against Alpha's 86, one character shorter.
    EXPECT_EQ(bounds(4), (Bounds{8, 42, 80, 20}));
    EXPECT_EQ(bounds(5), (Bounds{14, 114, 75, 22}));
    // without a caption the bottom inset is 10: 75 + 18 by 22 + 32
    EXPECT_EQ(bounds(6), (Bounds{14, 150, 104, 54}));
    EXPECT_EQ(bounds(7), (Bounds{8, 22, 75, 22}));
    // The 104-pixel column plus both margins.
    EXPECT_EQ(layout.width(), 132);
    EXPECT_EQ(layout.height(), 14 + 86 + 14 + 22 + 14 + 54 + 14);
}

TEST_F(LayoutEngineTest, TabControlWithTwoPages) {
    DWLayoutIterator root = layout.setupLayout(1, true);
    DWLayoutIterator tabs = layout.addTabControl(root, 2);
    DWLayoutIterator general = layout.addTab(tabs, 3, L"General", true);
    layout.addLabel(general, 4, L"Hello");
    DWLayoutIterator more = layout.addTab(tabs, 5, L"More", true);
    layout.addButton(more, 6, L"OK");
    layout.addButton(more, 7, L"Cancel");
    layout.layoutWindow();
    EXPECT_EQ(bounds(2), (Bounds{14, 14, 95, 86}));
    // Both pages sit at the same place and take the size of the larger page, More, whose column is
    // 75 wide and 22 + 4 + 22 = 48 high.
    EXPECT_EQ(bounds(3), (Bounds{6, 4, 75, 48}));
    // Page children are placed relative to the page; the label keeps its one-pixel drop.
    EXPECT_EQ(bounds(4), (Bounds{0, 1, 51, 19}));
    EXPECT_EQ(bounds(5), (Bounds{6, 4, 75, 48}));
    EXPECT_EQ(bounds(6), (Bounds{0, 0, 75, 22}));
    EXPECT_EQ(bounds(7), (Bounds{0, 26, 75, 22}));
    // 95 + 28 by 86 + 28.
    EXPECT_EQ(layout.width(), 123);
    EXPECT_EQ(layout.height(), 114);
    EXPECT_TRUE(object(2).expandableRight());
    EXPECT_TRUE(object(2).expandableDown());
}

TEST_F(LayoutEngineTest, SpaceSizesAndExpansion) {
    DWLayoutIterator root = layout.setupLayout(1, true);
    DWLayoutIterator row = layout.addHBox(root, 2);
    DWLayoutIterator space = layout.addSpace(row, 3);
    layout.addButton(row, 4, L"A");
    layout.addButton(root, 5, L"B");
    DWLayoutIterator fixed = layout.addSpace(root, 6);
    fixed->setMinWidth(10);
    fixed->setMaxWidth(10);
    fixed->setMinHeight(7);
    layout.addButton(root, 7, L"C");
    layout.layoutWindow();
    // A space left free in a row may grow both ways, and its box and the button after it follow.
    EXPECT_TRUE(space->expandableRight());
    EXPECT_TRUE(space->expandableDown());
    EXPECT_TRUE(object(2).expandableRight());
    EXPECT_TRUE(object(4).moveableRight());
    EXPECT_TRUE(object(5).moveableDown());
    // Equal minimum and maximum widths pin the space at 10, so it cannot grow right but can still
    // grow down.
    EXPECT_FALSE(fixed->expandableRight());
    EXPECT_TRUE(fixed->expandableDown());
    EXPECT_EQ(bounds(6).width, 10);
    EXPECT_EQ(bounds(6).height, 7);
    // no gap on either side of a space: B ends at 14 + 22 + 14 + 22, C follows B's 7-pixel space
    EXPECT_EQ(bounds(5).top, 50);
    // B's 22 pixels plus its 7-pixel space, with no gaps, give C's top.
    EXPECT_EQ(bounds(7).top, 50 + 22 + 7);
}

TEST_F(LayoutEngineTest, EmptyBoxTakesOnlyItsGaps) {
    DWLayoutIterator root = layout.setupLayout(1, false);
    layout.addButton(root, 2, L"A");
    layout.addVBox(root, 3);
    layout.addButton(root, 4, L"B");
    layout.layoutWindow();
    EXPECT_EQ(bounds(3).width, 0);
    // The empty box is zero wide but both its 14-pixel gaps remain.
    EXPECT_EQ(bounds(4).left, 14 + 75 + 14 + 0 + 14);
}

TEST_F(LayoutEngineTest, SeparatorsAndSlidersFollowTheirBox) {
    DWLayoutIterator root = layout.setupLayout(1, true);
    layout.addSeparator(root, 2);
    DWLayoutIterator row = layout.addHBox(root, 3);
    layout.addSeparator(row, 4);
    DWLayoutIterator slider = layout.addSeparator(row, 5);
    slider->setType(DWLOType::Slider);
    layout.layoutWindow();
    // A separator in a column is 3 high.
    EXPECT_EQ(bounds(2).height, 3);
    // The same call in a row gives a vertical separator, 3 wide.
    EXPECT_EQ(bounds(4).width, 3);
    EXPECT_EQ(bounds(4).height, 25);  // grows right only, so it keeps its length in a row
    // A slider is 40 by 100, which sets the row's 100-pixel height.
    EXPECT_EQ(bounds(5).width, 40);
    EXPECT_EQ(bounds(5).height, 100);
    EXPECT_TRUE(object(2).expandableRight());
    EXPECT_EQ(bounds(2).width, 3 + 8 + 40);  // stretched across the column
}

TEST_F(LayoutEngineTest, PictureTakesTheResourceImageSize) {
    forms::setResourceImage(L"Plugin_Logo", std::make_shared<forms::Bitmap>(48, 32));
    DWLayoutIterator root = layout.setupLayout(1, false);
    // Setting the feature through object(2) after the add still counts, since nothing is measured
    // until layoutWindow.
    layout.addPicture(root, 2)->mutableText() = L"Plugin_Logo";
    object(2).addFeature(PictureFromResource);
    DWLayoutIterator wide = layout.addPicture(root, 3);
    wide->mutableText() = L"Plugin_Logo";
    wide->addFeature(PictureFromResource);
    // A minimum width wider than the image wins over the image's 48.
    wide->setMinWidth(60);
    layout.addPicture(root, 4)->mutableText() = L"Plugin_Logo";
    DWLayoutIterator missing = layout.addPicture(root, 5);
    missing->mutableText() = L"Nothing";
    missing->addFeature(PictureFromResource);
    layout.layoutWindow();
    EXPECT_EQ(bounds(2).width, 48);
    EXPECT_EQ(bounds(2).height, 32);
    EXPECT_EQ(bounds(3).width, 60);
    // Without PictureFromResource the name is not looked up, and the width stays 0.
    EXPECT_EQ(bounds(4).width, 0);
    // A name with no registered image also leaves the width at 0.
    EXPECT_EQ(bounds(5).width, 0);
}

TEST_F(LayoutEngineTest, MetricsAndSpacingTables) {
    DWLOMetrics metrics;
    getLayoutObjectMetrics(DWLOType::CheckBox, &metrics);
    EXPECT_TRUE(metrics.sizeToText);
    EXPECT_EQ(metrics.itemGap, 12);
    EXPECT_EQ(metrics.extraWidth, 36);
    getLayoutObjectMetrics(DWLOType::HBox, &metrics);
    EXPECT_EQ(metrics.height, 0);
    EXPECT_FALSE(metrics.expandRight);
    // A null output pointer must be accepted without crashing.
    getLayoutObjectMetrics(DWLOType::Button, nullptr);

    int32_t horizontal = -1, vertical = -1;
    getLayoutObjectSpacing(SpaceTabLeftTop, &horizontal, &vertical);
    EXPECT_EQ(horizontal, 6);
    EXPECT_EQ(vertical, 28);
    // Either output may be null; only the horizontal value is asked for here.
    getLayoutObjectSpacing(SpaceRadioGap, &horizontal, nullptr);
    EXPECT_EQ(horizontal, 6);
}

// Logs each window callback as text so tests can compare the exact order and arguments the layout
// uses.
class RecordingWindow : public DWLayoutWindow {
public:
    void positionLayoutObject(DWLayoutObject& layoutObject) override {
        calls.push_back(L"position " + std::to_wstring(layoutObject.objectID()));
    }
    void resizePrepare() override { calls.push_back(L"prepare"); }
    void resizeComplete() override { calls.push_back(L"complete"); }
    void setWindowSize(int32_t newWidth, int32_t newHeight, bool relative) override {
        calls.push_back(L"size " + std::to_wstring(newWidth) + L" " + std::to_wstring(newHeight) +
                        (relative ? L" relative" : L""));
    }
    std::vector<std::wstring> calls;
};

TEST_F(LayoutEngineTest, ResizeGivesTheWidthToExpandableChildren) {
    DWLayoutIterator root = layout.setupLayout(1, false);
    layout.addLabel(root, 2, L"Name:");
    layout.addEdit(root, 3);
    layout.layoutWindow();
    RecordingWindow window;
    layout.resizeLayout(247, 48, &window);
    // Only the two controls are positioned, between one prepare and one complete; the root gets no
    // call.
    EXPECT_EQ(window.calls, (std::vector<std::wstring>{L"prepare", L"position 2", L"position 3", L"complete"}));
    EXPECT_EQ(object(3).rLeft(), 73);
    // The window grew by 100 pixels, all given to the expandable edit: 60 + 100 = 160, while the
    // label keeps its place and width.
    EXPECT_EQ(object(3).rWidth(), 160);
    EXPECT_EQ(object(3).rHeight(), 20);
    EXPECT_EQ(object(2).rWidth(), 51);
    EXPECT_EQ(object(2).rLeft(), 14);
}

TEST_F(LayoutEngineTest, ResizeGivesTabPagesTheTabControlsNewSize) {
    DWLayoutIterator root = layout.setupLayout(1, true);
    DWLayoutIterator tabs = layout.addTabControl(root, 2);
    layout.addLabel(layout.addTab(tabs, 3, L"General", true), 4, L"Hello");
    DWLayoutIterator more = layout.addTab(tabs, 5, L"More", true);
    layout.addButton(more, 6, L"OK");
    layout.addButton(more, 7, L"Cancel");
    layout.layoutWindow();
    RecordingWindow window;
    layout.resizeLayout(223, 214, &window);
    // Each page's children are positioned before the page, and the pages before the tab control
    // that holds them.
    EXPECT_EQ(window.calls, (std::vector<std::wstring>{L"prepare", L"position 4", L"position 3", L"position 6",
                                                       L"position 7", L"position 5", L"position 2", L"complete"}));
    // Both dimensions grew by 100 (223 - 123 and 214 - 114), all given to the tab control.
    EXPECT_EQ(object(2).rWidth(), 195);
    EXPECT_EQ(object(2).rHeight(), 186);
    for (int page : {3, 5}) {
        EXPECT_EQ(object(page).rLeft(), 6);
        EXPECT_EQ(object(page).rTop(), 0);
        EXPECT_EQ(object(page).rWidth(), 175);
        // Each page grows by the same 100: 75 to 175 and 48 to 148; pages sit at top 0 here though
        // the first layout gave them 4.
        EXPECT_EQ(object(page).rHeight(), 148);
    }
}

TEST_F(LayoutEngineTest, CollapseAndExpandABox) {
    DWLayoutIterator root = layout.setupLayout(1, true);
    layout.addLabel(root, 2, L"Name");
    DWLayoutIterator box = layout.addVBox(root, 20);
    box->addFeature(BoxBorder);
    layout.addButton(box, 21, L"OK");
    layout.addButton(box, 22, L"Cancel");
    layout.layoutWindow();
    // The box starts below the label's 19-pixel slot with a 14-pixel gap: 14 + 19 + 14 = 47, and
    // 47 + 80 + 14 = 141.
    EXPECT_EQ(bounds(20), (Bounds{14, 47, 93, 80}));
    EXPECT_EQ(layout.height(), 141);

    RecordingWindow window;
    layout.collapseBox(20, &window);
    EXPECT_TRUE(box->collapsed());
    EXPECT_FALSE(box->visible());
    EXPECT_EQ(object(1).aHeight(), 33);
    EXPECT_EQ(layout.width(), 121);
    // Collapsing removes the box's 80 pixels: 141 - 80 = 61; the window is resized by -80
    // relative, and only the label above it is repositioned.
    EXPECT_EQ(layout.height(), 61);
    EXPECT_EQ(window.calls, (std::vector<std::wstring>{L"position 2", L"size 0 -80 relative"}));

    window.calls.clear();
    layout.collapseBox(20, &window);  // already collapsed
    layout.collapseBox(2, &window);   // not a box
    // Collapsing an already collapsed box or an ID that is not a box makes no window calls.
    EXPECT_TRUE(window.calls.empty());

    layout.expandBox(20, &window);
    EXPECT_TRUE(box->visible());
    EXPECT_EQ(object(1).aHeight(), 0);
    EXPECT_EQ(layout.height(), 141);
    // Expanding restores the full height and grows the window by the same 80, relative.
    EXPECT_EQ(window.calls.back(), L"size 0 80 relative");
}

}  // namespace

// An expandable edit first in a row makes the box after it moveable; the controls two plain boxes
// down sit in the same window and must move with it, or a resize leaves them behind.
TEST_F(LayoutEngineTest, MoveFlagsReachControlsInNestedPlainBoxes) {
    DWLayoutIterator root = layout.setupLayout(1, false);
    layout.addEdit(root, 2);
    DWLayoutIterator outer = layout.addVBox(root, 3);
    DWLayoutIterator inner = layout.addHBox(outer, 4);
    layout.addButton(inner, 5, L"Deep");
    DWLayoutIterator bordered = layout.addVBox(root, 6);
    bordered->addFeature(BoxBorder);
    layout.addButton(bordered, 7, L"Framed");
    layout.layoutWindow();
    // Moveable flags pass down through both plain boxes to the Deep button, since a plain box has
    // no control of its own to move.
    EXPECT_TRUE(object(3).moveableRight());
    EXPECT_TRUE(object(4).moveableRight());
    EXPECT_TRUE(object(5).moveableRight());
    // A bordered box moves as one control; its first child keeps its place inside it.
    EXPECT_TRUE(object(6).moveableRight());
    // Only the right-hand move is set; nothing makes the button moveable down.
    EXPECT_FALSE(object(5).moveableDown());
}

// A fill stretches along its box's main axis even when it was made for the other axis.
TEST_F(LayoutEngineTest, FillStretchesAlongItsBoxWhateverItsFlag) {
    DWLayoutIterator root = layout.setupLayout(1, false);
    layout.addButton(root, 2, L"A");
    DWLayoutIterator fill = layout.addFill(root, 3);
    fill->addFeature(FillVertical);
    layout.addButton(root, 4, L"B");
    layout.layoutWindow();
    // In this horizontal root the fill is expandable right and not down, whatever its FillVertical
    // feature.
    EXPECT_TRUE(object(3).expandableRight());
    EXPECT_FALSE(object(3).expandableDown());
    EXPECT_TRUE(object(4).moveableRight());
    // A null window is accepted, so the resize runs with no callbacks.
    layout.resizeLayout(layout.width() + 50, layout.height(), nullptr);
    // All 50 extra pixels go to the fill, so B moves right by exactly 50.
    EXPECT_EQ(object(4).rLeft(), bounds(4).left + 50);
}
