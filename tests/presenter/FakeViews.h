#pragma once
// Front ends for the layer's tests: each records what the layer told it to show, in one
// journal shared with the events, so a test sees the order of both.

#include "presenter/FieldModels.h"
#include "presenter/MainView.h"
#include "presenter/SheetContent.h"
#include "TScriptedDialogs.h"

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using TJournal = std::vector<std::string>;

class TFakeSpinEdit : public TSpinEditView {
public:
    TFakeSpinEdit(TSpinEditModel& ref_model, TJournal& ref_journal) : m_journal(ref_journal)
    {
        ref_model.SetView(this);
    }
    void ShowText(const std::string& in_text) override
    {
        shown = in_text;
        m_journal.push_back("show " + in_text);
    }
    void MoveFocus(bool in_backward) override { m_journal.push_back(in_backward ? "focus back" : "focus on"); }
    void TakeFocus() override { m_journal.push_back("take focus"); }
    void SelectAll() override { m_journal.push_back("select all"); }

    std::string shown = "0";

private:
    TJournal& m_journal;
};

class TFakeText : public TTextView {
public:
    TFakeText(TTextModel& ref_model, TJournal& ref_journal) : m_journal(ref_journal) { ref_model.SetView(this); }
    void ShowText(const std::string& in_text) override { m_journal.push_back("label " + in_text); }

private:
    TJournal& m_journal;
};

// Records an event under in_name.
inline TFieldEvent Record(TJournal& ref_journal, const std::string& in_name)
{
    return [&ref_journal, in_name](TObject*) { ref_journal.push_back(in_name); };
}

// The main window's front end: records what the layer tells it beyond the fields, and shows
// the status line in one history with the boxes (see TJournalDialogs).
class TFakeMainView : public TMainView, private TTextView {
public:
    explicit TFakeMainView(TJournal& ref_journal) : m_journal(ref_journal) {}

    // Shows ref_model (the status line) in the journal as "status TEXT".
    void ShowStatusOf(TTextModel& ref_model) { ref_model.SetView(this); }

    void ShowCaption(const std::string& in_caption) override { caption = in_caption; }
    void ShowControlText(const std::string& in_control, int in_item, const std::string& in_text) override
    {
        texts[{in_control, in_item}] = in_text;
    }
    // The names are checked where a screen reader reads them, in the front ends' tests.
    void ShowAccessibleName(const std::string&, int, const std::string&, const std::string&) override {}
    void ShowChecked(const std::string& in_control, bool in_checked) override { checked[in_control] = in_checked; }
    void ShowEnabled(const std::string& in_control, bool in_enabled) override { enabled[in_control] = in_enabled; }
    void ShowVisible(const std::string& in_control, bool in_visible) override { visible[in_control] = in_visible; }
    void ShowChanged(const std::string& in_control, bool in_changed) override { changed[in_control] = in_changed; }
    void ShowBusy(bool in_busy) override
    {
        if (in_busy != busy) m_journal.push_back(in_busy ? "busy" : "idle");
        busy = in_busy;
        if (in_busy) enabledWhileBusy = enabled;
    }
    void SaveSheet(const std::string& in_fileName, const TSheetContent& in_content) override
    {
        sheets.push_back({in_fileName, in_content});
    }
    bool PrintsSheets() const override { return printAnswer.has_value(); }
    TSheetPrinting PrintSheet(const TSheetContent& in_content) override
    {
        if (!printFailure.empty()) throw ESheetFileError(printFailure);
        sheets.push_back({"(printed)", in_content});
        return *printAnswer;
    }

    std::string caption;
    std::map<std::pair<std::string, int>, std::string> texts;
    std::map<std::string, bool> checked, enabled, visible, changed;
    std::map<std::string, bool> enabledWhileBusy; // as the window became busy
    bool busy = false;
    std::vector<std::pair<std::string, TSheetContent>> sheets;
    std::optional<TSheetPrinting> printAnswer; // set: the front end prints sheets, and printing ends so
    std::string printFailure;                  // set: printing fails with this

private:
    void ShowText(const std::string& in_text) override { m_journal.push_back("status " + in_text); }

    TJournal& m_journal;
};

// Scripted dialogs whose boxes go into the journal too, in order with the status line.
class TJournalDialogs : public TScriptedDialogs {
public:
    explicit TJournalDialogs(TJournal& ref_journal) : m_journal(ref_journal) {}
    void ShowMessage(const std::string& in_text, const std::string& in_detail = {}) override
    {
        m_journal.push_back("box " + in_text);
        TScriptedDialogs::ShowMessage(in_text, in_detail);
    }
    void ShowErrorBox(const std::string& in_title, const std::string& in_text,
                      const std::string& in_detail = {}) override
    {
        m_journal.push_back("error box " + in_text);
        TScriptedDialogs::ShowErrorBox(in_title, in_text, in_detail);
    }
    bool AskYesNo(const std::string& in_question) override
    {
        m_journal.push_back("question " + in_question);
        return TScriptedDialogs::AskYesNo(in_question);
    }

private:
    TJournal& m_journal;
};
