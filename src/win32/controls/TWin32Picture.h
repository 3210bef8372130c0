#pragma once
// The logo: a bitmap resource drawn into the control's box, shrunk to fit with its
// proportions kept and centred. Of the resource's sizes the smallest that is not smaller than
// the box is taken, so a denser screen gets the finer one.

#include "TWin32Control.h"

#include <vector>

class TWin32Picture : public TWin32Control {
public:
    ~TWin32Picture() override;

    // in_bitmaps: the resource ids of one picture, smallest first.
    void Create(HWND in_parent, std::vector<int> in_bitmaps);

private:
    bool Notified(UINT in_message, WPARAM in_w, LPARAM in_l, LRESULT& out_result) override;
    void Draw(const DRAWITEMSTRUCT& in_item);

    std::vector<HBITMAP> m_bitmaps;
};
