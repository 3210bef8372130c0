#include "EarlierStates.h"

#include "FileAccess.h"
#include "HeaderComparison.h"
#include "HeaderWordTexts.h"
#include "SettingsFields.h"
#include "Texts.h"

#include <utility>

std::string DifferencesText(const TSettingsHeader& in_window, const TSettingsHeader& in_entry)
{
    std::string text;
    for (const TWordDifference& difference : CompareHeaders(in_window, in_entry)) {
        const int32_t index = difference.WordNumber;
        if (!text.empty()) text += ", ";
        if (const TSettingsField* field = FieldOfWord(index))
            text += HeaderWordFieldLabel(index) + " " + FieldValueText(*field, in_entry);
        else
            text += HeaderWordKey(index) + " " + HeaderWordText(in_entry.getHeaderWord(index));
    }
    return text.empty() ? Text(TText::CompareAllEqual) : text;
}

const std::string& HistoryKindText(THistoryKind in_kind)
{
    switch (in_kind) {
    case THistoryKind::Read: return Text(TText::HistoryKindRead);
    case THistoryKind::Written: return Text(TText::HistoryKindWritten);
    case THistoryKind::Stored: return Text(TText::HistoryKindStored);
    }
    return Text(TText::HistoryKindRead);
}

TEarlierStates::TEarlierStates(const TDeviceHistory& in_history, const TSettingsHeader& in_windowHeader,
                               TEarlierStatesWindow in_window)
    : m_windowHeader(in_windowHeader), m_window(std::move(in_window))
{
    for (THistoryEntry& entry : in_history.List()) {
        TState state{std::move(entry), std::nullopt};
        TEarlierStateRow row{HistoryTimeText(state.Entry.time), state.Entry.port, HistoryKindText(state.Entry.kind), {}};
        // Compared in the form entry names carry, as settingsctl's restore compares them.
        row.OtherPort = !m_window.Port.empty() && state.Entry.port != HistoryPortName(m_window.Port);
        if (row.OtherPort) row.Port = FormatText(TText::EarlierStateOtherPort, {state.Entry.port});
        // An entry that cannot be read is listed with its reason, so a damaged history is
        // seen, not hidden.
        try {
            state.Header = TDeviceHistory::Read(state.Entry);
            row.Differences = DifferencesText(m_windowHeader, *state.Header);
        } catch (const std::exception& error) {
            row.Differences = FormatText(TText::EarlierStateUnreadable, {error.what()});
        }
        m_states.push_back(std::move(state));
        m_rows.push_back(std::move(row));
    }
    const std::string folder = AbsolutePathText(in_history.Folder());
    m_summary = FormatText(m_rows.empty() ? TText::EarlierStatesEmpty : TText::EarlierStatesFolder, {folder});
    m_chosen = m_rows.empty() ? -1 : 0;
}

const std::string& TEarlierStates::Title() { return Text(TText::EarlierStatesTitle); }

std::vector<TDialogColumn> TEarlierStates::Columns()
{
    return {{Text(TText::EarlierStatesColumnTime), 130},
            {Text(TText::EarlierStatesColumnPort), 110},
            {Text(TText::EarlierStatesColumnKind), 130},
            {Text(TText::EarlierStatesColumnDifferences), 250}};
}

const std::string& TEarlierStates::CompareText() { return Text(TText::EarlierStatesCompare); }

const std::string& TEarlierStates::TakeText() { return Text(TText::CompareTake); }

const std::string& TEarlierStates::CloseText() { return Text(TText::CompareClose); }

void TEarlierStates::SetView(TEarlierStatesView* in_view)
{
    m_view = in_view;
    if (!m_view) return;
    m_view->ShowSummary(m_summary);
    m_view->ShowRows(m_rows);
    m_view->ShowChosen(m_chosen);
    ShowCommands();
}

void TEarlierStates::Choose(int in_row)
{
    m_chosen = in_row >= 0 && in_row < static_cast<int>(m_rows.size()) ? in_row : -1;
    ShowCommands();
}

void TEarlierStates::DoubleClick(int in_row)
{
    Choose(in_row);
    CompareClick();
}

const TEarlierStates::TState* TEarlierStates::ChosenState() const
{
    if (m_chosen < 0) return nullptr;
    const TState& state = m_states[static_cast<std::size_t>(m_chosen)];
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
    if (!state || !m_window.ShowComparison) return;
    const TEarlierStateRow& row = m_rows[static_cast<std::size_t>(m_chosen)];
    const std::string source = FormatText(TText::CompareEarlierSource, {row.Time, row.Port, row.Kind});
    if (const std::optional<TSettingsHeader> taken = m_window.ShowComparison(
            Text(TText::CompareEarlierTitle), Text(TText::CompareEarlierSide), m_windowHeader, *state->Header, source))
        Take(*state, *taken);
}

void TEarlierStates::TakeClick()
{
    if (const TState* state = ChosenState()) Take(*state, *state->Header);
}

void TEarlierStates::Take(const TState& in_state, const TSettingsHeader& in_taken)
{
    // Without a view to ask, an entry of another port is not taken.
    if (m_rows[static_cast<std::size_t>(m_chosen)].OtherPort &&
        !(m_view &&
          m_view->Confirm(FormatText(TText::EarlierStateOtherPortQuestion, {in_state.Entry.port, m_window.Port}))))
        return;
    if (m_window.TakeHeader) m_window.TakeHeader(in_taken, *in_state.Header, in_state.Entry);
    if (m_view) m_view->Close();
}
