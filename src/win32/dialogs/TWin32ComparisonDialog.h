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

    // Whether the system runs a high-contrast scheme.
    using THighContrastQuery = bool (*)();
    static bool SystemHighContrast();

    // ref_model must outlive the dialog; in_highContrast is asked when the dialog opens and
    // whenever the system's colours change.
    explicit TWin32ComparisonDialog(TComparison& ref_model, THighContrastQuery in_highContrast = SystemHighContrast)
        : m_model(ref_model), m_highContrastQuery(in_highContrast)
    {
    }
    ~TWin32ComparisonDialog() override;

private:
    std::wstring Title() const override;
    SIZE DesignClientSize() const override { return {630, 400}; }
    void CreateControls() override;
    bool Confirm() override;
    bool Notify(const NMHDR& in_header, LRESULT& out_result) override;
    void Close(bool in_taken) override;
    void SystemColoursChanged() override;
    // The change marks' images in the colour the model gives a differing row now, on the list.
    void MakeMarks();
    // The model's ticks into the list's boxes (none on a row that does not differ) and
    // "Übernehmen" enabled as the model says.
    void ShowTicks();

    TComparison& m_model;
    THighContrastQuery m_highContrastQuery;
    bool m_highContrast = false;
    int m_markSize = 0;
    bool m_showing = false; // the list changes because we fill it, not because the user ticks
    HFONT m_boldFont = nullptr;
};
