#pragma once
// A radio group shown from its model: a group box with plain radio buttons beside it (their
// notifications reach the window, not the box). Nothing toggles itself: a click or an arrow
// key reports the item to the model and shows it; the Tab key entering the group (which Win32
// makes a click of an unchecked item) chooses nothing.

#include "TWin32Control.h"

#include "presenter/FieldModels.h"

#include <string>
#include <vector>

class TWin32RadioGroup : public TWin32Control, private TRadioGroupView {
public:
    explicit TWin32RadioGroup(TRadioGroupModel& ref_model);
    ~TWin32RadioGroup() override;

    // The group box, then the items in their order (the Tab order).
    void Create(HWND in_parent);
    void SetFont(HFONT in_font) override;
    // The caption (in_item -1) or an item's text.
    void SetText(int in_item, const std::string& in_text);
    HWND Item(int in_index) const;
    TRadioGroupModel& Model() { return m_model; }

private:
    void ShowItemIndex(int in_index) override;
    bool Notified(UINT in_message, WPARAM in_w, LPARAM in_l, LRESULT& out_result) override;
    // The box fills in_place; the items share its inside below the caption.
    void MoveTo(const RECT& in_place) override;
    int IndexOf(HWND in_item) const;
    // The user chose in_item (an enabled one): shown, then reported.
    void Choose(HWND in_item);
    // The items' messages.
    LRESULT WindowMessage(HWND in_window, UINT in_message, WPARAM in_w, LPARAM in_l) override;

    TRadioGroupModel& m_model;
    std::vector<HWND> m_items;
    bool m_takingFocus = false; // an item is taking the focus
};
