// Building, showing, closing, placing and freeing the platform window of a layout.
#include "dialogs/DW_DynamicWindow.h"

#include <algorithm>
#include <exception>

#include "core/Qor_Debug.h"
#include "dialogs/DW_DynamicWindowSupport.h"
#include "dialogs/DW_Separator.h"
#include "dialogs/DW_WinEvents.h"
#include "forms/Form.h"
#include "forms/ResourceSet.h"
#include "win/SystemParameters.h"

namespace {

// The size limit, in pixels, for the one direction a layout stretches in; applyWindowSizeLimits
// sets it as the maximum width or height and leaves the other side fixed.
constexpr int32_t maximumStretch = 3000;
// Where each radio button of a RadioGroup sits inside its group box: item i at left 8 and top 22 +
// i × 26, 20 pixels high. For example, the third item (index 2) sits at top 22 + 2 × 26 = 74.
constexpr int radioLeft = 8, radioTop = 22, radioHeight = 20, radioItemGap = 6;

// A trace line: only with the debug log and its extra information on.
void trace(const wchar_t* what) {
    // The wide string is built only after both checks pass, so a closed log costs only two calls.
    if (debugMode() != DebugModeOff && extraDebugInfo()) debugOutput(__FILE__, __LINE__, std::wstring(what));
}

// Rethrows the captured exception so it can be told apart by type. A forms::Exception gives its
// Message, a std::exception gives what() read as UTF-8, and anything else falls through to the
// fixed text.
ucstring thrownMessage(const std::exception_ptr& thrown) {
    try {
        std::rethrow_exception(thrown);
    } catch (const forms::Exception& e) {
        return e.Message();
    } catch (const std::exception& e) {
        return ucstringFromUTF8CStr(e.what());
    } catch (...) {
    }
    return L"Unknown Exception.";
}

// Reads std::current_exception, so it names the exception being handled only when called inside a
// catch handler, and every caller in this file calls it there.
ucstring winError() { return L"WinError: " + thrownMessage(std::current_exception()); }

// "Could not create WHAT: ID; TEXT; FAILURE", the text only when given.
void logNotCreated(const ucstring& what, const ucstring& idText, const ucstring* text, const ucstring& failure) {
    // The whole message is built inside MV_DEBUG, so nothing is concatenated while the log is off.
    // For example, what "Button Control", ID "12", text "OK" and a failure give "Could not create
    // Button Control: 12; OK; WinError: …".
    MV_DEBUG(L"Could not create " + what + L": " + idText + (text != nullptr ? L"; " + *text : ucstring()) + L"; " +
             failure);
}

// Centered is checked first, so an object with both label features is centered.
forms::ContentAlignment labelAlignment(const DWLayoutObject& object) {
    if (object.hasFeature(LabelCentered)) return forms::ContentAlignment::TopCenter;
    if (object.hasFeature(LabelRightAligned)) return forms::ContentAlignment::TopRight;
    return forms::ContentAlignment::TopLeft;
}

// Each of the four values is chosen on its own: the r-value when it is nonzero, else the plain
// one. An object with rLeft 0, left 10 and rTop 30 gets x 10 and y 30.
forms::Rectangle controlBounds(const DWLayoutObject& object) {
    return {object.rLeft() != 0 ? object.rLeft() : object.left(), object.rTop() != 0 ? object.rTop() : object.top(),
            object.rWidth() != 0 ? object.rWidth() : object.width(),
            object.rHeight() != 0 ? object.rHeight() : object.height()};
}

// Fills a sorted platform list with the object's entries one by one and puts the object's entries
// in the order the control shows them, so that an index means the same entry in both; answers where
// each original entry went.
template <class ListControl>
std::vector<int> fillEntries(ListControl& control, DWLayoutObject& object) {
    // position[k] is where original entry k sits in the control now.
    std::vector<int> position;
    for (const ucstring& item : object.items()) {
        // Add answers the index the entry landed at in the sorted list. Earlier entries at or
        // after that index move down one. For example, adding "b", "a", "c" gives b→0; then a→0
        // and b moves to 1; then c→2; the result is {1, 0, 2}.
        const int at = control.Add(item);
        for (int& earlier : position) {
            if (earlier >= at) ++earlier;
        }
        position.push_back(at);
    }
    // The object's items are replaced by the control's order, so later lookups by index match what
    // the control shows.
    object.mutableItems() = control.all();
    return position;
}

// A password field's text goes to the debug log as its length only.
ucstring loggedText(const DWLayoutObject& object) {
    // Only Edit objects with the password feature are masked. An eight-character password is
    // logged as "[8 characters]".
    if (object.type() == DWLOType::Edit && object.hasFeature(EditPassword))
        return L"[" + std::to_wstring(object.text().size()) + L" characters]";
    return object.text();
}

}  // namespace

// The destructor goes through destroyWindow, so the system drag setting is put back and the
// window, sink and tooltips are freed.
DynamicWindow::~DynamicWindow() { destroyWindow(); }

// Answers false and changes nothing when a window already exists or the layout is null. Past those
// checks the call keeps the layout even if building fails.
bool DynamicWindow::buildWindow(DWLayout* newLayout, int32_t windowLeft, int32_t windowTop, int32_t windowWidth,
                                int32_t windowHeight) {
    if (window_ != nullptr) {
        MV_DEBUG(L"buildWindow called, but window() is not NULL ... already built??");
        return false;
    }
    if (newLayout == nullptr) {
        MV_DEBUG(L"buildWindow called with a NULL layout.");
        return false;
    }
    layout_ = newLayout;
    // Stays true for the whole build and is cleared at the end on every path past the two early
    // returns.
    buildingWindow_ = true;
    // The layout is computed first because the title, client size and bounds read below come from
    // it.
    layout_->layoutWindow();

    bool built = false;
    // Becomes true only at the very end of the path where the form and the event handler both
    // exist. Every other outcome falls into the cleanup below.
    try {
        // A failed allocation is logged and leaves window_ null, which skips everything up to the
        // cleanup.
        window_ = new forms::Form();
    } catch (...) {
        MV_DEBUG(L"buildWindow couldn't allocate memory for a Form; " + winError());
    }
    if (window_ != nullptr) {
        const bool resizable = layout_->isResizable();
        // Each window type gets its own border and box settings; any other type keeps the form's
        // defaults.
        switch (type_) {
        case DWModalDialog:
            window_->setBorderStyle(resizable ? forms::FormBorderStyle::Sizable : forms::FormBorderStyle::FixedDialog);
            window_->ShowInTaskbar = false;
            window_->MinimizeBox = false;
            window_->MaximizeBox = false;
            break;
        case DWPlainWindow:
            window_->setBorderStyle(resizable ? forms::FormBorderStyle::Sizable : forms::FormBorderStyle::Fixed3D);
            window_->ControlBox = !hasFeature(DWWindowNoCloseBox);
            break;
        case DWFloatingWindow:
            window_->setBorderStyle(resizable ? forms::FormBorderStyle::SizableToolWindow
                                              : forms::FormBorderStyle::FixedToolWindow);
            window_->ShowInTaskbar = false;
            window_->ControlBox = hasFeature(DWWindowNoCloseBox);
            break;
        default: break;
        }
        window_->setText(layout_->title());
        // Width and height come from the layout just computed, and applyWindowSizeLimits below
        // reads the window size that results.
        window_->setClientSize({layout_->width(), layout_->height()});
        if (resizable) {
            applyWindowSizeLimits();
            // The full-window-drag setting is system-wide. The current value is saved in
            // dragFullWindowState_ and changed only when it differs from the layout's liveResize.
            // The cleanup below and destroyWindow restore it under the same condition.
            win::BOOL dragFull = win::FALSE;
            win::SystemParametersInfoW(win::SPI_GETDRAGFULLWINDOWS, 0, &dragFull, 0);
            dragFullWindowState_ = dragFull != win::FALSE;
            if (dragFullWindowState_ != layout_->liveResize()) {
                win::SystemParametersInfoW(win::SPI_SETDRAGFULLWINDOWS, layout_->liveResize() ? 1 : 0, nullptr, 0);
            }
        }
        try {
            // Without the event handler no controls are made, built stays false and the form is
            // deleted below.
            winEventsHandler_ = new DWWinEvents(this, window_, true);
        } catch (...) {
            MV_DEBUG(L"buildWindow: Could not create Event Handler object; " + winError());
        }
        if (winEventsHandler_ != nullptr) {
            winEventsHandler_->wireWindow(resizable);
            // Tooltips are optional: a failure is only logged, and the common setup skips hints
            // while toolTips_ is null.
            try {
                toolTips_ = new forms::ToolTip();
            } catch (...) {
                MV_DEBUG(L"buildWindow: Could not create ToolTips object; " + winError());
            }
            // Builds the whole control tree recursively from the layout's root object, with the
            // form as the first parent.
            createControls(layout_->mutableLayout().begin(), window_);
            // Runs after every control exists, because anchoring walks the built control tree and
            // matches controls by tag.
            setAnchors(window_);
            window_->StartPosition = type_ == DWModalDialog    ? forms::FormStartPosition::CenterScreen
                                     : type_ == DWPlainWindow ? forms::FormStartPosition::WindowsDefaultLocation
                                                              : forms::FormStartPosition::CenterParent;
            // Either nonzero size only triggers a relayout to the client size the form has now.
            // The given numbers themselves are not applied here.
            if (windowWidth != 0 || windowHeight != 0) {
                const forms::Size client = window_->ClientSize();
                layout_->resizeLayout(client.Width, client.Height, this);
            }
            // positionWindow switches StartPosition to Manual, overriding the choice made just
            // above.
            if (windowLeft != 0 || windowTop != 0) positionWindow(windowLeft, windowTop);
            built = true;
        }
    }
    // On failure the drag setting is restored under the same test as in destroyWindow, and the
    // half-built form is deleted. layout_ remains set.
    if (!built && window_ != nullptr) {
        if (layout_->isResizable() && dragFullWindowState_ != layout_->liveResize()) {
            win::SystemParametersInfoW(win::SPI_SETDRAGFULLWINDOWS, dragFullWindowState_ ? 1 : 0, nullptr, 0);
        }
        delete window_;
        window_ = nullptr;
    }
    // Runs after all controls have been created and given their values, whether or not the build
    // succeeded.
    if (winEventsHandler_ != nullptr) winEventsHandler_->disableEvents = false;
    buildingWindow_ = false;
    return built;
}

// Minimum: the whole window as it is now. Maximum: wider only, or taller only, up to 3000 pixels when
// the layout stretches one way.
void DynamicWindow::applyWindowSizeLimits() {
    // With a 400×300 window stretching right only, the minimum is 400×300 and the maximum
    // 3000×300. When the layout stretches both ways or neither, no maximum is set here.
    const forms::Size size = window_->Size();
    window_->setMinimumSize(size);
    if (layout_->resizableRight() && !layout_->resizableDown()) {
        window_->setMaximumSize({maximumStretch, size.Height});
    } else if (layout_->resizableDown() && !layout_->resizableRight()) {
        window_->setMaximumSize({size.Width, maximumStretch});
    }
}

// Creates the platform control for one layout object, gives it that object's properties, and hands
// it to the parent, which takes ownership. An allocation failure is logged and returns early, so
// that object's children are never created either.
void DynamicWindow::createControls(DWLayoutIterator layoutObject, forms::Control* parent) {
    DWLayoutObject& object = *layoutObject;
    const int32_t id = object.objectID();
    const ucstring idText = std::to_wstring(id);

    // The tag set here is the object ID that getLayoutObjectByID and anchorControls later use to
    // find the control. Containers pass false and set their enabled state after their children.
    auto common = [&](forms::Control& control, bool setEnabled) {
        control.setTag(id);
        control.setBounds(controlBounds(object));
        if (setEnabled) control.setEnabled(object.enabled());
        control.setVisible(object.visible());
        if (toolTips_ != nullptr && !object.hint().empty()) toolTips_->SetToolTip(&control, object.hint());
    };
    auto refused = [&](const wchar_t* what, bool withText) {
        const ucstring text = withText ? loggedText(object) : ucstring();
        logNotCreated(what + ucstring(L" Control"), idText, withText ? &text : nullptr, winError());
    };
    // Children of plain boxes and bordered group boxes are created inside the given container.
    auto children = [&](forms::Control* container) {
        for (auto* child = layoutObject.node->first_child; child != nullptr; child = child->next_sibling) {
            createControls(DWLayoutIterator(child), container);
        }
    };

    switch (object.type()) {
    case DWLOType::TabControl: {
        trace(L"TabControl");
        // A tab control without pages creates nothing at all.
        if (layoutObject.node->first_child == nullptr) return;
        std::unique_ptr<forms::TabControl> tabs;
        try {
            tabs = std::make_unique<forms::TabControl>();
        } catch (...) {
            refused(L"Tab", false);
            return;
        }
        // The properties are set directly rather than through common, so the tab control itself
        // gets no tooltip.
        tabs->HotTrack = true;
        tabs->Multiline = false;
        tabs->setTag(id);
        tabs->setBounds(controlBounds(object));
        tabs->setEnabled(object.enabled());
        tabs->setVisible(object.visible());
        // Each child node of the tab object is a page. A page that cannot be allocated is logged
        // and skipped, and the remaining pages are still made.
        for (auto* pageNode = layoutObject.node->first_child; pageNode != nullptr; pageNode = pageNode->next_sibling) {
            DWLayoutObject* page = &pageNode->data;
            std::unique_ptr<forms::TabPage> tabPage;
            try {
                tabPage = std::make_unique<forms::TabPage>();
            } catch (...) {
                logNotCreated(L"Tab Page", std::to_wstring(page->objectID()), &page->text(), winError());
                continue;
            }
            tabPage->setTag(page->objectID());
            tabPage->setText(page->text());
            tabPage->setVisible(page->visible());
            tabPage->setEnabled(page->enabled());
            // AddPage takes the page over and answers it, so the page's own children are created
            // inside the added page.
            forms::TabPage* added = tabs->AddPage(std::move(tabPage));
            for (auto* child = pageNode->first_child; child != nullptr; child = child->next_sibling) {
                createControls(DWLayoutIterator(child), added);
            }
        }
        const int32_t value = object.value();
        // The stored value counts from 1; anything outside 1 to TabCount selects the first tab.
        // For example, value 3 with two tabs selects index 0.
        tabs->setSelectedIndex(value >= 1 && value <= tabs->TabCount() ? value - 1 : 0);
        parent->Controls().Add(std::move(tabs));
        return;
    }
    case DWLOType::HBox:
    case DWLOType::VBox: {
        // An unbordered box makes no control of its own; its children go straight into the box's
        // parent.
        const bool bordered = object.hasFeature(BoxBorder);
        trace(bordered ? L"HBox or VBox -- with a border" : L"HBox or VBox");
        if (layoutObject.node->first_child == nullptr) return;
        if (!bordered) {
            children(parent);
            return;
        }
        std::unique_ptr<forms::GroupBox> group;
        try {
            group = std::make_unique<forms::GroupBox>();
        } catch (...) {
            logNotCreated(L"GroupBox Control for HBox/VBox", idText, &object.text(), winError());
            return;
        }
        group->setText(object.text());
        common(*group, false);
        children(group.get());
        // The group's enabled state is applied only after its children have been added.
        group->setEnabled(object.enabled());
        parent->Controls().Add(std::move(group));
        return;
    }
    case DWLOType::Button:
    case DWLOType::SmallButton: {
        const bool small = object.type() == DWLOType::SmallButton;
        trace(small ? L"SmallButton" : L"Button");
        std::unique_ptr<forms::Button> button;
        try {
            button = std::make_unique<forms::Button>();
        } catch (...) {
            refused(small ? L"Small Button" : L"Button", true);
            return;
        }
        button->setText(object.text());
        common(*button, true);
        // Only full-size buttons can become the accept or cancel button. The default button is
        // also recorded for the event handler.
        if (!small && object.hasFeature(ButtonDefault)) {
            window_->setAcceptButton(button.get());
            winEventsHandler_->defaultButton = button.get();
        }
        if (!small && object.hasFeature(ButtonCancel)) window_->setCancelButton(button.get());
        winEventsHandler_->wireButton(*button);
        parent->Controls().Add(std::move(button));
        return;
    }
    case DWLOType::Label: {
        const bool hyperlink = object.hasFeature(LabelHyperlink);
        trace(hyperlink ? L"Label -- hyperlink label" : L"Label -- normal label");
        std::unique_ptr<forms::Label> label;
        try {
            label = std::make_unique<forms::Label>();
        } catch (...) {
            refused(hyperlink ? L"Hyperlink Label" : L"Label", true);
            return;
        }
        // Labels keep the exact bounds from the layout rather than sizing to their text.
        label->AutoSize = false;
        label->AutoEllipsis = false;
        label->TextAlign = labelAlignment(object);
        label->setText(object.text());
        // Hyperlink labels get a hand cursor, an underlined font and blue text, and are wired for
        // clicks. Mnemonic handling is turned off for plain labels only.
        if (hyperlink) {
            label->setHandCursor(true);
            label->setFont(forms::Font(label->Font(), forms::FontStyle::Underline));
            label->setForeColor(forms::Color::FromArgb(0, 0, 255));
        } else {
            label->UseMnemonic = false;
        }
        common(*label, true);
        if (hyperlink) winEventsHandler_->wireHyperlink(*label);
        parent->Controls().Add(std::move(label));
        return;
    }
    case DWLOType::Edit: {
        trace(L"Edit");
        std::unique_ptr<forms::TextBox> edit;
        try {
            edit = std::make_unique<forms::TextBox>();
        } catch (...) {
            refused(L"Edit", true);
            return;
        }
        edit->ReadOnly = object.hasFeature(EditReadOnly);
        // A single-line field with EditAcceptsTab is switched to multiline so that Tab can be
        // typed, while AcceptsReturn stays off.
        if (!object.hasFeature(EditMultiLine)) {
            edit->Multiline = false;
            if (object.hasFeature(EditAcceptsTab)) {
                edit->AcceptsTab = true;
                edit->Multiline = true;
                edit->AcceptsReturn = false;
            }
            edit->setText(object.text());
            edit->UseSystemPasswordChar = object.hasFeature(EditPassword);
        } else {
            edit->AcceptsTab = object.hasFeature(EditAcceptsTab);
            edit->Multiline = true;
            edit->AcceptsReturn = true;
            edit->scrollBars = forms::ScrollBars::Vertical;
            edit->WordWrap = true;
            edit->setText(stringlistJoinWithLineEnding(object.items(), StringLineEndingTypeCRLF));
            edit->Select(0, 0);
        }
        common(*edit, true);
        winEventsHandler_->wireEdit(*edit);
        parent->Controls().Add(std::move(edit));
        return;
    }
    case DWLOType::CheckBox: {
        trace(L"CheckBox");
        std::unique_ptr<forms::CheckBox> check;
        try {
            check = std::make_unique<forms::CheckBox>();
        } catch (...) {
            refused(L"CheckBox", true);
            return;
        }
        check->setText(object.text());
        // Any positive value checks the box; zero or a negative value leaves it clear.
        check->setChecked(object.value() > 0);
        common(*check, true);
        winEventsHandler_->wireCheckBox(*check);
        parent->Controls().Add(std::move(check));
        return;
    }
    case DWLOType::RadioGroup: {
        trace(L"RadioGroup");
        std::unique_ptr<forms::GroupBox> group;
        try {
            group = std::make_unique<forms::GroupBox>();
        } catch (...) {
            refused(L"RadioGroup", true);
            return;
        }
        group->setText(object.text());
        common(*group, false);
        // Every radio button is 20 pixels narrower than its group box.
        const int width = group->Bounds().Width - 20;
        for (int32_t index = 0; index < object.itemCount(); ++index) {
            std::unique_ptr<forms::RadioButton> radio;
            try {
                radio = std::make_unique<forms::RadioButton>();
            } catch (...) {
                const ucstring item = object.itemAtIndex(index);
                logNotCreated(L"RadioButton Control for RadioGroup", idText, &item, winError());
                continue;
            }
            // Each radio button's tag is offset from the group's ID by (index + 1) steps, so the
            // buttons never share the group's tag. For example, index 0 of group 40 gets 40 +
            // kRadioTagStep.
            radio->setTag(id + (index + 1) * kRadioTagStep);
            radio->setText(object.itemAtIndex(index));
            radio->setBounds(radioLeft, radioTop + index * (radioHeight + radioItemGap), width, radioHeight);
            forms::RadioButton* added = group->Controls().Add(std::move(radio));
            // Here the value counts from 0, unlike the tab control's. It is applied after the
            // button is added to the group.
            if (index == object.value()) added->setChecked(true);
            winEventsHandler_->wireRadioGroupButton(*added);
        }
        // As with bordered boxes, the enabled state is applied after the children exist.
        group->setEnabled(object.enabled());
        parent->Controls().Add(std::move(group));
        return;
    }
    case DWLOType::RadioButton: {
        trace(L"RadioButton");
        std::unique_ptr<forms::RadioButton> radio;
        try {
            radio = std::make_unique<forms::RadioButton>();
        } catch (...) {
            refused(L"RadioButton", true);
            return;
        }
        radio->setText(object.text());
        bool found = false;
        // A standalone radio button is checked when its controller's selected item equals this
        // button's ID as text. For example, controller items {"12", "13"} with value 1 check the
        // button whose ID is 13.
        DWLayoutIterator controller = layout_->findLayoutObjectWithID(object.associateID(), &found);
        if (found && controller->type() == DWLOType::RadioController) {
            radio->setChecked(controller->itemAtIndex(controller->value()) == idText);
        }
        common(*radio, true);
        winEventsHandler_->wireRadioButton(*radio);
        parent->Controls().Add(std::move(radio));
        return;
    }
    case DWLOType::ComboBox: {
        trace(L"ComboBox");
        std::unique_ptr<forms::ComboBox> combo;
        try {
            combo = std::make_unique<forms::ComboBox>();
        } catch (...) {
            refused(L"ComboBox", true);
            return;
        }
        const bool editable = object.hasFeature(ComboBoxEditable);
        combo->DropDownStyle = editable ? forms::ComboBoxStyle::DropDown : forms::ComboBoxStyle::DropDownList;
        if (object.hasFeature(ComboBoxAutoComplete)) {
            combo->autoCompleteMode = forms::AutoCompleteMode::Append;
            combo->autoCompleteSource = forms::AutoCompleteSource::CustomSource;
            // The autocomplete source takes the items in their original order, before fillEntries
            // reorders them.
            combo->AutoCompleteCustomSource = object.items();
        }
        combo->setSorted(object.hasFeature(ComboBoxSorted));
        const std::vector<int> position = fillEntries(*combo, object);
        // Only an editable combo box shows the object's text; a drop-down list instead selects its
        // value below.
        if (editable) combo->setText(object.text());
        common(*combo, true);
        winEventsHandler_->wireComboBox(*combo, editable);
        forms::ComboBox* added = parent->Controls().Add(std::move(combo));
        if (!editable) {
            const int32_t value = object.value();
            // The stored value indexes the original order and is remapped to the control's order,
            // then written back. For example, with items b, a, c and value 0 ("b"), position[0] is
            // 1, so index 1 is stored and selected.
            if (value >= 0 && value < static_cast<int32_t>(position.size())) {
                object._setValue(position[static_cast<std::size_t>(value)]);
                added->setSelectedIndex(object.value());
            }
        }
        return;
    }
    case DWLOType::ListBox: {
        trace(L"ListBox");
        std::unique_ptr<forms::ListBox> list;
        try {
            list = std::make_unique<forms::ListBox>();
        } catch (...) {
            refused(L"ListBox", true);
            return;
        }
        list->MultiColumn = false;
        list->selectionMode =
            object.hasFeature(ListBoxMultiSelect) ? forms::SelectionMode::MultiExtended : forms::SelectionMode::One;
        list->setSorted(object.hasFeature(ListBoxSorted));
        // The list box's entries are reordered like a combo box's, but no value is selected here.
        fillEntries(*list, object);
        common(*list, true);
        winEventsHandler_->wireListBox(*list);
        parent->Controls().Add(std::move(list));
        return;
    }
    case DWLOType::Separator: {
        trace(L"Separator");
        std::unique_ptr<MySeparator> separator;
        try {
            separator = std::make_unique<MySeparator>();
        } catch (...) {
            refused(L"Separator", false);
            return;
        }
        const forms::Rectangle bounds = controlBounds(object);
        // The line's direction follows the bounds: wider than tall gives a bottom line, otherwise
        // a right one. For example, 200×2 gives SeparatorBottom.
        separator->setShape(bounds.Width > bounds.Height ? SeparatorBottom : SeparatorRight);
        separator->setStyle(MySeparatorStyle::Lowered);
        common(*separator, false);
        parent->Controls().Add(std::move(separator));
        return;
    }
    case DWLOType::Picture: {
        trace(L"Picture");
        // Only pictures from a resource are made; any other picture object creates no control.
        if (!object.hasFeature(PictureFromResource)) return;
        auto pictureRefused = [&](const ucstring& failure) {
            logNotCreated(L"Picture Control", idText, &object.text(),
                          L"An exception was thrown loading the image resource: " + failure);
        };
        std::shared_ptr<const forms::Bitmap> image;
        try {
            // Loading can fail in two ways: by throwing, or by answering no image. Each is logged
            // with its own failure text.
            image = forms::resourceImage(object.text());
        } catch (...) {
            pictureRefused(thrownMessage(std::current_exception()));
            return;
        }
        if (!image) {
            pictureRefused(L"no image of that name");
            return;
        }
        std::unique_ptr<forms::PictureBox> picture;
        try {
            picture = std::make_unique<forms::PictureBox>();
        } catch (...) {
            pictureRefused(thrownMessage(std::current_exception()));
            return;
        }
        picture->Image = image;
        picture->imageName = object.text();
        picture->SizeMode = object.hasFeature(PictureStretch) ? forms::PictureBoxSizeMode::StretchImage
                                                              : forms::PictureBoxSizeMode::CenterImage;
        common(*picture, true);
        parent->Controls().Add(std::move(picture));
        return;
    }
    case DWLOType::Space:
    case DWLOType::Fill:
    // Spacing objects and radio controllers create no control of their own.
    case DWLOType::RadioController: trace(L"RadioController, Fill, or Space"); return;
    case DWLOType::ProgressBar:
    case DWLOType::Slider:
    case DWLOType::WebView:
    case DWLOType::CameraView:
        // Kinds no dialog of the plug-in makes; the platform stand-in has no control for them.
        logNotCreated(ucstring(object.type() == DWLOType::ProgressBar ? L"ProgressBar"
                               : object.type() == DWLOType::Slider    ? L"Slider"
                               : object.type() == DWLOType::WebView   ? L"WebView"
                                                                      : L"Picture") +
                          L" Control",
                      idText, nullptr, L"WinError: not available on this platform");
        return;
    default:
        // The log line shows the type as its integer value, the object ID and the object's text.
        MV_DEBUG(L"Unknown control type: " + std::to_wstring(static_cast<int32_t>(object.type())) + L"; ID: " + idText +
                 L"; " + object.text());
        return;
    }
}

void DynamicWindow::setAnchors(forms::Control* container) {
    // Builds the ID-to-object map once per call and hands it to the recursive pass.
    if (container == nullptr || layout_ == nullptr) return;
    anchorControls(container, DWLayoutObjectsByID(*layout_));
}

void DynamicWindow::anchorControls(forms::Control* container,
                                   const std::unordered_map<int32_t, DWLayoutObject*>& objects) {
    for (const auto& control : container->Controls()) {
        const auto found = objects.find(control->Tag());
        // Radio buttons are never anchored. All controls, radio buttons included, are still
        // searched for children below.
        if (found != objects.end() && dynamic_cast<forms::RadioButton*>(control.get()) == nullptr) {
            const DWLayoutObject& object = *found->second;
            // Expanding wins over moving in each direction. For example, expandableRight with
            // moveableDown gives Top|Left|Right, then Top is swapped for Bottom, leaving
            // Left|Right|Bottom.
            int anchor = forms::AnchorTop | forms::AnchorLeft;
            if (object.expandableRight()) {
                anchor = forms::AnchorTop | forms::AnchorLeft | forms::AnchorRight;
            } else if (object.moveableRight()) {
                anchor = forms::AnchorTop | forms::AnchorRight;
            }
            if (object.expandableDown()) {
                anchor |= forms::AnchorBottom;
            } else if (object.moveableDown()) {
                anchor = (anchor & ~forms::AnchorTop) | forms::AnchorBottom;
            }
            control->setAnchor(anchor);
        }
        anchorControls(control.get(), objects);
    }
}

void DynamicWindow::dwShow() {
    // Does nothing without a window or while it is already open.
    if (window_ == nullptr || isOpen_) return;
    closingWindow_ = false;
    if (type_ == DWModalDialog) {
        isOpen_ = true;
        try {
            // ShowDialog blocks until the dialog closes. isOpen_ is true for that whole time, and
            // the values are saved afterwards even if showing threw.
            window_->ShowDialog();
        } catch (...) {
            MV_DEBUG(L"dwShow: Could not show the window; " + winError());
        }
        isOpen_ = false;
        saveValues();
    } else if (type_ == DWFloatingWindow) {
        isOpen_ = true;
        window_->Show();
    }
}

void DynamicWindow::dwClose() {
    if (window_ == nullptr || !isOpen_) return;
    // For a modal dialog, setting the result ends ShowDialog, and dwShow then clears isOpen_ and
    // saves. For a floating window both happen here.
    closingWindow_ = true;
    if (type_ == DWModalDialog) {
        window_->setDialogResult(forms::DialogResult::OK);
    } else if (type_ == DWFloatingWindow) {
        window_->Hide();
        isOpen_ = false;
        saveValues();
    }
}

void DynamicWindow::destroyWindow() {
    if (window_ == nullptr) return;
    // The drag setting is restored only when buildWindow changed it, by the same test it used.
    if (layout_ != nullptr && layout_->isResizable() && dragFullWindowState_ != layout_->liveResize()) {
        win::SystemParametersInfoW(win::SPI_SETDRAGFULLWINDOWS, dragFullWindowState_ ? 1 : 0, nullptr, 0);
    }
    // The window goes first: its controls hold the sink's handlers.
    delete window_;
    window_ = nullptr;
    delete winEventsHandler_;
    winEventsHandler_ = nullptr;
    delete toolTips_;
    toolTips_ = nullptr;
}

void DynamicWindow::positionWindow(int32_t newLeft, int32_t newTop) {
    if (window_ == nullptr) return;
    const forms::Rectangle area = forms::Screen::WorkingArea();
    const forms::Size size = window_->Size();
    // A coordinate of -1 centers the window in the working area. With a 1920×1040 area at 0,0 and
    // a 400×300 window, left is (1920 − 400) / 2 = 760 and top is (1040 − 300) / 2 = 370.
    int32_t left = newLeft == -1 ? area.X + (area.Width - size.Width) / 2 : newLeft;
    int32_t top = newTop == -1 ? area.Y + (area.Height - size.Height) / 2 : newTop;
    // A window reaching past the working area's right or bottom edge is pulled back so its far
    // edge sits on that edge.
    if (left + size.Width > area.X + area.Width) left = area.X + area.Width - size.Width;
    if (top + size.Height > area.Y + area.Height) top = area.Y + area.Height - size.Height;
    // A window larger than the working area keeps its top-left corner on the screen.
    left = std::max(left, 0);
    top = std::max(top, 0);
    window_->StartPosition = forms::FormStartPosition::Manual;
    window_->setLocation({left, top});
    // If the platform placed the window somewhere other than where it was asked, the same offset
    // is assumed to repeat and is applied the other way. For example, asking 100 and getting 120
    // asks again for 120 + 2 × (100 − 120) = 80, never below 0.
    const int32_t actualTop = window_->Location().Y;
    if (actualTop != top) window_->setLocation({left, std::max(0, actualTop + 2 * (top - actualTop))});
}

void DynamicWindow::setWindowSize(int32_t newWidth, int32_t newHeight, bool relative) {
    if (window_ == nullptr || layout_ == nullptr) return;
    // Both limits are cleared first so that the old minimum and maximum cannot hold back the new
    // size. They are then rebuilt from the new size.
    window_->setMinimumSize({0, 0});
    window_->setMaximumSize({0, 0});
    forms::Size client{newWidth, newHeight};
    // Relative sizes are added to the current client size. For example, 400×300 with (50, −20)
    // becomes 450×280.
    if (relative) {
        const forms::Size current = window_->ClientSize();
        client = {current.Width + newWidth, current.Height + newHeight};
    }
    window_->setClientSize(client);
    applyWindowSizeLimits();
}

void DynamicWindow::resizePrepare() {
    // Callers pair this with resizeComplete around a batch of moves, so layout is suspended once
    // and resumed once.
    if (window_ != nullptr) window_->SuspendLayout();
}

void DynamicWindow::resizeComplete() {
    if (window_ != nullptr) window_->ResumeLayout();
}

void DynamicWindow::positionLayoutObject(DWLayoutObject& layoutObject) {
    if (window_ == nullptr) return;
    const DWLOType type = layoutObject.type();
    const bool boxWithControl =
        DWLOTypeIsBox(type) && (layoutObject.hasFeature(BoxTabPage) || layoutObject.hasFeature(BoxBorder));
    // Types numbered 0 or below have no control, apart from tab controls and boxes that are a tab
    // page or have a border.
    if (static_cast<int32_t>(type) <= 0 && type != DWLOType::TabControl && !boxWithControl) return;
    forms::Control* control = getLayoutObjectByID(window_, layoutObject.objectID());
    // A tab control places its pages itself.
    if (control == nullptr || dynamic_cast<forms::TabPage*>(control) != nullptr) return;
    const bool visible = control->Visible();
    // A visible control is hidden while it moves and shown again afterwards; a hidden one stays
    // hidden.
    if (visible) control->Hide();
    control->setBounds(controlBounds(layoutObject));
    if (visible) control->Show();
}

bool DynamicWindow::getLayoutObjectBounds(int32_t objectID, int32_t& outLeft, int32_t& outTop, int32_t& outWidth,
                                          int32_t& outHeight, bool convertToGlobal) {
    // Width and height are zeroed first, but on failure left and top keep whatever the caller had
    // in them.
    outWidth = 0;
    outHeight = 0;
    if (window_ == nullptr) return false;
    forms::Control* control = getLayoutObjectByID(window_, objectID);
    if (control == nullptr) return false;
    int32_t left = 0, top = 0;
    // Adds up locations up the parent chain until the form is reached, giving coordinates relative
    // to the form's client area.
    for (forms::Control* c = control; c != nullptr && c != window_; c = c->Parent()) {
        left += c->Location().X;
        top += c->Location().Y;
    }
    // Global coordinates add the window position plus an estimate of the frame. For example, a
    // 16×39 frame, the window at (100, 50) and the control at (10, 20) give left 100 + 10 + 8 =
    // 118 and top 50 + 20 + 39 − 8 = 101.
    if (convertToGlobal) {
        const forms::Size frame = window_->frameSize();
        left += window_->Location().X + frame.Width / 2;
        top += window_->Location().Y + frame.Height - frame.Width / 2;
    }
    outLeft = left;
    outTop = top;
    outWidth = control->Size().Width;
    outHeight = control->Size().Height;
    return true;
}

forms::Control* DynamicWindow::getLayoutObjectByID(forms::Control* container, int32_t objectID) const {
    // Looks the control up by the tag createControls set, which is the object ID, and answers null
    // when no container is given.
    return container == nullptr ? nullptr : forms::findControlByTag(*container, objectID);
}
