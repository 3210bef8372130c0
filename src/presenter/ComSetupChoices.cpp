/*
 * Builds the port dialog's texts, places and six lists from the port's current settings, and
 * writes the chosen entries back to the port. A settings list's chosen entry is the setting's
 * value used as an index, and ApplyComSetupChoices casts the index back. Each list's entries must
 * therefore stand in the order of those values.
 */
#include "ComSetupChoices.h"

#include "ComPortSettingsTexts.h"
#include "Texts.h"

#include <utility>

TComSetupTexts ComSetupTexts(TLanguage in_language)
{
    return {Text(TText::ComSetupTitle, in_language), Text(TText::ComSetupGroup, in_language),
            Text(TText::ComSetupOK, in_language), Text(TText::ComSetupCancel, in_language)};
}

// Rows are 24 pixels apart inside the group box.
TDesignRect ComSetupLabelPlace(int in_row) { return {8, 20 + 24 * in_row + 3, 70, 16}; }

// The list sits 3 pixels above its label's top: row 2 puts the list at y 68 and its label at y 71,
// both relative to the group box.
TDesignRect ComSetupListPlace(int in_row) { return {80, 20 + 24 * in_row, 129, 21}; }

TComSetupChoices ComSetupChoicesOf(const TComPort& in_port, TLanguage in_language)
{
    TComSetupChoices choices;
    TComSetupChoices::TList& ports = choices.Lists[TComSetupChoices::RowPort];
    for (const TComPortInfo& info : EnumComPortInfos()) {
        // When the system lists the current port more than once, the last match is chosen.
        if (info.Port == in_port.Port()) ports.Chosen = static_cast<int>(choices.Ports.size());
        choices.Ports.push_back({info.Port, info.Description});
        // An entry shows the port name, a separator and the description, or the name alone when
        // the description is empty.
        ports.Entries.push_back(info.Description.empty() ? info.Port : info.Port + " \xE2\x80\x94 " + info.Description);
    }
    // A current port the system does not list is appended without a description and chosen. An
    // empty current port with no match leaves nothing chosen.
    if (ports.Chosen < 0 && !in_port.Port().empty()) {
        ports.Chosen = static_cast<int>(choices.Ports.size());
        choices.Ports.push_back({in_port.Port(), {}});
        ports.Entries.push_back(in_port.Port());
    }
    ports.Label = Text(TText::ComSetupPort, in_language);
    const auto list = [in_language](TText in_label, std::vector<std::string> in_entries, int in_chosen) {
        return TComSetupChoices::TList{Text(in_label, in_language), std::move(in_entries), in_chosen};
    };
    choices.Lists[TComSetupChoices::RowBaudRate] =
        list(TText::ComSetupBaudRate, ComPortSettingsTexts::BaudRates(), in_port.BaudRate());
    choices.Lists[TComSetupChoices::RowDataBits] =
        list(TText::ComSetupDataBits, ComPortSettingsTexts::DataBits(), in_port.DataBits());
    choices.Lists[TComSetupChoices::RowStopBits] =
        list(TText::ComSetupStopBits, ComPortSettingsTexts::StopBits(), in_port.StopBits());
    choices.Lists[TComSetupChoices::RowParity] =
        list(TText::ComSetupParity, ComPortSettingsTexts::Parities(), in_port.Parity.Bits);
    choices.Lists[TComSetupChoices::RowFlowControl] =
        list(TText::ComSetupFlowControl, ComPortSettingsTexts::FlowControls(), FlowControlSummary(in_port.FlowControl));
    return choices;
}

void ApplyComSetupChoices(const TComSetupChoices& in_choices, TComPort& ref_port)
{
    const auto chosen = [&in_choices](TComSetupChoices::TRow in_row) { return in_choices.Lists[in_row].Chosen; };
    const int port = chosen(TComSetupChoices::RowPort);
    // When nothing is chosen, or the index lies past Ports, the port gets an empty name.
    const bool portChosen = port >= 0 && port < static_cast<int>(in_choices.Ports.size());
    ref_port.SetPort(portChosen ? in_choices.Ports[static_cast<std::size_t>(port)].Port : std::string());
    ref_port.SetBaudRate(static_cast<TBaudRate>(chosen(TComSetupChoices::RowBaudRate)));
    ref_port.SetDataBits(static_cast<TDataBits>(chosen(TComSetupChoices::RowDataBits)));
    ref_port.SetStopBits(static_cast<TStopBits>(chosen(TComSetupChoices::RowStopBits)));
    ref_port.Parity.Bits = static_cast<TParityBits>(chosen(TComSetupChoices::RowParity));
    ApplyFlowControlSummary(static_cast<TFlowControlSummary>(chosen(TComSetupChoices::RowFlowControl)),
                            ref_port.FlowControl);
}
