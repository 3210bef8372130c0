#include "ComSetupChoices.h"

#include "ComPortSettingsTexts.h"

TComSetupChoices ComSetupChoicesOf(const TComPort& in_port)
{
    TComSetupChoices choices;
    for (const TComPortInfo& info : EnumComPortInfos()) {
        const std::string text = info.Description.empty() ? info.Port : info.Port + " \xE2\x80\x94 " + info.Description;
        if (info.Port == in_port.Port()) choices.Port = static_cast<int>(choices.Ports.size());
        choices.Ports.push_back({info.Port, text, info.Description});
    }
    if (choices.Port < 0 && !in_port.Port().empty()) {
        choices.Port = static_cast<int>(choices.Ports.size());
        choices.Ports.push_back({in_port.Port(), in_port.Port(), {}});
    }
    choices.BaudRate = in_port.BaudRate();
    choices.DataBits = in_port.DataBits();
    choices.StopBits = in_port.StopBits();
    choices.Parity = in_port.Parity.Bits;
    choices.FlowControl = FlowControlSummary(in_port.FlowControl);
    return choices;
}

void ApplyComSetupChoices(const TComSetupChoices& in_choices, TComPort& ref_port)
{
    const bool portChosen = in_choices.Port >= 0 && in_choices.Port < static_cast<int>(in_choices.Ports.size());
    ref_port.SetPort(portChosen ? in_choices.Ports[static_cast<std::size_t>(in_choices.Port)].Port : std::string());
    ref_port.SetBaudRate(static_cast<TBaudRate>(in_choices.BaudRate));
    ref_port.SetDataBits(static_cast<TDataBits>(in_choices.DataBits));
    ref_port.SetStopBits(static_cast<TStopBits>(in_choices.StopBits));
    ref_port.Parity.Bits = static_cast<TParityBits>(in_choices.Parity);
    ApplyFlowControlSummary(static_cast<TFlowControlSummary>(in_choices.FlowControl), ref_port.FlowControl);
}
