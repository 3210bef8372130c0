/*
 * Turns port failures into a message and a detail text for a box. The message says what happened
 * on which port in the window's language; the detail holds the port's own message, the system's
 * text for an error number and any permission hint. Errors tell a broken exchange from a port that
 * did not open, results map onto their own texts, and a failed search lists the ports it tried.
 */
#include "PortMessages.h"

#include "ComPortFailure.h"
#include "ComPortPermissionHint.h"
#include "FileAccess.h"
#include "Texts.h"

namespace {

// The port's message and, for an error with a number, the system's text for it and a
// refused port's remedy.
std::string PortErrorDetail(const std::string& in_port, const std::string& in_message, int in_errorNumber)
{
    std::string detail = "Port " + in_port + ": " + in_message;
    // An error number of zero or less adds neither the system text nor the permission hint.
    if (in_errorNumber > 0) {
        detail += '\n' + SystemErrorText(in_errorNumber);
        const std::string hint = PortPermissionHint(in_port, in_errorNumber);
        if (!hint.empty()) detail += '\n' + hint;
    }
    return detail;
}

TText OpenFailureText(int in_errorNumber)
{
    // An Other failure falls through to the generic not-set-up text.
    switch (PortOpenFailure(in_errorNumber)) {
    case TPortOpenFailure::NotFound:
        return TText::PortNotFound;
    case TPortOpenFailure::InUse:
        return TText::PortInUse;
    case TPortOpenFailure::Refused:
        return TText::PortRefused;
    case TPortOpenFailure::Other:
        break;
    }
    return TText::PortNotSetUp;
}

} // namespace

TPortMessage PortErrorMessage(const std::string& in_port, const std::exception& in_error, bool in_connected,
                              TLanguage in_language)
{
    // Only EComPort carries an error number; any other exception counts as 0, which skips the
    // system text and hint and, for a port that was not open, picks the text PortOpenFailure gives
    // for 0.
    const auto* portError = dynamic_cast<const EComPort*>(&in_error);
    const int errorNumber = portError ? portError->ErrorNumber() : 0;
    const std::string detail = PortErrorDetail(in_port, in_error.what(), errorNumber);
    // With the port open the text is the cut answer, whatever the error number says; the
    // open-failure texts apply only to a port that did not open.
    if (in_connected) return {FormatText(TText::DeviceAnswerCut, {in_port}, in_language), detail};
    // The box's old words stay first: they are true here, and the reason follows.
    return {Text(TText::ConnectionFailed, in_language) + '\n' +
                FormatText(OpenFailureText(errorNumber), {in_port}, in_language),
            detail};
}

TPortMessage PortResultMessage(const std::string& in_port, int32_t in_result, TLanguage in_language)
{
    switch (in_result) {
    case TDisplayComPort::NoAnswer:
        return {FormatText(TText::DeviceNoAnswer, {in_port}, in_language), {}};
    case TDisplayComPort::ShortAnswer:
        return {FormatText(TText::DeviceAnswerCut, {in_port}, in_language), {}};
    case TDisplayComPort::LineNeverQuiet:
        return {FormatText(TText::LineNeverQuiet, {in_port}, in_language), {}};
    case TDisplayComPort::NotAllSent:
        return {FormatText(TText::FrameNotSent, {in_port}, in_language), {}};
    // Any other result reads as the connection failure of a port that was not set up.
    default:
        return {Text(TText::ConnectionFailed, in_language) + '\n' + FormatText(TText::PortNotSetUp, {in_port}, in_language),
                {}};
    }
}

TPortMessage ScanNotFoundMessage(const std::vector<TDisplayComPort::TScanAttempt>& in_missed, TLanguage in_language)
{
    // No attempts at all means no port was found to try.
    if (in_missed.empty()) return {Text(TText::ScanNoPorts, in_language), {}};
    std::string ports;
    std::string detail;
    for (const TDisplayComPort::TScanAttempt& attempt : in_missed) {
        // Ports are joined with ", " in the order tried, e.g. "COM3, COM4"; a port without an
        // error message is still listed but adds no detail line.
        ports += (ports.empty() ? "" : ", ") + attempt.port;
        if (!attempt.error.empty()) {
            if (!detail.empty()) detail += '\n';
            detail += PortErrorDetail(attempt.port, attempt.error, attempt.errorNumber);
        }
    }
    return {FormatText(TText::ScanNoDevice, {ports}, in_language), detail};
}
