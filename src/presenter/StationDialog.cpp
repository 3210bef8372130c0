/*
 * Runs one recipe onto several units at once and shows each unit as a tile. The constructor
 * restores the last choices from the window's settings file. The setters change them only while no
 * run is underway. StartClick checks them, opens a TWindowUnitPort per ticked port, begins the
 * report and starts a worker thread over a shared TRunState. That thread pushes TEvent values
 * under TRunState::Mutex and calls Wake; Poll, on the window's thread, drains them into the tiles
 * and calls RunEnded after the last event, which joins the thread and keeps the failed units for
 * RetryClick.
 */
#include "StationDialog.h"

#include "DevicePortDefaults.h"
#include "EarlierStates.h"
#include "FileAccess.h"
#include "IniFile.h"
#include "LanguageSetting.h"
#include "PortMessages.h"
#include "SettingsFields.h"
#include "Sha256.h"
#include "StationSerials.h"
#include "TComPort.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <set>
#include <stdexcept>
#include <utility>

namespace {

// The window's settings file keeps the last choices here.
const char* const Section = "station";
// Port names hold no ';' on any system the tool runs on; field keys no ','.
const char PortSeparator = ';';

// Always returns at least one part: an empty text gives one empty part, and "a;;b" gives "a", ""
// and "b".
std::vector<std::string> Split(const std::string& in_text, char in_separator)
{
    std::vector<std::string> parts;
    std::size_t begin = 0;
    for (std::size_t end; (end = in_text.find(in_separator, begin)) != std::string::npos; begin = end + 1)
        parts.push_back(in_text.substr(begin, end - begin));
    parts.push_back(in_text.substr(begin));
    return parts;
}

// Without the blanks around it (a scanner's or a typed name may bring some).
std::string Trimmed(const std::string& in_text)
{
    // Strips only blanks and tabs, so "  A17 " becomes "A17"; a text of blanks alone becomes
    // empty.
    const std::size_t first = in_text.find_first_not_of(" \t");
    return first == std::string::npos ? std::string() : in_text.substr(first, in_text.find_last_not_of(" \t") - first + 1);
}

// The separator goes before a part only once the text built so far is non-empty; {"a", "b"} with
// ", " gives "a, b".
std::string Joined(const std::vector<std::string>& in_parts, const std::string& in_separator)
{
    std::string text;
    for (const std::string& part : in_parts) text += (text.empty() ? "" : in_separator) + part;
    return text;
}

// A unit's port through the device layer, with the window's line settings and time-outs. Its
// failures are the window's port messages, so a tile says them as the window's boxes do; the
// history keeps each state with the unit's serial number and the operator.
class TWindowUnitPort : public TStationUnitPort {
public:
    // Builds a port of its own, named "station", instead of sharing the window's, so each unit's
    // thread has its own line; only the line settings are copied from the window's port.
    TWindowUnitPort(const TComPort& in_linePort, const std::string& in_port, const TProtocolTimeouts& in_timeouts,
                    const TDeviceHistory& in_history, std::mutex& ref_historyMutex, THistoryUnit in_unit,
                    TLanguage in_language)
        : m_port("station"), m_history(in_history), m_historyMutex(ref_historyMutex), m_unit(std::move(in_unit)),
          m_language(in_language)
    {
        // The device defaults come first so that the window's line settings copied below override
        // them.
        SetDevicePortDefaults(m_port);
        m_port.SetBaudRate(in_linePort.BaudRate());
        m_port.SetCustomBaudRate(in_linePort.CustomBaudRate());
        m_port.SetDataBits(in_linePort.DataBits());
        m_port.SetStopBits(in_linePort.StopBits());
        m_port.Parity = in_linePort.Parity;
        m_port.FlowControl = in_linePort.FlowControl;
        m_port.SetPort(in_port);
        // The device is given a pointer to m_port; m_port is declared before m_device, so it is
        // destroyed after the device that points at it.
        m_device = std::make_unique<TDisplayComPort>(&m_port, in_timeouts);
    }

    // Raises std::runtime_error with the window's message when the port cannot be opened.
    void Open()
    {
        // The command returns 0, so only a thrown error counts as a failure here; Guarded then
        // closes the port and raises the window's message.
        Guarded([&] {
            m_device->doConnect();
            return 0;
        });
    }

    // A failure to keep the history entry raises, so a caller never receives a header whose
    // earlier state is missing from the history.
    TSettingsHeader ReadBeforeWrite() override
    {
        const TSettingsHeader held = ReadBack();
        // What the unit held must be kept before anything is sent to it.
        const std::string failure = Keep(THistoryKind::Read, held);
        if (!failure.empty()) throw std::runtime_error(FormatText(TText::StationHistoryNotKept, {failure}, m_language));
        return held;
    }
    // Only a failed command raises here; what Keep returns is not checked after a write.
    void Write(const TSettingsHeader& in_header) override
    {
        Guarded([&] { return m_device->WriteDisplayHeader(in_header); });
        Keep(THistoryKind::Written, in_header);
    }
    TSettingsHeader ReadBack() override
    {
        TSettingsHeader header;
        Guarded([&] { return m_device->ReadDisplayHeader(header); });
        return header;
    }
    // As with Write, the unit's failure to store raises, but a history entry that cannot be kept
    // does not.
    void Store(const TSettingsHeader& in_stored) override
    {
        Guarded([&] { return m_device->WriteEEPROM(); });
        Keep(THistoryKind::Stored, in_stored);
    }
    // Any std::exception from the read means no answer. Guarded has then closed the port, and the
    // next command connects again because Guarded connects whenever the port is closed.
    bool Answers() override
    {
        try {
            ReadBack();
            return true;
        } catch (const std::exception&) {
            return false;
        }
    }
    void Close() override { m_device->doDisConnect(); }

private:
    // Runs a command of the protocol; a failure closes the port (an adapter pulled out is not
    // used again) and raises the window's message for it.
    template <typename Command>
    void Guarded(Command in_command)
    {
        // Connects on demand, so a command after a failure, or after Close, opens the port again
        // before it runs.
        int32_t result = 0;
        try {
            if (!m_device->isConnected()) m_device->doConnect();
            result = in_command();
        } catch (const std::exception& error) {
            // Whether the port was open is taken before closing it, because the message tells a
            // failure to open from a failure on an open line.
            const bool connected = m_device->isConnected();
            m_device->doDisConnect();
            throw std::runtime_error(PortErrorMessage(m_port.Port(), error, connected, m_language).text);
        }
        // A non-zero result is the protocol's own failure code; it too closes the port, and its
        // message comes from PortResultMessage.
        if (result == 0) return;
        m_device->doDisConnect();
        throw std::runtime_error(PortResultMessage(m_port.Port(), result, m_language).text);
    }

    // The history's entry; why it could not be kept (empty when it was). Units take turns.
    std::string Keep(THistoryKind in_kind, const TSettingsHeader& in_header)
    {
        // The mutex belongs to the run and is shared by all of the run's ports, so entries from
        // the units' threads are added one at a time.
        std::lock_guard<std::mutex> lock(m_historyMutex);
        return m_history.Add(in_kind, m_port.Port(), in_header, std::chrono::system_clock::now(), TDurability::Flushed, m_unit);
    }

    TComPort m_port;
    std::unique_ptr<TDisplayComPort> m_device;
    const TDeviceHistory& m_history;
    std::mutex& m_historyMutex;
    THistoryUnit m_unit;
    TLanguage m_language;
};

// Indexed by the TStationStep's integer value, so this order must follow the enum's.
const TText StepTexts[] = {TText::StationStepRead,  TText::StationStepWrite,          TText::StationStepReadBack,
                           TText::StationStepStore, TText::StationStepReadAfterStore, TText::StationStepPowerCycle};

const std::string& StepText(TStationStep in_step, TLanguage in_language)
{
    return Text(StepTexts[static_cast<int>(in_step)], in_language);
}

} // namespace

// What a unit's thread reports, taken into the tiles on the window's thread.
struct TStationDialog::TEvent {
    // A step event fills Step, a finished unit fills Record, and the closing event has End set
    // with an empty Port and Serial.
    std::string Port;
    std::string Serial;
    std::optional<TStationStep> Step;  // a step began
    std::optional<TUnitRecord> Record; // the unit finished
    bool End = false;                  // every unit finished
};

// What the run's threads share with the window's thread.
struct TStationDialog::TRunState {
    // Held by a shared_ptr in both the dialog and the worker's lambda, so it lives until the last
    // of them lets go.
    std::vector<TStationUnit> Units;
    // Ports[i] belongs to Units[i]; StartUnits fills them in the same order.
    std::vector<std::unique_ptr<TStationUnitPort>> Ports; // each taken by its unit's thread
    TStationOptions Options;
    std::unique_ptr<TStationReport> Report;
    std::function<void()> Wake;
    // Set by the window's thread through CloseClick or the destructor, and read by the units
    // through CancelRequested.
    std::atomic<bool> Cancel{false};
    std::mutex HistoryMutex;

    std::mutex Mutex; // guards what follows
    std::vector<TEvent> Events;
    std::vector<TUnitRecord> Records; // in the order the units finished
    std::string ReportFailure;

    // Wake is called after the lock is released, so it never runs while Mutex is held.
    void Push(TEvent in_event)
    {
        {
            std::lock_guard<std::mutex> lock(Mutex);
            Events.push_back(std::move(in_event));
        }
        if (Wake) Wake();
    }

    // Runs on the worker thread: every unit at once, each record into the report as it comes.
    void Run()
    {
        TStationObserver observer;
        observer.StepStarted = [this](const TStationUnit& in_unit, TStationStep in_step) {
            Push({in_unit.Port, in_unit.Serial, in_step, std::nullopt, false});
        };
        // A report that cannot take a record does not stop the run. The record still reaches
        // Records and the tiles, and only the first report error is kept for the summary.
        observer.UnitFinished = [this](const TUnitRecord& in_record) {
            try {
                Report->Add(in_record);
            } catch (const std::runtime_error& error) {
                std::lock_guard<std::mutex> lock(Mutex);
                if (ReportFailure.empty()) ReportFailure = error.what();
            }
            {
                std::lock_guard<std::mutex> lock(Mutex);
                Records.push_back(in_record);
            }
            Push({in_record.Port, in_record.Serial, std::nullopt, in_record, false});
        };
        observer.CancelRequested = [this] { return Cancel.load(); };
        // A unit's index is its offset in Units, so the unit handed to the lambda must be an
        // element of this very vector. Each port is moved out once, leaving a null pointer behind.
        RunStation(
            Units,
            [this](const TStationUnit& in_unit) { return std::move(Ports[static_cast<std::size_t>(&in_unit - Units.data())]); },
            Options, observer);
        try {
            // Runs after every unit has finished; a failure joins ReportFailure unless an earlier
            // one is already there.
            Report->Finish();
        } catch (const std::runtime_error& error) {
            std::lock_guard<std::mutex> lock(Mutex);
            if (ReportFailure.empty()) ReportFailure = error.what();
        }
        // The closing event is pushed last, after every record, so the batch that Poll drains with
        // it also holds all the records before it.
        Push({{}, {}, std::nullopt, std::nullopt, true});
    }
};

TStationDialog::TStationDialog(TStationWindow in_window) : m_window(std::move(in_window))
{
    // The last run's choices; a file that cannot be read leaves the defaults.
    std::set<std::string> tickedPorts, keptFields;
    std::string mode;
    // Any error while reading leaves the defaults for whatever had not been read yet.
    try {
        const TIniFile file(WindowSettingsFile(m_window.Places));
        for (const std::string& port : Split(file.ReadString(Section, "ports", ""), PortSeparator)) tickedPorts.insert(port);
        for (const std::string& key : Split(file.ReadString(Section, "keep", ""), ',')) keptFields.insert(key);
        m_recipeFile = file.ReadString(Section, "recipe", "");
        // A recipe file is used only when one is remembered and "recipe_from" holds something
        // other than "window"; the default is "window".
        m_recipeFromWindow = m_recipeFile.empty() || file.ReadString(Section, "recipe_from", "window") == "window";
        mode = file.ReadString(Section, "serials", "port");
        m_serialText = file.ReadString(Section, "serial_next", "");
        m_operator = file.ReadString(Section, "operator", "");
        m_reportFolder = file.ReadString(Section, "report_folder", "");
    } catch (const std::exception&) {
    }
    // Any text other than "scan" or "count", including a missing key, selects the Port mode.
    m_serialMode = mode == "scan" ? TStationSerialMode::Scan : mode == "count" ? TStationSerialMode::Count : TStationSerialMode::Port;
    if (m_operator.empty()) m_operator = LoginName();
    // Without a remembered folder, reports go beside the history folder: a history at
    // /data/history gives /data/station-reports.
    if (m_reportFolder.empty() && m_window.History && !m_window.History->Folder().empty())
        m_reportFolder = PathToUtf8(m_window.History->Folder().parent_path() / "station-reports");
    // Only ports present now are listed; a remembered port that is missing is dropped, and the
    // next Remember forgets it.
    for (const std::string& port : EnumComPorts()) m_ports.push_back({port, tickedPorts.count(port) > 0});
    // m_keep runs parallel to SettingsFields(), and RunOptions and Remember rely on the same
    // index.
    for (const TSettingsField& field : SettingsFields()) m_keep.push_back({field.Label, keptFields.count(field.Key) > 0});
    // One slot per listed port, parallel to m_ports; an empty slot means no serial has been
    // scanned for it.
    m_scannedSerials.assign(m_ports.size(), "");
    RebuildTiles();
}

TStationDialog::~TStationDialog()
{
    // A thread that is still joinable would end the program when destroyed, so an unfinished run
    // is cancelled and waited for. After RunEnded has joined, there is nothing to wait for.
    if (!m_worker.joinable()) return;
    m_run->Cancel = true;
    m_worker.join();
}

const std::string& TStationDialog::Label(TText in_key) const { return Text(in_key, m_window.Language); }

std::vector<std::string> TStationDialog::SerialModeTexts() const
{
    const TLanguage language = m_window.Language;
    // The order is the modes' order (Port, Scan, Count), the same one the constructor and Remember
    // use.
    return {Text(TText::StationSerialsByPort, language), Text(TText::StationSerialsScanned, language),
            Text(TText::StationSerialsCounted, language)};
}

void TStationDialog::SetView(TStationView* in_view)
{
    // A null view is allowed; every Show method checks for one.
    m_view = in_view;
    Show();
}

void TStationDialog::Show()
{
    if (!m_view) return;
    ShowTiles();
    ShowCommands();
    ShowSerialField();
    m_view->ShowRecipeFile(m_recipeFile);
    m_view->ShowSummary(m_summary);
}

void TStationDialog::ShowTiles()
{
    if (m_view) m_view->ShowTiles(m_tiles);
}

void TStationDialog::ShowCommands()
{
    // The third flag is set only when no run is underway and failed units are left, the same
    // condition RetryClick checks.
    if (m_view) m_view->ShowCommands(!Running(), !Running(), !Running() && !m_failed.empty());
}

void TStationDialog::ShowSerialField()
{
    if (!m_view) return;
    // By port the field is empty and never editable. When scanning it is cleared for the next
    // scan. When counting it shows the next serial. While a run is underway it cannot be edited in
    // any mode.
    switch (m_serialMode) {
    case TStationSerialMode::Port: m_view->ShowSerialField(Text(TText::StationSerialNone, m_window.Language), "", false); break;
    case TStationSerialMode::Scan: m_view->ShowSerialField(Text(TText::StationSerialScan, m_window.Language), "", !Running()); break;
    case TStationSerialMode::Count:
        m_view->ShowSerialField(Text(TText::StationSerialFirst, m_window.Language), m_serialText, !Running());
        break;
    }
}

void TStationDialog::ShowSummary(const std::string& in_text)
{
    m_summary = in_text;
    if (m_view) m_view->ShowSummary(m_summary);
}

void TStationDialog::Message(const std::string& in_text)
{
    if (m_view) m_view->ShowMessage(in_text);
}

void TStationDialog::SetTile(TStationTile& ref_tile, TStationTileState in_state, const std::string& in_detail) const
{
    // Each state's word and colours: the word says what the colour says.
    struct TTileLook {
        TText Word;
        TRgb Background;
        TRgb Foreground;
    };
    static const std::map<TStationTileState, TTileLook> Looks = {
        {TStationTileState::Waiting, {TText::StationWaiting, {225, 225, 225}, {40, 40, 40}}},
        {TStationTileState::Running, {TText::StationRunning, {205, 225, 255}, {0, 40, 120}}},
        {TStationTileState::Passed, {TText::StationPassed, {40, 150, 60}, {255, 255, 255}}},
        {TStationTileState::Failed, {TText::StationFailed, {200, 30, 30}, {255, 255, 255}}},
    };
    // Each of the four states has a look; a state without one would make at() throw.
    const TTileLook& look = Looks.at(in_state);
    ref_tile.State = in_state;
    ref_tile.Detail = in_detail;
    ref_tile.Word = Text(look.Word, m_window.Language);
    ref_tile.Background = look.Background;
    ref_tile.Foreground = look.Foreground;
}

void TStationDialog::RebuildTiles()
{
    // A tile keeps its result while its port stays ticked.
    std::vector<TStationTile> tiles;
    // Tiles follow the ticked ports in their order. A port that was ticked before keeps its tile,
    // and so its last result, while an unticked port loses its tile.
    for (std::size_t index = 0; index < m_ports.size(); ++index) {
        if (!m_ports[index].Ticked) continue;
        TStationTile tile;
        // Looks in the old m_tiles, which are replaced only after the loop.
        if (const TStationTile* kept = TileOf(m_ports[index].Text)) {
            tile = *kept;
        } else {
            tile.Port = m_ports[index].Text;
            SetTile(tile, TStationTileState::Waiting, "");
        }
        const std::string& next = m_scannedSerials[index];
        tile.Next = m_serialMode == TStationSerialMode::Scan && !next.empty()
                        ? FormatText(TText::StationNextSerial, {next}, m_window.Language)
                        : "";
        tiles.push_back(tile);
    }
    m_tiles = std::move(tiles);
    ShowTiles();
}

TStationTile* TStationDialog::TileOf(const std::string& in_port)
{
    // The pointer stays valid only until the next RebuildTiles replaces m_tiles.
    for (TStationTile& tile : m_tiles)
        if (tile.Port == in_port) return &tile;
    return nullptr;
}

void TStationDialog::TickPort(std::size_t in_index, bool in_ticked)
{
    if (Running() || in_index >= m_ports.size()) return;
    m_ports[in_index].Ticked = in_ticked;
    // Unticking frees the port's scanned serial, so that number can be scanned again for another
    // port.
    if (!in_ticked) m_scannedSerials[in_index].clear();
    RebuildTiles();
}

void TStationDialog::TickKeptField(std::size_t in_index, bool in_ticked)
{
    if (!Running() && in_index < m_keep.size()) m_keep[in_index].Ticked = in_ticked;
}

void TStationDialog::UseWindowRecipe(bool in_fromWindow)
{
    if (!Running()) m_recipeFromWindow = in_fromWindow;
}

void TStationDialog::SetRecipeFile(const std::string& in_path)
{
    if (!Running()) m_recipeFile = in_path;
}

void TStationDialog::ChooseRecipeFileClick()
{
    if (Running() || !m_window.PromptRecipeFile) return;
    const std::optional<std::string> path = m_window.PromptRecipeFile();
    if (!path) return;
    m_recipeFile = *path;
    m_recipeFromWindow = false;
    if (m_view) m_view->ShowRecipeFile(m_recipeFile);
}

void TStationDialog::SetSerialMode(TStationSerialMode in_mode)
{
    if (Running()) return;
    m_serialMode = in_mode;
    RebuildTiles();
    ShowSerialField();
}

void TStationDialog::SetSerialText(const std::string& in_text)
{
    if (!Running() && m_serialMode == TStationSerialMode::Count) m_serialText = in_text;
}

// A scan goes to the first ticked port, in list order, that has no serial yet: with COM3 and COM4
// ticked, the first scan is COM3's and the second COM4's. A serial already given to a port is
// refused, and every path clears the field for the next scan.
void TStationDialog::SerialEntered(const std::string& in_text)
{
    if (Running() || m_serialMode != TStationSerialMode::Scan) return;
    const std::string serial = Trimmed(in_text);
    if (serial.empty()) return;
    for (const std::string& given : m_scannedSerials)
        if (given == serial) {
            ShowSerialField();
            Message(FormatText(TText::StationSerialTwice, {serial}, m_window.Language));
            return;
        }
    for (std::size_t index = 0; index < m_ports.size(); ++index)
        if (m_ports[index].Ticked && m_scannedSerials[index].empty()) {
            m_scannedSerials[index] = serial;
            RebuildTiles();
            ShowSerialField(); // emptied for the next scan
            return;
        }
    ShowSerialField();
    Message(FormatText(TText::StationEveryPortHasSerial, {serial}, m_window.Language));
}

void TStationDialog::SetOperator(const std::string& in_text)
{
    if (!Running()) m_operator = in_text;
}

void TStationDialog::SetReportFolder(const std::string& in_text)
{
    if (!Running()) m_reportFolder = in_text;
}

// Checks run in this order: the recipe, then the field limits, then the operator. The first that
// fails shows its message and returns nothing.
std::optional<TStationOptions> TStationDialog::RunOptions()
{
    TStationOptions options;
    if (m_recipeFromWindow) {
        options.Recipe = m_window.WindowHeader;
        options.RecipeName = "(the window's words)";
    } else {
        if (m_recipeFile.empty()) {
            Message(Text(TText::StationNoRecipeFile, m_window.Language));
            return std::nullopt;
        }
        const std::filesystem::path path = PathFromUtf8(m_recipeFile);
        THeaderFileHead head;
        try {
            head = ReadHeaderFileHead(m_recipeFile);
        } catch (const std::system_error& error) {
            Message(FormatText(TText::StationRecipeUnreadable, {AbsolutePathText(path), SystemErrorText(error.code())},
                               m_window.Language));
            return std::nullopt;
        }
        // Only a whole header is a recipe: anything else would send words nobody chose.
        if (!head.IsHeader()) {
            Message(FormatText(TText::StationRecipeNotAHeader, {AbsolutePathText(path)}, m_window.Language));
            return std::nullopt;
        }
        options.Recipe.FromBytes(head.Bytes);
        options.RecipeName = AbsolutePathText(path);
    }
    // The digest is taken over the recipe's bytes, the same whether the recipe comes from the
    // window or from a file.
    options.RecipeSha256 = Sha256Hex(options.Recipe.ToBytes());
    for (std::size_t index = 0; index < m_keep.size(); ++index)
        if (m_keep[index].Ticked) options.Keep.push_back(&SettingsFields()[index]);
    std::vector<std::string> outside;
    // A kept field is not checked against the limits. Each other field outside its range is listed
    // as its label, its value and its range, such as "Label 70 (0..50)".
    for (const TSettingsField* field : FieldsOutsideRange(options.Recipe, m_window.Limits)) {
        if (std::find(options.Keep.begin(), options.Keep.end(), field) != options.Keep.end()) continue;
        const TFieldRange range = FieldRange(*field, m_window.Limits);
        outside.push_back(std::string(field->Label) + " " + std::to_string(GetFieldValue(*field, options.Recipe)) + " (" +
                          std::to_string(range.Min) + ".." + std::to_string(range.Max) + ")");
    }
    if (!outside.empty()) {
        Message(FormatText(TText::StationRecipeOutsideLimits, {Joined(outside, ", ")}, m_window.Language));
        return std::nullopt;
    }
    options.Operator = Trimmed(m_operator);
    if (options.Operator.empty()) {
        Message(Text(TText::StationNoOperator, m_window.Language));
        return std::nullopt;
    }
    return options;
}

// By default each unit's serial is its port's name. Scanning needs a serial for every ticked port,
// and counting numbers the units from the typed serial in the order of the ports.
void TStationDialog::StartClick()
{
    if (Running()) return;
    std::vector<TStationUnit> units;
    for (std::size_t index = 0; index < m_ports.size(); ++index)
        if (m_ports[index].Ticked) units.push_back({m_ports[index].Text, m_ports[index].Text});
    if (units.empty()) return Message(Text(TText::StationNoPorts, m_window.Language));
    if (m_serialMode == TStationSerialMode::Scan) {
        std::size_t unit = 0;
        for (std::size_t index = 0; index < m_ports.size(); ++index) {
            if (!m_ports[index].Ticked) continue;
            if (m_scannedSerials[index].empty())
                return Message(FormatText(TText::StationSerialMissing, {m_ports[index].Text}, m_window.Language));
            // unit advances only on ticked ports, in the same order in which units was filled
            // above.
            units[unit++].Serial = m_scannedSerials[index];
        }
    } else if (m_serialMode == TStationSerialMode::Count) {
        std::vector<std::string> serials;
        try {
            // An std::invalid_argument from CountedSerials is shown as a serial with no digit.
            serials = CountedSerials(m_serialText, units.size());
        } catch (const std::invalid_argument&) {
            return Message(FormatText(TText::StationSerialNoDigit, {m_serialText}, m_window.Language));
        }
        for (std::size_t index = 0; index < units.size(); ++index) units[index].Serial = serials[index];
    }
    const std::optional<TStationOptions> options = RunOptions();
    if (!options) return;
    // Kept before the run starts, so RetryClick uses these options rather than checking the recipe
    // again.
    m_lastOptions = options;
    if (!StartUnits(units)) return;
    // The scanned numbers now belong to the units that run; the next units get their own.
    std::fill(m_scannedSerials.begin(), m_scannedSerials.end(), std::string());
    // Counting goes on from the last unit's serial at the next start.
    if (m_serialMode == TStationSerialMode::Count) m_serialText = NextSerial(units.back().Serial);
    RebuildTiles();
    ShowSerialField();
    // The choices are written only for a run that has started.
    Remember();
}

void TStationDialog::RetryClick()
{
    if (Running() || m_failed.empty() || !m_lastOptions) return;
    // Runs the failed units again, with their serials and the last options.
    StartUnits(m_failed);
}

bool TStationDialog::StartUnits(std::vector<TStationUnit> in_units)
{
    if (m_reportFolder.empty()) {
        Message(Text(TText::StationNoReportFolder, m_window.Language));
        return false;
    }
    // The run's state is built in full before m_run is replaced, so a start that fails leaves the
    // last run's results in place.
    auto run = std::make_shared<TRunState>();
    run->Options = *m_lastOptions;
    // Every port opened and the report begun before anything is sent: a port that cannot be
    // used, or a report that cannot be written, stops the whole run untouched.
    for (const TStationUnit& unit : in_units) {
        auto port = std::make_unique<TWindowUnitPort>(*m_window.LinePort, unit.Port, m_window.Timeouts, *m_window.History,
                                                      run->HistoryMutex, THistoryUnit{unit.Serial, run->Options.Operator},
                                                      m_window.Language);
        try {
            port->Open();
        } catch (const std::runtime_error& error) {
            Message(FormatText(TText::StationPortNotReady, {error.what()}, m_window.Language));
            return false;
        }
        run->Ports.push_back(std::move(port));
    }
    const std::filesystem::path folder = PathFromUtf8(m_reportFolder);
    try {
        std::filesystem::create_directories(folder);
        run->Report = std::make_unique<TStationReport>(folder, StationRunName(std::chrono::system_clock::now()));
    } catch (const std::filesystem::filesystem_error& error) {
        Message(FormatText(TText::StationReportNotStarted, {AbsolutePathText(folder), SystemErrorText(error.code())}, m_window.Language));
        return false;
    } catch (const std::runtime_error& error) {
        Message(FormatText(TText::StationReportNotStarted, {AbsolutePathText(folder), error.what()}, m_window.Language));
        return false;
    }
    // Moved in only after every port has opened, in the same order, so Ports[i] still belongs to
    // Units[i].
    run->Units = std::move(in_units);
    run->Wake = Wake;
    m_run = run;
    m_closeRequested = false;
    // The thread holds its own reference to the run's state.
    m_worker = std::thread([run] { run->Run(); });
    ShowCommands();
    ShowSerialField();
    ShowSummary(FormatText(TText::StationRunningSummary, {std::to_string(run->Units.size())}, m_window.Language));
    return true;
}

void TStationDialog::Remember()
{
    std::vector<std::string> ports, keep;
    for (const TStationChoice& port : m_ports)
        if (port.Ticked) ports.push_back(port.Text);
    for (std::size_t index = 0; index < m_keep.size(); ++index)
        if (m_keep[index].Ticked) keep.push_back(SettingsFields()[index].Key);
    // Indexed by the serial mode's integer value, in the enum's order, matching the texts the
    // constructor reads.
    const char* const modes[] = {"port", "scan", "count"};
    try {
        const std::filesystem::path fileName = WindowSettingsFile(m_window.Places);
        CreateConfigFolderFor(fileName);
        TIniFile file(fileName);
        file.WriteString(Section, "ports", Joined(ports, std::string(1, PortSeparator)));
        file.WriteString(Section, "keep", Joined(keep, ","));
        file.WriteString(Section, "recipe_from", m_recipeFromWindow ? "window" : "file");
        file.WriteString(Section, "recipe", m_recipeFile);
        file.WriteString(Section, "serials", modes[static_cast<int>(m_serialMode)]);
        file.WriteString(Section, "serial_next", m_serialText);
        file.WriteString(Section, "operator", m_operator);
        file.WriteString(Section, "report_folder", m_reportFolder);
        // The file is written only after every key has been set.
        file.UpdateFile();
    } catch (const std::exception& error) {
        // The run goes on; the user learns that the next opening will not know these choices.
        ShowSummary(m_summary + " " + FormatText(TText::StationChoicesNotKept, {error.what()}, m_window.Language));
    }
}

std::string TStationDialog::FailureText(const TUnitRecord& in_record) const
{
    // A record without a failed step is reported as failed at the read.
    const TStationStep step = in_record.FailedStep.value_or(TStationStep::Read);
    if (in_record.Cancelled) return FormatText(TText::StationCancelledBefore, {StepText(step, m_window.Language)}, m_window.Language);
    std::string reason = in_record.Message;
    // A comparison that failed: the fields the unit holds otherwise, in the window's words.
    if (step != TStationStep::Read && step != TStationStep::Write && step != TStationStep::Store && in_record.Before &&
        in_record.After && m_run)
        reason = FormatText(TText::StationUnitHoldsOther,
                            {DifferencesText(UnitTarget(m_run->Options, *in_record.Before), *in_record.After,
                                             m_window.Language)},
                            m_window.Language);
    return FormatText(TText::StationFailedAt, {StepText(step, m_window.Language), reason}, m_window.Language);
}

void TStationDialog::Poll()
{
    if (!m_run) return;
    std::vector<TEvent> events;
    {
        std::lock_guard<std::mutex> lock(m_run->Mutex);
        // Swapped out under the lock, so the units' threads wait only for the swap, not for the
        // tiles.
        events.swap(m_run->Events);
    }
    bool ended = false;
    for (const TEvent& event : events) {
        if (event.End) {
            ended = true;
            continue;
        }
        TStationTile* tile = TileOf(event.Port);
        // An event for a port without a tile is skipped.
        if (!tile) continue;
        tile->Serial = event.Serial;
        if (event.Step) SetTile(*tile, TStationTileState::Running, StepText(*event.Step, m_window.Language));
        if (event.Record)
            SetTile(*tile, event.Record->Passed ? TStationTileState::Passed : TStationTileState::Failed,
                    event.Record->Passed ? "" : FailureText(*event.Record));
    }
    if (!events.empty()) ShowTiles();
    // Runs after the whole batch, so the last records reach their tiles before the summary is
    // shown.
    if (ended) RunEnded();
}

void TStationDialog::RunEnded()
{
    // Returns promptly, because End is the worker's last event.
    m_worker.join();
    std::vector<std::string> finished, unfinished;
    m_failed.clear();
    for (const TUnitRecord& record : m_run->Records) {
        // Every unit that did not pass, cancelled ones included, is kept for RetryClick; the
        // passed count is the records minus these.
        if (!record.Passed) m_failed.push_back({record.Port, record.Serial});
        if (record.Cancelled)
            unfinished.push_back(record.Serial);
        else
            finished.push_back(record.Serial + " " + Text(record.Passed ? TText::StationPassed : TText::StationFailed, m_window.Language));
    }
    const std::size_t passed = m_run->Records.size() - m_failed.size();
    std::string summary = FormatText(TText::StationRunSummary, {std::to_string(passed), std::to_string(m_run->Records.size()),
                                                                AbsolutePathText(m_run->Report->File(".jsonl"))}, m_window.Language);
    if (!m_run->ReportFailure.empty())
        summary += " " + FormatText(TText::StationReportIncomplete, {m_run->ReportFailure}, m_window.Language);
    ShowSummary(summary);
    ShowCommands();
    ShowSerialField();
    // Only a run ended by CloseClick reports what finished and what did not, and closes the view.
    if (!m_closeRequested) return;
    const std::string none = Text(TText::StationNoUnits, m_window.Language);
    Message(FormatText(TText::StationCancelledUnits,
                       {finished.empty() ? none : Joined(finished, ", "), unfinished.empty() ? none : Joined(unfinished, ", ")},
                       m_window.Language));
    if (m_view) m_view->Close();
}

void TStationDialog::CloseClick()
{
    // With no run, the window closes at once; otherwise it closes only after RunEnded.
    if (!Running()) {
        if (m_view) m_view->Close();
        return;
    }
    // The units stop at their next step boundary; Poll closes once they did.
    m_closeRequested = true;
    m_run->Cancel = true;
    ShowSummary(Text(TText::StationCancelling, m_window.Language));
}
