#pragma once
// The main window's behaviour over a folder of its own (settings.ini, ComPort.ini), shown
// by a fake front end whose journal holds the status line and the boxes in order; and the
// same window's device commands on a port (on pseudo-terminals here, on a COM port under Wine).

#include "FakeViews.h"
#include "TemporaryFolder.h"

#include "presenter/TfrmMain.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

inline void WriteFile(const std::filesystem::path& in_path, const std::string& in_text)
{
    std::ofstream(in_path, std::ios::binary) << in_text;
}

class MainWindowFixture : public ::testing::Test {
protected:

    // Opens the window over the test's folder; a non-empty in_settingsIni is settings.ini.
    void Open(const std::string& in_settingsIni = {})
    {
        window.reset();
        header.Reset();
        journal.clear();
        if (!in_settingsIni.empty()) WriteFile(folder.Path() / "settings.ini", in_settingsIni);
        window = std::make_unique<TfrmMain>(header, dialogs, ConfigPlacesFor(folder.Path()), "Settingstool");
        view.ShowStatusOf(window->Models().sbStatusBar);
        window->Start(view);
    }

    uint16_t Word(int32_t in_index) const { return header.getHeaderWord(in_index); }
    std::vector<std::string> Statuses() const
    {
        std::vector<std::string> statuses;
        for (const std::string& entry : journal)
            if (entry.rfind("status ", 0) == 0) statuses.push_back(entry.substr(7));
        return statuses;
    }
    // The header as a device read or a file load leaves it, then the rebuild they run.
    void ShowHeaderWord(int32_t in_index, uint16_t in_value)
    {
        header.setHeaderWord(in_index, in_value);
        window->RefreshView();
    }

    TSettingsHeader header; // the program's, which outlives the window
    TTemporaryFolder folder;
    TJournal journal;
    TFakeMainView view{journal};
    TJournalDialogs dialogs{journal};
    std::unique_ptr<TfrmMain> window;
};

// The device's time-outs on pseudo-terminals: a silent device costs a few hundred milliseconds.
inline const TProtocolTimeouts QuickTimeouts = {12, 10};

class MainWindowCommandFixture : public MainWindowFixture {
protected:
    // A test may give the search a port list of its own; the next one gets the system's.
    ~MainWindowCommandFixture() override { SetComPortLister(nullptr); }

    // Opens the window on in_port with the device's time-outs in_timeouts (the protocol's
    // unless given).
    void OpenOn(const std::string& in_port, const TProtocolTimeouts& in_timeouts = {})
    {
        Open();
        window->Device().Port().SetPort(in_port);
        window->Device().UseTimeouts(in_timeouts);
        journal.clear();
    }

    // What the user saw of one click: status texts and boxes, in order.
    std::vector<std::string> Click(TCommand in_command)
    {
        journal.clear();
        window->Click(in_command);
        std::vector<std::string> seen;
        for (const std::string& entry : journal)
            if (entry != "busy" && entry != "idle") seen.push_back(entry);
        EXPECT_FALSE(view.busy) << CommandDesign(in_command).Name;
        return seen;
    }
};
