#pragma once
// "Frühere Stände": the device history's entries, newest first, each with the fields in which
// it differs from the window's words. The chosen entry can be compared with the window (the
// comparison dialog; also by a double-click on its row) or taken into the window as loading a
// file does; writing it to the device stays the user's "Schreiben". "Schließen" is the default
// button: taking an earlier state needs a deliberate choice. Nothing here talks to the device.
// A front end shows the title, columns and buttons as given and reports the user's choice,
// double-clicks and buttons; what they call of the window runs behind the window's guard.

#include "DeviceHistory.h"
#include "DialogParts.h"
#include "Texts.h"
#include "uSettingsHeader.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// One entry as the list shows it.
struct TEarlierStateRow {
    std::string Time;        // local time, "2026-12-13 11:42:07"
    std::string Port;        // as the entry's name carries it; marked when not the window's port
    std::string Kind;        // "gelesen", "geschrieben", "im EEPROM gespeichert"
    std::string Differences; // "IMax [mA] 1200 mA, Gain 30", "Alle Werte gleich.", or why it cannot be read
    bool OtherPort = false;  // kept from another port than the window's: maybe another unit's
};

// What the list shows. The view reports the user's choice and the buttons to the model; it
// does not report a choice that the model made (ShowChosen).
class TEarlierStatesView {
public:
    virtual ~TEarlierStatesView() = default;
    // The line above the list: where the history lives, or that it is empty.
    virtual void ShowSummary(const std::string& in_text) = 0;
    virtual void ShowRows(const std::vector<TEarlierStateRow>& in_rows) = 0;
    // -1: no row chosen.
    virtual void ShowChosen(int in_row) = 0;
    virtual void EnableCommands(bool in_compare, bool in_take) = 0;
    // Asks a yes/no question (the default: no); true for yes.
    virtual bool Confirm(const std::string& in_question) = 0;
    // The window took an entry: the list has done its work.
    virtual void Close() = 0;
};

// The window's side of the list: the comparison dialog (through the dialogs seam; what the
// user takes there, when anything) and taking a header into the window: in_taken, the entry's
// header in_entryHeader whole or in the rows the comparison had ticked. The window runs both
// behind its handler guard, so the list's own handlers need none.
struct TEarlierStatesWindow {
    std::function<std::optional<TSettingsHeader>(const std::string& in_title, const std::string& in_otherName,
                                                 const TSettingsHeader& in_window, const TSettingsHeader& in_other,
                                                 const std::string& in_otherSource)>
        ShowComparison;
    std::function<void(const TSettingsHeader& in_taken, const TSettingsHeader& in_entryHeader,
                       const THistoryEntry& in_entry)>
        TakeHeader;
    // The port the window works with; an entry of another one is marked, and taking it is
    // asked first. Empty: none, nothing is marked.
    std::string Port;
    // The window's language, which the list speaks.
    TLanguage Language = TLanguage::German;
};

class TEarlierStates {
public:
    // Reads the history's entries now; in_windowHeader is the window's header, which must
    // outlive this object. The newest entry starts chosen.
    TEarlierStates(const TDeviceHistory& in_history, const TSettingsHeader& in_windowHeader,
                   TEarlierStatesWindow in_window);

    enum TColumn { ColumnTime, ColumnPort, ColumnKind, ColumnDifferences, ColumnCount };

    // What the dialog shows whatever the entries.
    const std::string& Title() const;
    std::vector<TDialogColumn> Columns() const;
    const std::string& CompareText() const;
    const std::string& TakeText() const;
    const std::string& CloseText() const;

    // Shows everything on in_view (nullptr: none).
    void SetView(TEarlierStatesView* in_view);

    // The user's choice of a row (-1: none), a double-click on a row, and the buttons.
    void Choose(int in_row);
    void DoubleClick(int in_row);
    void CompareClick();
    void TakeClick();

    const std::vector<TEarlierStateRow>& Rows() const { return m_rows; }
    int Chosen() const { return m_chosen; }

private:
    struct TState {
        THistoryEntry Entry;
        std::optional<TSettingsHeader> Header; // none when the file cannot be read
    };
    const TState* ChosenState() const;
    void ShowCommands();
    // Takes in_taken (the chosen entry, whole or in part) into the window and closes the
    // list; of an entry of another port only when the user says so.
    void Take(const TState& in_state, const TSettingsHeader& in_taken);

    const TSettingsHeader& m_windowHeader;
    TEarlierStatesWindow m_window;
    std::string m_summary;
    std::vector<TState> m_states;
    std::vector<TEarlierStateRow> m_rows;
    int m_chosen = -1;
    TEarlierStatesView* m_view = nullptr;
};

// The fields (and the words without a field) whose words differ, with the entry's values:
// "IMax [mA] 1200 mA, Word 12 0x0007 (7)"; the comparison's "all equal" text when none does.
std::string DifferencesText(const TSettingsHeader& in_window, const TSettingsHeader& in_entry, TLanguage in_language);
// The kind's word in the list: "gelesen", "geschrieben", "im EEPROM gespeichert".
const std::string& HistoryKindText(THistoryKind in_kind, TLanguage in_language);
