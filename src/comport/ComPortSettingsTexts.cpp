// The texts of the basic port settings and the flow-control summary.

#include "ComPortSettingsTexts.h"

#include <cstddef>

namespace ComPortSettingsTexts {

// Each list's position is the matching enumeration value, and StoreSettings and LoadSettings index
// these lists with the setting itself, so reordering or inserting a text changes what every stored
// setting means. The list is built once, on the first call.
const std::vector<std::string>& BaudRates()
{
    static const std::vector<std::string> texts = {"Custom", "110",   "300",   "600",   "1200",   "2400",
                                                   "4800",   "9600",  "14400", "19200", "38400",  "56000",
                                                   "57600",  "115200", "128000", "256000"};
    return texts;
}

const std::vector<std::string>& DataBits()
{
    static const std::vector<std::string> texts = {"5", "6", "7", "8"};
    return texts;
}

const std::vector<std::string>& StopBits()
{
    static const std::vector<std::string> texts = {"1", "1.5", "2"};
    return texts;
}

const std::vector<std::string>& Parities()
{
    static const std::vector<std::string> texts = {"None", "Odd", "Even", "Mark", "Space"};
    return texts;
}

const std::vector<std::string>& FlowControls()
{
    static const std::vector<std::string> texts = {"Hardware", "Software", "None", "Custom"};
    return texts;
}

namespace {

// Only 'A' to 'Z' are folded; every other byte, including UTF-8 bytes, passes unchanged, and no
// locale is involved.
char LowerAscii(char in_char) { return (in_char >= 'A' && in_char <= 'Z') ? static_cast<char>(in_char - 'A' + 'a') : in_char; }

bool SameTextAscii(const std::string& in_left, const std::string& in_right)
{
    // A length difference is never a match, so "8 " does not find "8".
    if (in_left.size() != in_right.size()) return false;
    for (std::size_t i = 0; i < in_right.size(); ++i)
        if (LowerAscii(in_left[i]) != LowerAscii(in_right[i])) return false;
    return true;
}

} // namespace

// The first case-blind match wins, found by a linear scan. For example, "even" in Parities() gives
// 2, and "9601" in BaudRates() gives in_fallback.
int IndexOf(const std::vector<std::string>& in_texts, const std::string& in_text, int in_fallback)
{
    for (std::size_t i = 0; i < in_texts.size(); ++i)
        if (SameTextAscii(in_text, in_texts[i])) return static_cast<int>(i);
    return in_fallback;
}

} // namespace ComPortSettingsTexts

// Any mix outside the three patterns is fcCustom. For example, handshake RTS with CTS flow but
// XON/XOFF on input is Custom, not Hardware.
TFlowControlSummary FlowControlSummary(const TComFlowControl& in_flow)
{
    const bool noXonXoff = !in_flow.XonXoffIn && !in_flow.XonXoffOut;
    if (in_flow.ControlRTS == rtsHandshake && in_flow.OutCTSFlow && noXonXoff) return fcHardware;
    if (in_flow.ControlRTS == rtsDisable && !in_flow.OutCTSFlow && in_flow.XonXoffIn && in_flow.XonXoffOut)
        return fcSoftware;
    if (in_flow.ControlRTS == rtsDisable && !in_flow.OutCTSFlow && noXonXoff) return fcNone;
    return fcCustom;
}

// DTR control and DSR flow are not part of the summary; "Custom" changes nothing.
void ApplyFlowControlSummary(TFlowControlSummary in_summary, TComFlowControl& ref_flow)
{
    // The early return keeps flags the user set one by one.
    if (in_summary == fcCustom) return;
    const bool hardware = in_summary == fcHardware;
    const bool software = in_summary == fcSoftware;
    // For fcNone: RTS is disabled and CTS flow, XON/XOFF in and XON/XOFF out are all off.
    ref_flow.ControlRTS = hardware ? rtsHandshake : rtsDisable;
    ref_flow.OutCTSFlow = hardware;
    ref_flow.XonXoffIn = software;
    ref_flow.XonXoffOut = software;
}
