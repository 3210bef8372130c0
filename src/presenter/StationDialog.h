#pragma once
// "Extras -> Serienbetrieb ...": the commissioning station in the window, described once for
// both front ends. The user chooses the recipe (the window's words or a header file), ticks
// the ports to use and the fields each unit keeps, gives the serial numbers (a scanner types
// each into the serial field and presses Enter, one port after the other; or counted up from a
// first one; or the port stands in), the operator and the report folder. "Start" runs the
// station's sequence on every ticked port at once, off the window's thread (src/station);
// each port has a tile that shows waiting, the step running, PASS or FAIL with the reason, by
// colour and by word, and keeps its last result until that port's next unit begins. "Nur
// Fehlgeschlagene wiederholen" runs the failed units again with their ports and serial
// numbers into a new report. "Schließen" during a run cancels it at the next step boundary
// and, once the units stopped, says which were finished. The choices are remembered in the
// window's settings file.
//
// Threads: every member runs on the window's thread except Wake, which the run calls from its
// own threads whenever something changed; the front end then calls Poll on its thread.

#include "ConfigFiles.h"
#include "DeviceHistory.h"
#include "DialogParts.h"
#include "LimitsFile.h"
#include "StationReport.h"
#include "StationRun.h"
#include "Texts.h"
#include "uDisplayComPort.h"
#include "uSettingsHeader.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class TComPort;

enum class TStationSerialMode { Port, Scan, Count };
enum class TStationTileState { Waiting, Running, Passed, Failed };

// One port's tile. Word and Detail say what the colours say.
struct TStationTile {
    std::string Port;
    std::string Serial; // the unit the tile shows; empty before the port's first unit
    TStationTileState State = TStationTileState::Waiting;
    std::string Word;   // "wartet", "läuft", "PASS", "FAIL"
    std::string Detail; // the step that runs, or why the unit failed
    std::string Next;   // the serial number scanned for the port's next unit, as shown
    TRgb Background;
    TRgb Foreground;
};

// A line of a ticked list (ports, kept fields).
struct TStationChoice {
    std::string Text;
    bool Ticked = false;
};

// What the dialog shows beyond the choices the user makes. The view reports the user's
// edits, ticks and buttons; it does not report what the model showed.
class TStationView {
public:
    virtual ~TStationView() = default;
    virtual void ShowTiles(const std::vector<TStationTile>& in_tiles) = 0;
    // While a run goes on, the choices and "Start" take no input; "Schließen" always does.
    virtual void ShowCommands(bool in_choicesEnabled, bool in_startEnabled, bool in_retryEnabled) = 0;
    // The serial field's label ("Seriennummer scannen:", "Erste Seriennummer:", ...) and text.
    virtual void ShowSerialField(const std::string& in_label, const std::string& in_text, bool in_enabled) = 0;
    virtual void ShowRecipeFile(const std::string& in_path) = 0;
    // The line below the tiles: what runs, how the last run went, where its report is.
    virtual void ShowSummary(const std::string& in_text) = 0;
    // A box with OK: why a run cannot start, or which units a cancel left finished.
    virtual void ShowMessage(const std::string& in_text) = 0;
    // The dialog has done its work.
    virtual void Close() = 0;
};

// What the window gives the dialog.
struct TStationWindow {
    TSettingsHeader WindowHeader;  // the window's words, as the dialog was opened
    const TComPort* LinePort;      // the window's port: its line settings serve every unit
    TProtocolTimeouts Timeouts;    // the window's device time-outs
    const TDeviceHistory* History; // each unit's states go there, with its serial and operator
    // A recipe's fields (those not kept from each unit) must lie within these, as the window's
    // fields do: a recipe outside them goes to no unit.
    TLimits Limits = DefaultLimits();
    TConfigPlaces Places;          // where the window's settings file lives
    // The file prompt for a header file; nothing when the user cancelled.
    std::function<std::optional<std::string>()> PromptRecipeFile;
    // The window's language, which the dialog speaks.
    TLanguage Language = TLanguage::German;
};

class TStationDialog {
public:
    // Lists the system's ports; the ticks and choices remembered from the last run come back.
    explicit TStationDialog(TStationWindow in_window);
    // A run still going is cancelled and waited for.
    ~TStationDialog();
    TStationDialog(const TStationDialog&) = delete;
    TStationDialog& operator=(const TStationDialog&) = delete;

    // Called from the run's threads after each change: the front end calls Poll on its own
    // thread soon after. Set before a run starts.
    std::function<void()> Wake;

    // Everything fixed that the dialog shows.
    const std::string& Label(TText in_key) const; // a label or button: StationTitle, StationStart, ...
    std::vector<std::string> SerialModeTexts() const; // in TStationSerialMode's order

    // The choices as they stand (to fill the controls when the dialog opens).
    const std::vector<TStationChoice>& Ports() const { return m_ports; }
    const std::vector<TStationChoice>& KeptFields() const { return m_keep; }
    bool RecipeFromWindow() const { return m_recipeFromWindow; }
    const std::string& RecipeFile() const { return m_recipeFile; }
    TStationSerialMode SerialMode() const { return m_serialMode; }
    const std::string& Operator() const { return m_operator; }
    const std::string& ReportFolder() const { return m_reportFolder; }
    const std::vector<TStationTile>& Tiles() const { return m_tiles; }
    bool Running() const { return m_worker.joinable(); }

    // Shows everything on in_view (nullptr: none).
    void SetView(TStationView* in_view);

    // The user's edits and ticks.
    void TickPort(std::size_t in_index, bool in_ticked);
    void TickKeptField(std::size_t in_index, bool in_ticked);
    void UseWindowRecipe(bool in_fromWindow);
    void SetRecipeFile(const std::string& in_path);
    void ChooseRecipeFileClick();
    void SetSerialMode(TStationSerialMode in_mode);
    // The serial field's text as typed (counting: the first serial number).
    void SetSerialText(const std::string& in_text);
    // Enter in the serial field. Scanning: the number goes to the next ticked port that has
    // none yet, and the field is emptied for the next scan.
    void SerialEntered(const std::string& in_text);
    void SetOperator(const std::string& in_text);
    void SetReportFolder(const std::string& in_text);

    // The buttons; the dialog's close box counts as "Schließen".
    void StartClick();
    void RetryClick();
    void CloseClick();

    // Takes what the run reported since the last call into the tiles; at the run's end, says
    // how it went (and, when a close was asked for, which units were finished, then closes).
    void Poll();

private:
    struct TEvent;
    struct TRunState;

    void Show();
    void ShowTiles();
    void ShowCommands();
    void ShowSerialField();
    void ShowSummary(const std::string& in_text);
    void Message(const std::string& in_text);
    void RebuildTiles();
    TStationTile* TileOf(const std::string& in_port);
    void SetTile(TStationTile& ref_tile, TStationTileState in_state, const std::string& in_detail) const;
    std::string FailureText(const TUnitRecord& in_record) const;
    // Checks the choices and starts in_units; a message says what is wrong, and nothing is
    // sent then. False when nothing started.
    bool StartUnits(std::vector<TStationUnit> in_units);
    std::optional<TStationOptions> RunOptions();
    void Remember();
    void RunEnded();

    TStationWindow m_window;
    std::vector<TStationChoice> m_ports;
    std::vector<TStationChoice> m_keep;
    bool m_recipeFromWindow = true;
    std::string m_recipeFile;
    TStationSerialMode m_serialMode = TStationSerialMode::Port;
    std::string m_serialText;                 // counting: the first serial number
    std::vector<std::string> m_scannedSerials; // scanning: per port (m_ports' order), "" when none yet
    std::string m_operator;
    std::string m_reportFolder;
    std::vector<TStationTile> m_tiles;
    std::string m_summary;
    TStationView* m_view = nullptr;

    // The last run's units that failed: a retry works them again.
    std::vector<TStationUnit> m_failed;
    std::optional<TStationOptions> m_lastOptions;
    bool m_closeRequested = false;

    std::shared_ptr<TRunState> m_run; // shared with the run's threads
    std::thread m_worker;
};
