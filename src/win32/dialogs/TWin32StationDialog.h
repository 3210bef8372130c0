#pragma once
// "Serienbetrieb": the layer's batch commissioning dialog (StationDialog.h) with native
// controls. The ports and kept fields are list views with check boxes; a tile is a static
// control painted in the tile's colours. Enter in the serial field is the scanner's: it goes to
// the model, never to a button. The run's threads post a message to the dialog, whose
// procedure lets the model take their reports.

#include "TWin32ModalDialog.h"

#include "presenter/StationDialog.h"

#include <vector>

class TWin32StationDialog : public TWin32ModalDialog, private TStationView {
public:
    enum TControlId : int {
        IdRecipeWindow = 101,
        IdRecipeFile,
        IdRecipePath,
        IdRecipeChoose,
        IdPorts,
        IdKeep,
        IdSerialMode,
        IdSerialLabel,
        IdSerial,
        IdOperator,
        IdReportFolder,
        IdSummary,
        IdStart,
        IdRetry,
        IdTileFirst = 200, // one a ticked port, in the ports' order
    };
    // Posted by the run's threads.
    static constexpr UINT WakeMessage = WM_APP + 1;

    explicit TWin32StationDialog(TStationDialog& ref_model) : m_model(ref_model) {}
    ~TWin32StationDialog() override;

private:
    std::wstring Title() const override;
    SIZE DesignClientSize() const override { return {760, 600}; }
    void CreateControls() override;
    bool Confirm() override;
    bool Cancel() override;
    bool Command(WORD in_id, WORD in_code, HWND in_control) override;
    bool Notify(const NMHDR& in_header, LRESULT& out_result) override;
    bool OtherMessage(UINT in_message, WPARAM in_w, LPARAM in_l, INT_PTR& out_result) override;

    void ShowTiles(const std::vector<TStationTile>& in_tiles) override;
    void ShowCommands(bool in_choicesEnabled, bool in_startEnabled, bool in_retryEnabled) override;
    void ShowSerialField(const std::string& in_label, const std::string& in_text, bool in_enabled) override;
    void ShowRecipeFile(const std::string& in_path) override;
    void ShowSummary(const std::string& in_text) override;
    void ShowMessage(const std::string& in_text) override;
    void Close() override;

    HWND ChoiceList(const std::vector<TStationChoice>& in_choices, const TDesignRect& in_place, int in_id);
    void SetText(int in_id, const std::string& in_text);
    std::string TextOf(int in_id) const;

    TStationDialog& m_model;
    std::vector<TStationTile> m_tiles;
    std::vector<HWND> m_tileControls;
    std::vector<HBRUSH> m_tileBrushes;
    HFONT m_tileFont = nullptr;
    bool m_showing = false; // a text or tick the model set is not reported back
};
