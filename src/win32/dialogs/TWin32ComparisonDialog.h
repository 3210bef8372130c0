#pragma once
// The comparison of the window's header with another one, as the layer describes it
// (presenter/Comparison.h): the summary line, the sixteen words side by side with their
// fields, the differing rows marked and with a tick box, "Übernehmen" beside "Schließen", the
// default.

#include "TWin32ModalDialog.h"

#include "presenter/Comparison.h"

#include <commctrl.h>

class TWin32ComparisonDialog : public TWin32ModalDialog, private TComparisonView {
public:
    enum TControlId : int { IdSummary = 101, IdWords };

    // ref_model must outlive the dialog.
    explicit TWin32ComparisonDialog(TComparison& ref_model) : m_model(ref_model) {}
    ~TWin32ComparisonDialog() override;

private:
    std::wstring Title() const override;
    SIZE DesignClientSize() const override { return {630, 400}; }
    void CreateControls() override;
    bool Confirm() override;
    bool Notify(const NMHDR& in_header, LRESULT& out_result) override;
    void Close(bool in_taken) override;
    // The model's ticks into the list's boxes (none on a row that does not differ) and
    // "Übernehmen" enabled as the model says.
    void ShowTicks();

    TComparison& m_model;
    bool m_showing = false; // the list changes because we fill it, not because the user ticks
    HFONT m_boldFont = nullptr;
    HIMAGELIST m_marks = nullptr;
};
