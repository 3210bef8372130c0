#pragma once
// "Frühere Stände": the layer's list of the device history's entries (EarlierStates.h) with
// "Vergleichen", "Übernehmen" and "Schließen"; the user's choice, double-clicks and buttons go
// to the layer.

#include "TWin32ModalDialog.h"

#include "presenter/EarlierStates.h"

class TWin32EarlierStatesDialog : public TWin32ModalDialog, private TEarlierStatesView {
public:
    enum TControlId : int { IdSummary = 101, IdEntries, IdCompare };

    explicit TWin32EarlierStatesDialog(TEarlierStates& ref_states) : m_states(ref_states) {}
    ~TWin32EarlierStatesDialog() override { m_states.SetView(nullptr); }

private:
    std::wstring Title() const override;
    SIZE DesignClientSize() const override { return {640, 360}; }
    void CreateControls() override;
    bool Confirm() override;
    bool Command(WORD in_id, WORD in_code, HWND in_control) override;
    bool Notify(const NMHDR& in_header, LRESULT& out_result) override;

    void ShowSummary(const std::string& in_text) override;
    void ShowRows(const std::vector<TEarlierStateRow>& in_rows) override;
    void ShowChosen(int in_row) override;
    void EnableCommands(bool in_compare, bool in_take) override;
    bool Confirm(const std::string& in_question) override;
    void Close() override;

    TEarlierStates& m_states;
    bool m_showing = false; // a choice the layer made is not reported back
};
