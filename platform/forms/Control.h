// Windows and controls of the Forms stand-in: the control base with its bounds, tag, text, state,
// anchors, children and events, and the controls the dialogs make (Controls.h), inside a modal Form
// (Form.h).
//
// Choices of this stand-in:
// - Events are raised synchronously, handlers in the order added; a text, check or selection set to
//   the value it already has raises nothing.
// - Anchors: when a container's size changes, each child keeps its distance to the edges it is
//   anchored to; anchored to both edges of an axis it stretches; to neither, it keeps its centre.
// - Focus belongs to the form: focusing a control raises Leave on the control that had it, then
//   Enter on the new one. Only enabled, visible buttons, text boxes, check boxes, radio buttons,
//   combo boxes, list boxes and tab controls take the focus.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "forms/Drawing.h"
#include "forms/FormsTypes.h"

namespace forms {

class Control;
class Form;

enum AnchorStyles : int { AnchorNone = 0, AnchorTop = 1, AnchorBottom = 2, AnchorLeft = 4, AnchorRight = 8 };

struct EventArgs {};

struct KeyPressEventArgs {
    wchar_t KeyChar = 0;
    bool Handled = false;
};

// An event of a control: handlers run in the order added; the sender is the control that raises it.
template <class Args>
class ControlEvent {
public:
    using Handler = std::function<void(Control& sender, Args& e)>;

    void operator+=(Handler handler) { handlers_.push_back(std::move(handler)); }
    void raise(Control& sender, Args& e) const {
        const std::vector<Handler> running = handlers_;
        for (const Handler& handler : running) handler(sender, e);
    }
    void clear() { handlers_.clear(); }
    std::size_t handlerCount() const { return handlers_.size(); }

private:
    std::vector<Handler> handlers_;
};

// A control's children, in the order added (which is also the tab order).
class MVDESKTOP_API ControlCollection {
public:
    explicit ControlCollection(Control& owner) : owner_(owner) {}
    // Takes the control over; answers it.
    Control* Add(std::unique_ptr<Control> control);
    template <class T>
    T* Add(std::unique_ptr<T> control) {
        T* added = control.get();
        Add(std::unique_ptr<Control>(std::move(control)));
        return added;
    }
    int Count() const { return static_cast<int>(controls_.size()); }
    Control* operator[](int index) const { return controls_[static_cast<std::size_t>(index)].get(); }
    auto begin() const { return controls_.begin(); }
    auto end() const { return controls_.end(); }
    void Clear();

private:
    Control& owner_;
    std::vector<std::unique_ptr<Control>> controls_;
};

class MVDESKTOP_API Control {
public:
    Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;
    virtual ~Control();

    // The kind as @show prints it: "Button", "TextBox", ...
    virtual std::wstring kindName() const { return L"Control"; }

    int Tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    const std::wstring& Name() const { return name_; }
    void setName(const std::wstring& name) { name_ = name; }

    virtual std::wstring Text() const { return text_; }
    virtual void setText(const std::wstring& text);

    const Rectangle& Bounds() const { return bounds_; }
    void setBounds(const Rectangle& bounds);
    void setBounds(int x, int y, int width, int height) { setBounds(Rectangle{x, y, width, height}); }
    forms::Size Size() const { return {bounds_.Width, bounds_.Height}; }
    void setSize(const forms::Size& size) { setBounds({bounds_.X, bounds_.Y, size.Width, size.Height}); }
    Point Location() const { return {bounds_.X, bounds_.Y}; }
    void setLocation(const Point& point) { setBounds({point.X, point.Y, bounds_.Width, bounds_.Height}); }
    // The client area's size; the whole size for controls, less the frame for forms.
    virtual forms::Size ClientSize() const { return Size(); }

    bool Enabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool Visible() const { return visible_; }
    void setVisible(bool visible);
    void Show() { setVisible(true); }
    void Hide() { setVisible(false); }
    int Anchor() const { return anchor_; }
    void setAnchor(int anchor) { anchor_ = anchor; }
    const forms::Font& Font() const { return font_; }
    void setFont(const forms::Font& font) { font_ = font; }
    Color ForeColor() const { return foreColor_; }
    void setForeColor(const Color& color) { foreColor_ = color; }
    const std::wstring& toolTipText() const { return toolTip_; }
    void setToolTipText(const std::wstring& text) { toolTip_ = text; }
    bool handCursor() const { return handCursor_; }
    void setHandCursor(bool hand) { handCursor_ = hand; }

    ControlCollection& Controls() { return controls_; }
    const ControlCollection& Controls() const { return controls_; }
    Control* Parent() const { return parent_; }
    // The form this control is on (itself for a form), or null.
    virtual Form* FindForm();

    // Whether it and every container above it are enabled and visible.
    bool reachable() const;
    virtual bool focusable() const { return false; }
    bool Focus();
    bool Focused() const;

    void SuspendLayout() { ++layoutSuspended_; }
    void ResumeLayout(bool performLayout = true);
    int layoutSuspendCount() const { return layoutSuspended_; }

    // A click of the scripted user on this control.
    virtual void performUserClick();

    ControlEvent<EventArgs> Click;
    ControlEvent<EventArgs> DoubleClick;
    ControlEvent<EventArgs> Enter;
    ControlEvent<EventArgs> Leave;
    ControlEvent<KeyPressEventArgs> KeyPress;
    ControlEvent<EventArgs> TextChanged;
    ControlEvent<EventArgs> VisibleChanged;
    ControlEvent<EventArgs> Resize;
    ControlEvent<EventArgs> MouseUp;

    void Dispose();
    bool IsDisposed() const { return disposed_; }

protected:
    friend class ControlCollection;
    friend class Form;

    // For a form: counted and failed as a form rather than a control.
    explicit Control(bool isForm);

    // Moves the children after a size change, by their anchors.
    virtual void layoutChildren(const forms::Size& oldClient, const forms::Size& newClient);

    std::wstring text_;

private:
    int tag_ = 0;
    std::wstring name_;
    Rectangle bounds_;
    bool enabled_ = true;
    bool visible_ = true;
    int anchor_ = AnchorTop | AnchorLeft;
    forms::Font font_ = forms::Font::dialogFont();
    Color foreColor_;
    bool handCursor_ = false;
    std::wstring toolTip_;
    Control* parent_ = nullptr;
    ControlCollection controls_;
    int layoutSuspended_ = 0;
    bool disposed_ = false;
};

// Walks the control and its descendants depth first, each control before its children.
MVDESKTOP_API void forEachControl(Control& root, const std::function<void(Control&)>& visit);
// The first control below root, depth first (each control before its children), whose tag is tag;
// null when none.
MVDESKTOP_API Control* findControlByTag(Control& root, int tag);

}  // namespace forms
