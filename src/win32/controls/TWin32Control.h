#pragma once
// What every native control of the window shares: its handle, and the notifications that
// Win32 sends to a control's parent handed back to the control's own object (the parent
// only passes them on), so each control kind keeps its whole behaviour in its own file.

#include "Win32.h"

struct IAccessible;

#include <map>
#include <optional>
#include <string>

class TWin32Control {
public:
    TWin32Control() = default;
    TWin32Control(const TWin32Control&) = delete;
    TWin32Control& operator=(const TWin32Control&) = delete;
    virtual ~TWin32Control() = default;

    HWND Handle() const { return m_handle; }
    // Places the control at in_place (its parent's client coordinates, screen pixels); before
    // the control is created, where it will be created (under Wine, moving a window costs
    // about as much as creating it).
    void Place(const RECT& in_place);
    virtual void SetFont(HFONT in_font);
    void SetEnabled(bool in_enabled);
    bool Enabled() const;
    virtual void SetVisible(bool in_visible);
    virtual bool Visible() const;

    // What a screen reader says for in_window (this control's window or one of its parts)
    // where that is not its text; answered for the windows this control subclasses.
    void SetAccessibleName(HWND in_window, const std::wstring& in_name) { m_accessible[in_window].Name = in_name; }
    // The name set for in_window; nullptr for none.
    const std::wstring* AccessibleNameOf(HWND in_window) const
    {
        const auto named = m_accessible.find(in_window);
        return named == m_accessible.end() || !named->second.Name ? nullptr : &*named->second.Name;
    }
    // in_window is described by in_describedBy's text (a field by its range label), as it
    // reads when a screen reader asks.
    void SetAccessibleDescription(HWND in_window, HWND in_describedBy) { m_accessible[in_window].DescribedBy = in_describedBy; }
    // The object a screen reader gets for in_window where its name or description is set here
    // (the caller releases it); nullptr where the system's own object answers.
    IAccessible* AccessibleObject(HWND in_window) const;

    // For a parent window's procedure: passes WM_COMMAND, WM_NOTIFY, WM_DRAWITEM and the
    // WM_CTLCOLOR* messages on to the object of the control they come from. Colours of
    // controls that choose none are the window's. Returns false for other messages.
    static bool Reflect(UINT in_message, WPARAM in_w, LPARAM in_l, LRESULT& out_result);

protected:
    // Creates the control as a child of in_parent at its place (in_at: at another one, for a
    // control of several windows) and ties it to this object.
    HWND CreateChild(HWND in_parent, const wchar_t* in_class, const std::wstring& in_text, DWORD in_style,
                     DWORD in_exStyle = 0, const RECT* in_at = nullptr);
    // Moves the control's windows to in_place.
    virtual void MoveTo(const RECT& in_place);
    // Ties a further window (a part of this control) to this object.
    void Tie(HWND in_window);
    // A notification of one of this control's windows; true when handled.
    virtual bool Notified(UINT in_message, WPARAM in_w, LPARAM in_l, LRESULT& out_result);
    // Sends the messages of in_window (tied to this object) to WindowMessage first; every
    // window a control subclasses is of one class. Plain subclassing: comctl32's subclass
    // chain lives in a window property, which it looks up twice for every message, and under
    // Wine each look-up is a round trip to the server.
    void Subclass(HWND in_window);
    // A message of a subclassed window; by default its class's.
    virtual LRESULT WindowMessage(HWND in_window, UINT in_message, WPARAM in_w, LPARAM in_l);
    // Hands a message of a subclassed window on to its class.
    LRESULT ClassMessage(HWND in_window, UINT in_message, WPARAM in_w, LPARAM in_l) const;

    HWND m_handle = nullptr;
    RECT m_place = {0, 0, 0, 0};

private:
    static LRESULT CALLBACK SubclassProc(HWND in_window, UINT in_message, WPARAM in_w, LPARAM in_l);

    WNDPROC m_classProcedure = nullptr;
    // What a screen reader is told beyond the windows' texts.
    struct TAccessibleTexts {
        std::optional<std::wstring> Name;
        HWND DescribedBy = nullptr;
    };
    std::map<HWND, TAccessibleTexts> m_accessible;
};

// The text of a window, as UTF-8.
std::string WindowTextUtf8(HWND in_window);
// Moves the focus on from in_from as the Tab key does (in_backward: Shift+Tab): to the
// next Tab stop of its top-level window, its text highlighted as the dialog manager does.
void MoveFocusAsTab(HWND in_from, bool in_backward);
// The modifier keys held now, as the layer counts them.
unsigned ShiftStateNow();
// Gives in_window in_font, redrawn if it shows.
void SetWindowFont(HWND in_window, HFONT in_font);
// The dots per inch of in_window's screen (Windows 10's per-monitor value where there is one,
// else the system's).
int DotsPerInchOf(HWND in_window);
// The window's font face (Tahoma) at in_points for a screen of in_dotsPerInch.
HFONT MakeWindowFont(int in_points, int in_dotsPerInch, bool in_underline = false, bool in_bold = false);
