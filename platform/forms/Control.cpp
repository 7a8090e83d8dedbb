/*
 * Builds a tree of controls: each collection owns its children and sets their parent. A size
 * change flows down the tree, since setBounds calls layoutChildren, which calls setBounds on each
 * child. Focus is held by the nearest Form as its active control. Clearing a collection first
 * drops that active control when it lies in the removed subtree.
 */
#include "forms/Control.h"

#include "forms/Form.h"
#include "forms/FormsObjects.h"

namespace forms {

Control* ControlCollection::Add(std::unique_ptr<Control> control) {
    // A null control is not added, and null is answered.
    if (!control) return nullptr;
    Control* added = control.get();
    added->parent_ = &owner_;
    controls_.push_back(std::move(control));
    return added;
}

void ControlCollection::Clear() {
    Form* form = owner_.FindForm();
    if (form != nullptr && form->ActiveControl() != nullptr) {
        for (const auto& control : controls_) {
            bool holdsFocus = false;
            forEachControl(*control, [&](Control& c) { holdsFocus |= &c == form->ActiveControl(); });
            // Resets the form's pointer when the active control is any removed control or one of
            // its descendants, since those are destroyed just below.
            if (holdsFocus) form->activeControl_ = nullptr;
        }
    }
    controls_.clear();
}

Control::Control() : Control(false) {}

Control::Control(bool isForm) : controls_(*this) {
    detail::noteCreation(isForm ? FormsObjectKind::Form : FormsObjectKind::Control);
}

Control::~Control() {
    // Children go first, which also resets the form's active control if it was among them.
    controls_.Clear();
    detail::noteDialogDestruction();
}

void Control::setText(const std::wstring& text) {
    if (text == text_) return;
    text_ = text;
    EventArgs args;
    TextChanged.raise(*this, args);
}

void Control::setBounds(const Rectangle& bounds) {
    const forms::Size oldClient = ClientSize();
    bounds_ = bounds;
    const forms::Size newClient = ClientSize();
    // A move that keeps the client size neither relays out the children nor raises Resize.
    if (oldClient == newClient) return;
    layoutChildren(oldClient, newClient);
    EventArgs args;
    Resize.raise(*this, args);
}

void Control::layoutChildren(const forms::Size& oldClient, const forms::Size& newClient) {
    const int dw = newClient.Width - oldClient.Width;
    const int dh = newClient.Height - oldClient.Height;
    for (const auto& child : controls_) {
        Rectangle r = child->Bounds();
        const int anchor = child->Anchor();
        const bool left = anchor & AnchorLeft, right = anchor & AnchorRight;
        const bool top = anchor & AnchorTop, bottom = anchor & AnchorBottom;
        if (left && right) {
            r.Width += dw;
        } else if (right) {
            r.X += dw;
        } else if (!left) {
            // Integer halving: with dw = 20 an unanchored child moves 10. With dw = -3 it moves
            // -1, because the division truncates toward zero.
            r.X += dw / 2;
        }
        if (top && bottom) {
            r.Height += dh;
        } else if (bottom) {
            r.Y += dh;
        } else if (!top) {
            r.Y += dh / 2;
        }
        // setBounds recurses, so grandchildren are laid out to their parent's new size.
        child->setBounds(r);
    }
}

void Control::setVisible(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    EventArgs args;
    VisibleChanged.raise(*this, args);
}

Form* Control::FindForm() {
    Control* control = parent_;
    while (control != nullptr) {
        // The search starts at the parent and answers the nearest form above this control.
        if (Form* form = dynamic_cast<Form*>(control)) return form;
        control = control->parent_;
    }
    return nullptr;
}

bool Control::reachable() const {
    for (const Control* c = this; c != nullptr; c = c->parent_) {
        if (!c->enabled_ || !c->visible_) return false;
    }
    return true;
}

bool Control::Focus() {
    if (!focusable() || !reachable()) return false;
    Form* form = FindForm();
    // A control that is not on any form cannot take the focus.
    if (form == nullptr) return false;
    form->setActiveControl(this);
    return true;
}

bool Control::Focused() const {
    // The const_cast is needed because FindForm is not const.
    const Form* form = const_cast<Control*>(this)->FindForm();
    return form != nullptr && form->ActiveControl() == this;
}

void Control::ResumeLayout(bool) {
    // The count never goes below zero. The argument is not used.
    if (layoutSuspended_ > 0) --layoutSuspended_;
}

void Control::performUserClick() {
    // Click is raised even when the control cannot take the focus.
    Focus();
    EventArgs args;
    Click.raise(*this, args);
}

void Control::Dispose() {
    if (disposed_) return;
    controls_.Clear();
    disposed_ = true;
}

void forEachControl(Control& root, const std::function<void(Control&)>& visit) {
    visit(root);
    for (const auto& child : root.Controls()) forEachControl(*child, visit);
}

Control* findControlByTag(Control& root, int tag) {
    // root itself is never tested, only its descendants.
    for (const auto& child : root.Controls()) {
        if (child->Tag() == tag) return child.get();
        if (Control* found = findControlByTag(*child, tag)) return found;
    }
    return nullptr;
}

}  // namespace forms
