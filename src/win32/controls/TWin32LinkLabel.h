#pragma once
// The homepage link: a label that notifies its clicks, shows the hand cursor over it, and
// draws its text in the system's menu-highlight colour (underlined by its font).

#include "TWin32Label.h"

#include <functional>

class TWin32LinkLabel : public TWin32Label {
public:
    void Create(HWND in_parent);

    std::function<void()> OnClick;

private:
    bool Notified(UINT in_message, WPARAM in_w, LPARAM in_l, LRESULT& out_result) override;
    // The hand cursor.
    LRESULT WindowMessage(HWND in_window, UINT in_message, WPARAM in_w, LPARAM in_l) override;
};
