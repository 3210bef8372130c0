#pragma once
// The texts of the basic port settings, shared by the settings file and the setup dialog.
// Each list is in the order of its enumeration, so a text's index is the setting's value.

#include "TComPort.h"

#include <string>
#include <vector>

namespace ComPortSettingsTexts {
const std::vector<std::string>& BaudRates();    // "Custom", "110", ... "256000"
const std::vector<std::string>& DataBits();     // "5" .. "8"
const std::vector<std::string>& StopBits();     // "1", "1.5", "2"
const std::vector<std::string>& Parities();     // "None", "Odd", "Even", "Mark", "Space"
const std::vector<std::string>& FlowControls(); // "Hardware", "Software", "None", "Custom"

// The index of in_text in in_texts, matched without regard to the case of ASCII letters,
// or in_fallback when it is not there.
int IndexOf(const std::vector<std::string>& in_texts, const std::string& in_text, int in_fallback);
} // namespace ComPortSettingsTexts

// The flow-control summary of the four flow flags (RTS control, CTS output flow, XON/XOFF
// both ways). DTR control and DSR flow are not part of it.
enum TFlowControlSummary { fcHardware, fcSoftware, fcNone, fcCustom };

TFlowControlSummary FlowControlSummary(const TComFlowControl& in_flow);
// Sets the four flow flags for the summary; fcCustom changes nothing.
void ApplyFlowControlSummary(TFlowControlSummary in_summary, TComFlowControl& ref_flow);
