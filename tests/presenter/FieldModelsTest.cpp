// The field models: how each control raises its events when the program or the user
// changes it, driven through fake front ends.

#include "FakeViews.h"

#include "presenter/HandlerGuard.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

// A spin edit whose text is in_text as the user left it.
struct TSpinFixture {
    explicit TSpinFixture(const std::string& in_text = "0")
    {
        // A new field's text is "0", so that case needs no edit. Any other text is entered as the
        // user's edit, before the handlers are attached.
        if (in_text != "0") field.TextEdited(in_text);
        // Drops whatever the setup edit wrote, so each case's journal starts empty.
        journal.clear();
        field.OnChange = Record(journal, "change");
        field.OnExit = Record(journal, "exit");
    }
    TSpinEditModel field;
    TJournal journal;
    // Declared after field and journal, so both exist when the fake registers itself with the
    // model. It starts with shown "0", and it changes only when the model itself shows a text.
    TFakeSpinEdit view{field, journal};
};

// SetValue limits the value to 0..65535, writes it as text, and shows it and raises change only if
// that text differs from the current one. So -3 gives "0" and 70000 gives "65535", while "65535"
// with 70000 stays quiet. "00" with 0 differs as text and so is replaced.
TEST(SpinEditModel, SettingAValueReplacesADifferentTextAndRaisesOneChange)
{
    struct TCase {
        const char* before;
        int64_t value;
        TJournal journal;
    };
    const TCase cases[] = {
        {"0", 0, {}},
        {"0", 5, {"show 5", "change"}},
        {"5", 5, {}},
        {"00", 0, {"show 0", "change"}}, // compared as text, not as number
        {"+5", 5, {"show 5", "change"}},
        {"", 0, {"show 0", "change"}},
        {"7", -3, {"show 0", "change"}},
        {"7", 70000, {"show 65535", "change"}},
        {"65535", 70000, {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.before) + " <- " + std::to_string(c.value));
        TSpinFixture spin(c.before);
        spin.field.SetValue(c.value);
        EXPECT_EQ(spin.journal, c.journal);
    }
}

// Reading the value does not limit it to the field's bounds: "70000" reads as 70000. Leading
// spaces, a '+', '$' hex and "0x" hex are read, while text with any trailing junk ("12a", "1,5")
// or only a sign reads as 0.
TEST(SpinEditModel, TheValueIsTheTextReadAsASigned32BitNumberOrZero)
{
    const std::pair<const char*, int32_t> cases[] = {
        {"", 0},      {"-", 0},      {"1,5", 0},    {"12a", 0}, {"99999", 99999}, {"70000", 70000},
        {"-5", -5},   {"  12", 12},  {"+7", 7},     {"$1F", 31}, {"0x10", 16},      {"05", 5},
    };
    for (const auto& [text, value] : cases) {
        TSpinFixture spin(text);
        EXPECT_EQ(spin.field.Value(), value) << '"' << text << '"';
    }
}

// The whole typed text must pass, so "5a" fails even though '5' passes. The separator comes from
// the caller, so '.' passes only where it is the separator. Controls pass except carriage return
// and line feed, and malformed or overlong UTF-8 never passes.
TEST(SpinEditModel, TypedTextPassesTheFilterOnlyWithDigitsSignsTheSeparatorAndControls)
{
    struct TCase {
        const char* typed;
        const char* separator;
        bool accepted;
    };
    const TCase cases[] = {
        {"5", ",", true},          {"250", ",", true},       {"+", ",", true},        {"-", ",", true},
        {",", ",", true},          {".", ",", false},        {".", ".", true},        {"", ",", true},
        {"\b", ",", true},         {"\t", ",", true},        {"\x7f", ",", true},     {"\xc2\x85", ",", true},
        {"\r", ",", false},        {"\n", ",", false},       {"a", ",", false},       {"5a", ",", false},
        {"@", ",", false},         {"\xe2\x82\xac", ",", false}, // the euro sign
        {"\xd9\xa3", ",", false},  // an Arabic-Indic digit is no digit here
        {"\xd9\xab", "\xd9\xab", true}, // an Arabic decimal separator where the locale has it
        {"\xff", ",", false},      // broken UTF-8
        {"\xd9", ",", false},      // a cut character
        {"\xc0\xb5", ",", false},  // an overlong "5" is no digit
        {"\xe0\x80\xb5", ",", false},
        {"\xc0\x88", ",", false},  // nor an overlong backspace a control
    };
    for (const TCase& c : cases)
        EXPECT_EQ(TSpinEditModel::IsAcceptedTypedText(c.typed, c.separator), c.accepted)
            << '"' << c.typed << "\" with \"" << c.separator << '"';
}

// The user's own edits are not shown back, since the front end already shows them. Each edit
// raises exactly one change, even one that empties the field.
TEST(SpinEditModel, EveryEditOfTheUserRaisesOneChangeAndKeepsAtMostFiveCharacters)
{
    TSpinFixture spin;
    spin.field.TextEdited("1");
    spin.field.TextEdited("12");
    spin.field.TextEdited("");
    EXPECT_EQ(spin.journal, (TJournal{"change", "change", "change"}));
    EXPECT_EQ(spin.field.Text(), "");

    // What the front end did not cut itself is cut here, and shown.
    spin.journal.clear();
    // Seven characters are cut to five, and the cut text is shown before the change is raised.
    spin.field.TextEdited("1234567");
    EXPECT_EQ(spin.journal, (TJournal{"show 12345", "change"}));
    // The limit counts characters, not bytes: twelve bytes of two-byte characters keep five
    // characters, which is ten bytes.
    spin.field.TextEdited("\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4"); // six umlauts
    EXPECT_EQ(spin.field.Text(), "\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4");
    // Text with no digits reads as 0.
    EXPECT_EQ(spin.field.Value(), 0);
}

// A step adds increment times steps to the value as read and limits the result to 0..65535. For
// example, "3000" with 50 and -2 gives 2900, "65530" plus 10 gives 65540 and so 65535, and "abc"
// reads as 0 and so gives 50.
TEST(SpinEditModel, StepsGoThroughTheValueAndStopOnlyAtTheFieldsBounds)
{
    struct TCase {
        const char* before;
        int32_t increment;
        int steps;
        const char* after;
    };
    const TCase cases[] = {
        {"3000", 50, 1, "3050"}, {"3000", 50, -2, "2900"}, {"0", 1, -1, "0"},    {"65530", 10, 1, "65535"},
        {"200", 0, 1, "200"},    {"-5", 1, 1, "0"},        {"abc", 50, 1, "50"}, {"70000", 1, 1, "65535"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.before);
        TSpinFixture spin(c.before);
        spin.field.SetIncrement(c.increment);
        spin.field.StepBy(c.steps);
        EXPECT_EQ(spin.field.Text(), c.after);
        // Where the text did not change, as with "200" and increment 0, nothing was shown, so the
        // fake still holds its starting "0".
        EXPECT_EQ(spin.view.shown, c.before == std::string(c.after) ? "0" : c.after);
    }
}

// The rules both front ends' spin edits follow: Up and Down step, an arrow gives the field
// the focus as a click does before it steps, and entering from the keyboard highlights the
// whole text once the enter event ran.
TEST(SpinEditModel, KeysArrowsAndEnteringFollowOneSetOfRules)
{
    struct TCase {
        const char* name;
        std::function<void(TSpinEditModel&)> act;
        TJournal journal;
    };
    // KeyDown returns true for Up and Down, which it handles, and false for other keys. An arrow
    // takes the focus before stepping, and a keyboard entry selects all only after the enter
    // event.
    const TCase cases[] = {
        {"Up", [](TSpinEditModel& f) { EXPECT_TRUE(f.KeyDown(VirtualKeyUp)); }, {"show 3050", "change"}},
        {"Down", [](TSpinEditModel& f) { EXPECT_TRUE(f.KeyDown(VirtualKeyDown)); }, {"show 2950", "change"}},
        {"another key", [](TSpinEditModel& f) { EXPECT_FALSE(f.KeyDown('5')); }, {}},
        {"up arrow", [](TSpinEditModel& f) { f.ArrowClicked(1); }, {"take focus", "show 3050", "change"}},
        {"down arrow", [](TSpinEditModel& f) { f.ArrowClicked(-1); }, {"take focus", "show 2950", "change"}},
        {"entered by keyboard", [](TSpinEditModel& f) { f.Enter(true); }, {"enter", "select all"}},
        {"entered by mouse", [](TSpinEditModel& f) { f.Enter(false); }, {"enter"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // With 3000 and increment 50, one step gives 3050 or 2950.
        TSpinFixture spin("3000");
        spin.field.SetIncrement(50);
        spin.field.OnEnter = Record(spin.journal, "enter");
        c.act(spin.field);
        EXPECT_EQ(spin.journal, c.journal);
    }
}

// The exit event is raised before the limiting, so its handler still sees the out-of-range text.
// "" and "abc" read as 0, which lies inside the bounds, so their text is left as it is.
TEST(SpinEditModel, LeavingRaisesExitFirstThenLimitsToTheFieldsBounds)
{
    const std::pair<const char*, TJournal> cases[] = {
        {"-5", {"exit", "show 0", "change"}},
        {"70000", {"exit", "show 65535", "change"}},
        {"300", {"exit"}},
        {"", {"exit"}}, // reads as 0, which lies inside
        {"abc", {"exit"}},
    };
    for (const auto& [text, journal] : cases) {
        TSpinFixture spin(text);
        spin.field.Exit();
        EXPECT_EQ(spin.journal, journal) << text;
    }
}

// No modifier moves on and Shift alone moves back. Any combination that includes Ctrl or Alt
// leaves the focus where it is.
TEST(SpinEditModel, EnterMovesTheFocusAsTabOnlyWithoutCtrlAndAlt)
{
    const std::pair<TShiftState, TJournal> cases[] = {
        {0, {"focus on"}},       {ssShift, {"focus back"}}, {ssCtrl, {}},
        {ssAlt, {}},             {ssShift | ssCtrl, {}},    {ssCtrl | ssAlt, {}},
    };
    for (const auto& [shift, journal] : cases) {
        TSpinFixture spin;
        spin.field.MoveFocusAsTab(shift);
        EXPECT_EQ(spin.journal, journal) << shift;
    }
}

// The field passes a release to OnKeyUp only for a key whose press it saw, and only once per
// press.
TEST(SpinEditModel, KeyUpPassesTheKeyAndShiftToItsHandler)
{
    TSpinFixture spin;
    uint16_t seenKey = 0;
    TShiftState seenShift = 0;
    spin.field.OnKeyUp = [&](TObject* Sender, uint16_t& Key, TShiftState Shift) {
        EXPECT_EQ(Sender, &spin.field);
        seenKey = Key;
        seenShift = Shift;
        Key = 0;
    };
    // The Enter that chose a menu item went down in the menu: its release is not the field's.
    spin.field.KeyUp(VirtualKeyEnter, 0);
    // No press came first, so the handler was not called.
    EXPECT_EQ(seenKey, 0);
    spin.field.KeyDown(VirtualKeyEnter);
    spin.field.KeyUp(VirtualKeyEnter, ssShift);
    EXPECT_EQ(seenKey, VirtualKeyEnter);
    EXPECT_EQ(seenShift, ssShift);
    seenKey = 0;
    // This release has no press of its own, so it is not passed on.
    spin.field.KeyUp(VirtualKeyEnter, ssShift); // one press, one release
    EXPECT_EQ(seenKey, 0);
    // ClearEvents removes OnChange along with OnKeyUp. That is why SetValue(9) afterwards journals
    // only "show 9", and why the Enter press journals nothing.
    spin.field.ClearEvents();
    spin.field.KeyDown(VirtualKeyEnter);
    spin.field.KeyUp(VirtualKeyEnter, 0); // no handler: nothing
    spin.field.SetValue(9);
    EXPECT_EQ(spin.journal, (TJournal{"show 9"}));
}

class TFakeRadioGroup : public TRadioGroupView {
public:
    TFakeRadioGroup(TRadioGroupModel& ref_model, TJournal& ref_journal) : m_journal(ref_journal)
    {
        ref_model.SetView(this);
    }
    void ShowItemIndex(int in_index) override { m_journal.push_back("show " + std::to_string(in_index)); }

private:
    TJournal& m_journal;
};

// SetItemIndex limits its index to the last item and turns any negative index into -1, showing the
// result when it differs. It raises a click only when an item ends up on. A user's click is not
// shown back, and a click on the item already on, or on an index past the end, does nothing.
TEST(RadioGroupModel, TurningAnItemOnRaisesOneClickWhoeverDidIt)
{
    struct TStep {
        const char* name;
        void (*act)(TRadioGroupModel&);
        int index;
        TJournal journal;
    };
    const TStep steps[] = {
        {"program: item 0", [](TRadioGroupModel& g) { g.SetItemIndex(0); }, 0, {"show 0", "click"}},
        {"program: item 0 again", [](TRadioGroupModel& g) { g.SetItemIndex(0); }, 0, {}},
        {"program: 5 is the last item", [](TRadioGroupModel& g) { g.SetItemIndex(5); }, 2, {"show 2", "click"}},
        {"user: the item on", [](TRadioGroupModel& g) { g.ItemClicked(2); }, 2, {}},
        {"user: item 1", [](TRadioGroupModel& g) { g.ItemClicked(1); }, 1, {"click"}},
        {"program: none", [](TRadioGroupModel& g) { g.SetItemIndex(-7); }, -1, {"show -1"}},
        {"program: none again", [](TRadioGroupModel& g) { g.SetItemIndex(-1); }, -1, {}},
        {"user: an item that is not there", [](TRadioGroupModel& g) { g.ItemClicked(3); }, -1, {}},
    };
    // The group has three items, 0..2, so 5 is limited to 2.
    TRadioGroupModel group(3);
    TJournal journal;
    TFakeRadioGroup view(group, journal);
    // The click handler is given the group itself as Sender.
    group.OnClick = [&](TObject* Sender) {
        EXPECT_EQ(Sender, &group);
        journal.push_back("click");
    };
    for (const TStep& step : steps) {
        SCOPED_TRACE(step.name);
        journal.clear();
        step.act(group);
        EXPECT_EQ(group.ItemIndex(), step.index);
        EXPECT_EQ(journal, step.journal);
    }
}

class TFakeCheckBox : public TCheckBoxView {
public:
    TFakeCheckBox(TCheckBoxModel& ref_model, TJournal& ref_journal) : m_journal(ref_journal) { ref_model.SetView(this); }
    void ShowChecked(bool in_checked) override { m_journal.push_back(in_checked ? "show ticked" : "show clear"); }

private:
    TJournal& m_journal;
};

// The click is raised after the state changes, so the handler reads the new state. A SetChecked
// that keeps the state does nothing. The user's Clicked raises the click without showing anything.
TEST(CheckBoxModel, EveryChangeOfStateRaisesOneClick)
{
    TCheckBoxModel box;
    TJournal journal;
    TFakeCheckBox view(box, journal);
    box.OnClick = [&](TObject*) { journal.push_back(box.Checked() ? "click ticked" : "click clear"); };
    box.SetChecked(false);
    box.SetChecked(true);
    box.SetChecked(true);
    box.Clicked(false); // the user: the front end shows it already
    box.SetChecked(false);
    EXPECT_EQ(journal, (TJournal{"show ticked", "click ticked", "click clear"}));
}

class TFakeValueList : public TValueListView {
public:
    TFakeValueList(TValueListModel& ref_model, TJournal& ref_journal) : m_journal(ref_journal) { ref_model.SetView(this); }
    void RowsCleared() override { m_journal.push_back("clear"); }
    void RowAppended(const std::string& in_key, const std::string& in_value) override
    {
        m_journal.push_back("row " + in_key + " = " + in_value);
    }
    void RowMarkChanged(int in_row, bool in_marked, const std::string& in_toolTip) override
    {
        m_journal.push_back("mark " + std::to_string(in_row) + (in_marked ? " on " : " off ") + in_toolTip);
    }

private:
    TJournal& m_journal;
};

// Rows are counted from 0. Marking an index outside 0..RowCount()-1 is ignored, and Row with such
// an index returns an empty row.
TEST(ValueListModel, RowsAreEmptiedAppendedAndMarked)
{
    TValueListModel table;
    TJournal journal;
    TFakeValueList view(table, journal);
    table.AppendRow("Word 1", "0x0001 (1)");
    table.Clear();
    table.AppendRow("Word 1", "0x0002 (2)");
    table.AppendRow("Word 2", "0x0000 (0)");
    table.SetRowMarked(1, true, "Referenzwert: 0x0001 (1)");
    table.SetRowMarked(2, true, "outside"); // no such row
    table.SetRowMarked(-1, true, "outside");
    EXPECT_EQ(journal, (TJournal{"row Word 1 = 0x0001 (1)", "clear", "row Word 1 = 0x0002 (2)",
                                 "row Word 2 = 0x0000 (0)", "mark 1 on Referenzwert: 0x0001 (1)"}));
    ASSERT_EQ(table.RowCount(), 2);
    EXPECT_EQ(table.Row(0).Value, "0x0002 (2)");
    EXPECT_TRUE(table.Row(1).Marked);
    EXPECT_FALSE(table.Row(0).Marked);
    EXPECT_EQ(table.Row(7).Key, "");

    // Unmarking drops the tooltip; appending after a clear starts unmarked.
    journal.clear();
    // Unmarking passes an empty tooltip to the view whatever text was given, and stores it empty
    // too.
    table.SetRowMarked(1, false, "ignored");
    EXPECT_EQ(journal, (TJournal{"mark 1 off "}));
    EXPECT_EQ(table.Row(1).ToolTip, "");
}

// The constructor's text counts as already shown, so only a different text reaches the view. An
// empty text does reach it, as "label ".
TEST(TextModel, TheTextAlreadyShownIsNotShownAgain)
{
    TTextModel status("(MIN .. MAX)");
    TJournal journal;
    TFakeText view(status, journal);
    status.SetText("(MIN .. MAX)");
    status.SetText("Bereit.");
    status.SetText("Bereit.");
    status.SetText("");
    EXPECT_EQ(journal, (TJournal{"label Bereit.", "label "}));
}

// The guard the models are given: an error in a handler that a model raised.
class HandlerGuardTest : public ::testing::Test {
protected:
    TJournal reports;
    TTexts texts;
    // The report is collected into reports. texts is declared first, so it exists when the guard
    // is built.
    THandlerGuard guard{texts, [this](const std::string& in_message) { reports.push_back(in_message); }};
};

// The exception from second's handler unwinds through first's handler. It is reported once, by the
// guard around the user's edit, and not once per model.
TEST_F(HandlerGuardTest, AnErrorInANestedEventIsReportedOnceWhereTheUsersActionBegan)
{
    TSpinEditModel first, second;
    first.SetGuard(&guard);
    second.SetGuard(&guard);
    TJournal journal;
    first.OnChange = [&](TObject*) {
        journal.push_back("first");
        second.SetValue(1);
        journal.push_back("after second"); // not reached
    };
    second.OnChange = [&](TObject*) {
        journal.push_back("second");
        throw std::runtime_error("Fehler im Handler");
    };
    first.TextEdited("7"); // the user's edit
    EXPECT_EQ(journal, (TJournal{"first", "second"}));
    EXPECT_EQ(reports, (TJournal{"Fehler im Handler"}));
    // The field keeps what the cascade left; the next action is guarded afresh.
    EXPECT_EQ(second.Text(), "1");
    second.OnChange = nullptr;
    first.TextEdited("8");
    // The second edit meets no throwing handler, so no report is added.
    EXPECT_EQ(reports.size(), 1u);
}

TEST_F(HandlerGuardTest, AnythingThrownIsReportedAndAReportMayRunGuardedHandlersItself)
{
    TCheckBoxModel box;
    box.SetGuard(&guard);
    // A thrown value that is no std::exception is still caught and reported.
    box.OnClick = [](TObject*) { throw 42; };
    guard.Run([&] { box.SetChecked(true); });
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], "Unbekannter Fehler");

    // A box's own event loop may run another handler while the report is shown: it is
    // guarded on its own and reports its own error.
    guard.SetReport([&](const std::string& in_message) {
        reports.push_back(in_message);
        // The size test lets the report run the throwing click only once. That click is guarded
        // and reported separately, giving the third entry without looping.
        if (reports.size() == 2) box.SetChecked(false);
    });
    guard.Run([] { throw std::runtime_error("erster"); });
    EXPECT_EQ(reports, (TJournal{"Unbekannter Fehler", "erster", "Unbekannter Fehler"}));
}

// RunApart reports its own error at once and returns, so the outer handler goes on. The later Run
// nested in the outer one passes its error up, so it is reported once and "not reached" is
// skipped.
TEST_F(HandlerGuardTest, ADialogsHandlerWithinAnotherIsReportedAtOnceAndTheOuterGoesOn)
{
    TJournal journal;
    guard.Run([&] {
        guard.RunApart([] { throw std::runtime_error("im Dialog"); });
        journal.push_back("dialog closed");
        // The outer handler is still guarded as one cascade.
        guard.Run([] { throw std::runtime_error("danach"); });
        journal.push_back("not reached");
    });
    EXPECT_EQ(journal, (TJournal{"dialog closed"}));
    EXPECT_EQ(reports, (TJournal{"im Dialog", "danach"}));
}

// With no guard set, the handler's exception reaches whoever changed the field.
TEST(FieldModelWithoutGuard, RaisesItsEventsDirectly)
{
    TCheckBoxModel box; // shown alone, as in a picture: nothing guards it
    box.OnClick = [](TObject*) { throw std::runtime_error("ungeschützt"); };
    EXPECT_THROW(box.SetChecked(true), std::runtime_error);
}

} // namespace
