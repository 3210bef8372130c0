#pragma once
// The main window's behaviour over a folder of its own (settings.ini, ComPort.ini), shown
// by a fake front end whose journal holds the status line and the boxes in order.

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
    MainWindowFixture()
    {
        static TSettingsHeader header;
        theSettingsHeader = &header;
        theSettingsHeader->Reset();
    }
    ~MainWindowFixture() override
    {
        window.reset();
        theSettingsHeader->Reset();
    }

    // Opens the window over the test's folder; a non-empty in_settingsIni is settings.ini.
    void Open(const std::string& in_settingsIni = {})
    {
        window.reset();
        theSettingsHeader->Reset();
        journal.clear();
        if (!in_settingsIni.empty()) WriteFile(folder.Path() / "settings.ini", in_settingsIni);
        window = std::make_unique<TfrmMain>(view, dialogs, ConfigPlacesFor(folder.Path()), "Settingstool");
        view.ShowStatusOf(window->sbStatusBar);
        window->Start();
    }

    static uint16_t Word(int32_t in_index) { return theSettingsHeader->getHeaderWord(in_index); }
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
        theSettingsHeader->setHeaderWord(in_index, in_value);
        window->RefreshView();
    }

    TTemporaryFolder folder;
    TJournal journal;
    TFakeMainView view{journal};
    TJournalDialogs dialogs{journal};
    std::unique_ptr<TfrmMain> window;
};
