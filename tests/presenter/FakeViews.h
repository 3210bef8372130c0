#pragma once
// Front ends for the layer's tests: each records what the layer told it to show, in one
// journal shared with the events, so a test sees the order of both.

#include "presenter/FieldModels.h"

#include <string>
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
