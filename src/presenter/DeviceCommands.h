#pragma once
// The window's device commands: read, write, store and the port search, their exchange with
// the device (through the exchange runner, so that a front end's window keeps painting), their
// status texts and boxes, and the device history each success adds to. The port, its
// settings file and the device binding belong here; the window's words do not: a read gives
// its header back, a write is given the words to send.

#include "ConfigFiles.h"
#include "Dialogs.h"
#include "ExchangeRunner.h"
#include "StatusLine.h"
#include "TComPort.h"
#include "uDisplayComPort.h"
#include "uSettingsHeader.h"
#include "WindowHistory.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

struct TDeviceCommandTexts;

class TDeviceCommands {
public:
    // The boxes and status texts speak in_texts' language.
    TDeviceCommands(TDialogs& ref_dialogs, TStatusLine& ref_status, const TTexts& in_texts,
                    const TConfigPlaces& in_configPlaces);
    // Gives the port back.
    ~TDeviceCommands();
    TDeviceCommands(const TDeviceCommands&) = delete;
    TDeviceCommands& operator=(const TDeviceCommands&) = delete;

    // Runs with true when an exchange begins (the front end shows the window busy and paints
    // the status text now) and with false when it ended.
    std::function<void(bool in_busy)> ShowBusy;
    // The title of the error boxes (the application's).
    std::string BoxTitle;

    // The port the commands use, with its line settings.
    const TComPort& Port() const { return m_port; }
    TComPort& Port() { return m_port; }
    // Reads ComPort.ini; raises EComPort when it cannot be read.
    void LoadPortSettings();
    // Without a ComPort.ini, a system other than Windows starts on a port it has, the first
    // one the port list finds, else /dev/ttyUSB0.
    void ChooseStartPort();
    // The setup dialog, then ComPort.ini holds what is in force; raises EComPort naming the
    // file when it cannot be written.
    void ChangePortSettings();

    // The device binding's time-outs (tests give it shorter ones).
    void UseTimeouts(const TProtocolTimeouts& in_timeouts);
    const TProtocolTimeouts& Timeouts() const { return m_displayComPort->Timeouts(); }
    // Where the exchanges run from now on; nullptr: on the caller's thread.
    void UseExchangeRunner(TExchangeRunner* in_runner);
    // For a front end's exchange runner: ends a running exchange early, and readies the port
    // for the next one.
    void CancelTransfers() { m_port.CancelTransfers(); }
    void ResetCancel() { m_port.ResetCancel(); }
    // Whether closing the window cancelled an exchange: the window goes without asking.
    bool Abandoned() const { return m_abandoned; }
    // Closes the port if a command left it open.
    void Disconnect();

    // "Auslesen" (and the comparison's read): the device's header, kept in the history; none
    // when the read failed (the status line and a box said why).
    std::optional<TSettingsHeader> Read();
    // "Schreiben": reads what the device holds and keeps it in the history (flushed; where the
    // history cannot keep it, sends only when the user says so), sends in_header, reads the
    // words back and compares. True only when the device holds in_header afterwards; words
    // that differ, no answer or a port error each show a box that says so.
    bool Write(const TSettingsHeader& in_header);
    // "im EEPROM Speichern": the store command alone.
    void Store();
    // "Scan": asks every port; the port that answered is used from then on and kept in
    // ComPort.ini.
    void Search();

    const TDeviceHistory& History() const { return m_history.History(); }

private:
    // ComPort.ini holds what is in force; raises EComPort naming the file when it cannot be
    // written.
    void StorePortSettings();
    // Busy text, connect, the operation (0: success), outcome text, disconnect; any error
    // shows its box, then the failure text. Connect and the operation run through the
    // exchange runner, so the operation touches no model; in_succeeded runs on the window's
    // thread after an operation that gave 0 and adds the history's entry: what it returns
    // (why the history was not kept) joins the success text as a warning. True on success.
    bool Run(const TDeviceCommandTexts& in_texts, const std::function<int32_t()>& in_operation,
             const std::function<std::string()>& in_succeeded);
    // One command's frame: the busy text, then in_steps (true on success), whose port errors
    // and failed exchanges close the port and show their box (with the note in_steps left in
    // its argument, if any) and the failure text.
    bool Command(const TDeviceCommandTexts& in_texts, const std::function<bool(std::string& ref_failureNote)>& in_steps);
    // Within Command: connects unless connected and runs in_operation through the exchange
    // runner. False when the port is not open (the not-open text shown); a non-zero result
    // ends the command with its port message.
    bool Exchange(const TDeviceCommandTexts& in_texts, const std::function<int32_t()>& in_operation);
    // The success text, with the warning when in_historyNotKept says why
    // the history was not kept.
    void ShowSuccess(const TDeviceCommandTexts& in_texts, const std::string& in_historyNotKept);
    void DisconnectQuietly();
    // The exchange through the exchange runner; the window is busy until it ended.
    void RunExchange(const std::function<void()>& in_work);
    void SetBusy(bool in_busy);

    TDialogs& m_dialogs;
    TStatusLine& m_status;
    const TTexts& m_texts;
    TConfigPlaces m_configPlaces;
    TComPort m_port;
    std::unique_ptr<TDisplayComPort> m_displayComPort;
    TDirectExchangeRunner m_directExchangeRunner;
    TExchangeRunner* m_exchangeRunner = &m_directExchangeRunner;
    bool m_connected = false; // the command's port opened: a later error broke the exchange off
    TWindowHistory m_history; // every successful read, write and store
    bool m_abandoned = false;
};
