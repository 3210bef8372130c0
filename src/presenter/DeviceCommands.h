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
    TDeviceCommands(TDialogs& ref_dialogs, TStatusLine& ref_status, const TConfigPlaces& in_configPlaces);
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
    // Where the exchanges run from now on; nullptr: on the caller's thread.
    void UseExchangeRunner(TExchangeRunner* in_runner);
    // For a front end's exchange runner: ends a running exchange early, and readies the port
    // for the next one.
    void CancelTransfers() { m_port.CancelTransfers(); }
    void ResetCancel() { m_port.ResetCancel(); }
    // Closes the port if a command left it open.
    void Disconnect();

    // "Auslesen" (and the comparison's read): the device's header, kept in the history; none
    // when the read failed (the status line and a box said why).
    std::optional<TSettingsHeader> Read();
    // "Schreiben": sends in_header; true when it was sent and kept in the history.
    bool Write(const TSettingsHeader& in_header);
    // "im EEPROM Speichern": the store command alone.
    void Store();
    // "Scan": asks every port; the port that answered is used from then on.
    void Search();

    const TDeviceHistory& History() const { return m_history.History(); }

private:
    // Busy text, connect, the operation (0: success), outcome text, disconnect; any error
    // shows the connection box, then the failure text. Connect and the operation run through
    // the exchange runner, so the operation touches no model; in_succeeded runs on the
    // window's thread after an operation that gave 0 and adds the history's entry: what it
    // returns (why the history was not kept) joins the success text as a warning. True on
    // success.
    bool Run(const TDeviceCommandTexts& in_texts, const std::function<int32_t()>& in_operation,
             const std::function<std::string()>& in_succeeded);
    // The exchange through the exchange runner; the window is busy until it ended.
    void RunExchange(const std::function<void()>& in_work);
    void ShowBusyStatus(TText in_key);
    void SetBusy(bool in_busy);

    TDialogs& m_dialogs;
    TStatusLine& m_status;
    TConfigPlaces m_configPlaces;
    TComPort m_port;
    std::unique_ptr<TDisplayComPort> m_displayComPort;
    TDirectExchangeRunner m_directExchangeRunner;
    TExchangeRunner* m_exchangeRunner = &m_directExchangeRunner;
    TWindowHistory m_history; // every successful read, write and store
};
