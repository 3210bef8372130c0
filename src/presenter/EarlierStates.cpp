/*
 * Reads each history entry once and keeps it in two vectors at the same index: m_states holds the
 * entry and its parsed header, or none when reading failed, and m_rows holds what the list shows,
 * so m_chosen indexes both. SetView pushes the summary, rows, choice and enabled commands to the
 * view. Choose, DoubleClick, CompareClick and TakeClick then move the choice and lead into Take,
 * which hands a header to the window's TakeHeader and closes the view. Only entries whose header
 * could be read can be compared or taken, because ChosenState filters out the rest.
 */
#include "EarlierStates.h"

#include "FileAccess.h"
#include "HeaderComparison.h"
#include "HeaderWordTexts.h"
#include "SettingsFields.h"
#include "Texts.h"

#include <utility>

// Joins one part per differing word, separated by commas. A word that has a settings field is
// shown by the field's label and the entry's field value; any other word is shown by its key and
// the entry's word text.
std::string DifferencesText(const TSettingsHeader& in_window, const TSettingsHeader& in_entry, TLanguage in_language)
{
    std::string text;
    for (const TWordDifference& difference : CompareHeaders(in_window, in_entry)) {
        const int32_t index = difference.WordNumber;
        // The separator goes only between parts, so the first part has no leading comma.
        if (!text.empty()) text += ", ";
        if (const TSettingsField* field = FieldOfWord(index))
            text += HeaderWordFieldLabel(index, in_language) + " " + FieldValueText(*field, in_entry);
        else
            text += HeaderWordKey(index, in_language) + " " + HeaderWordText(in_entry.getHeaderWord(index));
    }
    // Every difference appends at least a space, so an empty text means that CompareHeaders
    // reported no differing word.
    return text.empty() ? Text(TText::CompareAllEqual, in_language) : text;
}

const std::string& HistoryKindText(THistoryKind in_kind, TLanguage in_language)
{
    switch (in_kind) {
    case THistoryKind::Read: return Text(TText::HistoryKindRead, in_language);
    case THistoryKind::Written: return Text(TText::HistoryKindWritten, in_language);
    case THistoryKind::Stored: return Text(TText::HistoryKindStored, in_language);
    }
    // Each of the three kinds returns inside the switch; this fallback only serves a value outside
    // them.
    return Text(TText::HistoryKindRead, in_language);
}

TEarlierStates::TEarlierStates(const TDeviceHistory& in_history, const TSettingsHeader& in_windowHeader,
                               TEarlierStatesWindow in_window)
    : m_windowHeader(in_windowHeader), m_window(std::move(in_window))
{
    // Each entry is moved into its state, so the row below reads state.Entry, never the moved-from
    // entry.
    for (THistoryEntry& entry : in_history.List()) {
        TState state{std::move(entry), std::nullopt};
        TEarlierStateRow row{HistoryTimeText(state.Entry.time), state.Entry.port,
                             HistoryKindText(state.Entry.kind, m_window.Language), {}};
        // Compared in the form entry names carry, as settingsctl's restore compares them.
        row.OtherPort = !m_window.Port.empty() && state.Entry.port != HistoryPortName(m_window.Port);
        // The marked port text replaces the plain one in the row, and Take later checks OtherPort
        // to ask before taking.
        if (row.OtherPort) row.Port = FormatText(TText::EarlierStateOtherPort, {state.Entry.port}, m_window.Language);
        // An entry that cannot be read is listed with its reason, so a damaged history is
        // seen, not hidden.
        try {
            // Read may throw; Header then stays empty, so the row is still listed but ChosenState
            // refuses it for comparing and taking.
            state.Header = TDeviceHistory::Read(state.Entry);
            row.Differences = DifferencesText(m_windowHeader, *state.Header, m_window.Language);
        } catch (const std::exception& error) {
            row.Differences = FormatText(TText::EarlierStateUnreadable, {error.what()}, m_window.Language);
        }
        // Both vectors are pushed together on every entry, including unreadable ones, which keeps
        // index i of m_states matching row i of m_rows.
        m_states.push_back(std::move(state));
        m_rows.push_back(std::move(row));
    }
    const std::string folder = AbsolutePathText(in_history.Folder());
    // The summary is formatted with the folder in both cases, whether the history is empty or not.
    m_summary = FormatText(m_rows.empty() ? TText::EarlierStatesEmpty : TText::EarlierStatesFolder, {folder}, m_window.Language);
    // Row 0 is the first entry the history listed; with no rows there is nothing to choose.
    m_chosen = m_rows.empty() ? -1 : 0;
}

const std::string& TEarlierStates::Title() const { return Text(TText::EarlierStatesTitle, m_window.Language); }

std::vector<TDialogColumn> TEarlierStates::Columns() const
{
    // The widths are in design pixels, and the order follows the TColumn enumerators, from time to
    // differences.
    return {{Text(TText::EarlierStatesColumnTime, m_window.Language), 130},
            {Text(TText::EarlierStatesColumnPort, m_window.Language), 110},
            {Text(TText::EarlierStatesColumnKind, m_window.Language), 130},
            {Text(TText::EarlierStatesColumnDifferences, m_window.Language), 250}};
}

const std::string& TEarlierStates::CompareText() const { return Text(TText::EarlierStatesCompare, m_window.Language); }

const std::string& TEarlierStates::TakeText() const { return Text(TText::CompareTake, m_window.Language); }

const std::string& TEarlierStates::CloseText() const { return Text(TText::CompareClose, m_window.Language); }

void TEarlierStates::SetView(TEarlierStatesView* in_view)
{
    m_view = in_view;
    // A null view detaches the model; every later call checks m_view before it uses the view.
    if (!m_view) return;
    m_view->ShowSummary(m_summary);
    m_view->ShowRows(m_rows);
    m_view->ShowChosen(m_chosen);
    ShowCommands();
}

void TEarlierStates::Choose(int in_row)
{
    // Any row outside 0..count-1, -1 included, becomes "none chosen". The view is not told of the
    // choice, because it reported it itself.
    m_chosen = in_row >= 0 && in_row < static_cast<int>(m_rows.size()) ? in_row : -1;
    ShowCommands();
}

void TEarlierStates::DoubleClick(int in_row)
{
    // The row is chosen first so that CompareClick works on it; an unreadable or out-of-range row
    // then leads to nothing.
    Choose(in_row);
    CompareClick();
}

const TEarlierStates::TState* TEarlierStates::ChosenState() const
{
    if (m_chosen < 0) return nullptr;
    const TState& state = m_states[static_cast<std::size_t>(m_chosen)];
    // Both "no choice" and "entry could not be read" give null.
    return state.Header ? &state : nullptr;
}

void TEarlierStates::ShowCommands()
{
    if (!m_view) return;
    const TState* state = ChosenState();
    // As in the comparison: with nothing to take, taking is not offered.
    m_view->EnableCommands(state != nullptr, state && state->Header->ToBytes() != m_windowHeader.ToBytes());
}

void TEarlierStates::CompareClick()
{
    const TState* state = ChosenState();
    // Without a comparison callback, the button does nothing.
    if (!state || !m_window.ShowComparison) return;
    const TEarlierStateRow& row = m_rows[static_cast<std::size_t>(m_chosen)];
    const TLanguage language = m_window.Language;
    // Uses the row's port text, which for another port's entry is the marked form.
    const std::string source = FormatText(TText::CompareEarlierSource, {row.Time, row.Port, row.Kind}, language);
    // What the comparison returns, the window's header with the ticked rows of the entry, is what
    // gets taken, not the entry whole.
    if (const std::optional<TSettingsHeader> taken =
            m_window.ShowComparison(Text(TText::CompareEarlierTitle, language), Text(TText::CompareEarlierSide, language),
                                    m_windowHeader, *state->Header, source))
        Take(*state, *taken);
}

void TEarlierStates::TakeClick()
{
    // The Take button takes the readable entry's header whole.
    if (const TState* state = ChosenState()) Take(*state, *state->Header);
}

void TEarlierStates::Take(const TState& in_state, const TSettingsHeader& in_taken)
{
    // Without a view to ask, an entry of another port is not taken.
    if (m_rows[static_cast<std::size_t>(m_chosen)].OtherPort &&
        !(m_view &&
          m_view->Confirm(FormatText(TText::EarlierStateOtherPortQuestion, {in_state.Entry.port, m_window.Port},
                                     m_window.Language))))
        return;
    // Take indexes m_rows with m_chosen, so in_state must be the chosen state; both callers pass
    // ChosenState's result. The view is closed even when TakeHeader is empty.
    if (m_window.TakeHeader) m_window.TakeHeader(in_taken, *in_state.Header, in_state.Entry);
    if (m_view) m_view->Close();
}
