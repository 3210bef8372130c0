#pragma once
// The comparison of the window's header with another one: a summary line (with where the
// other side came from), the sixteen words side by side with their fields, the differing rows
// marked, and "Übernehmen" (only when something differs) beside "Schließen", the default.

#include "TWin32ModalDialog.h"

#include "HeaderDifferences.h"
#include "uSettingsHeader.h"

#include <commctrl.h>

#include <string>
#include <vector>

class TWin32CompareDialog : public TWin32ModalDialog {
public:
    enum TControlId : int { IdSummary = 101, IdWords };

    TWin32CompareDialog(std::string in_title, std::string in_otherName, const TSettingsHeader& in_window,
                        const TSettingsHeader& in_other, std::string in_otherSource);
    ~TWin32CompareDialog() override;

private:
    std::wstring Title() const override;
    SIZE DesignClientSize() const override { return {630, 400}; }
    void CreateControls() override;
    bool Notify(const NMHDR& in_header, LRESULT& out_result) override;

    std::string m_title, m_otherName, m_otherSource;
    TSettingsHeader m_window, m_other;
    std::vector<TWordDifference> m_differing;
    HFONT m_boldFont = nullptr;
    HIMAGELIST m_marks = nullptr;
};
