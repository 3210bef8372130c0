// The value edit control on a field model: clamps, the range label, Enter as Tab.

#include "FakeViews.h"

#include "presenter/TValueEditControl.h"

#include <gtest/gtest.h>

namespace {

// Joins a field model and a label model to the control; the fake views write each change into the
// journal. Members are built in declaration order, so the journal exists before the views that
// write into it.
struct TControlFixture {
    TControlFixture(const std::string& in_text, uint16_t in_min, uint16_t in_max)
    {
        // The field already starts at "0", so only other texts are typed in; typing "0" would not
        // change it.
        if (in_text != "0") field.TextEdited(in_text);
        control.SetMinValue(in_min);
        control.SetMaxValue(in_max);
        // The change handler is hooked and the journal cleared only after setup, so each test sees
        // only what comes after the fixture is built.
        field.OnChange = Record(journal, "change");
        journal.clear();
    }
    TSpinEditModel field;
    TTextModel label{"(MIN .. MAX)"};
    TJournal journal;
    TFakeSpinEdit fieldView{field, journal};
    TFakeText labelView{label, journal};
    TTexts texts;
    TValueEditControl control{field, label, texts};
};

TEST(ValueEditControl, UpdatePullsTheLow16BitsIntoTheLimitsThenRewritesTheLabel)
{
    struct TCase {
        const char* text;
        uint16_t min, max;
        const char* after;
    };
    // Worked values: "70000" keeps its low 16 bits, 70000 − 65536 = 4464, which lies inside
    // 0..5000; "65536" becomes 0 and is raised to 100; "-1" becomes 65535 and is lowered to 5000;
    // "" and "1,5" end at the minimum, 100. When min exceeds max, as in 100..50, the result is the
    // max, 50.
    const TCase cases[] = {
        {"5000", 0, 3000, "3000"},   {"3000", 0, 3000, "3000"}, {"-1", 100, 5000, "5000"},
        {"65536", 100, 5000, "100"}, {"", 100, 5000, "100"},    {"1,5", 100, 5000, "100"},
        {"70000", 0, 5000, "4464"},  {"7", 100, 50, "50"},      {"75", 100, 50, "50"},
        {"0", 0, 65535, "0"},        {"-5", 0, 0, "0"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.text);
        TControlFixture fixture(c.text, c.min, c.max);
        fixture.control.Update();
        // The label shows the limits as "( min .. max )", and its fake view records that text with
        // a "label " prefix.
        const std::string label = "label ( " + std::to_string(c.min) + " .. " + std::to_string(c.max) + " )";
        // A changed text raises the field's change before the label is written.
        const TJournal expected = c.text == std::string(c.after)
            ? TJournal{label}
            : TJournal{std::string("show ") + c.after, "change", label};
        EXPECT_EQ(fixture.journal, expected);
        EXPECT_EQ(fixture.field.Text(), c.after);
    }
}

TEST(ValueEditControl, EnteringLeavingAndClickingTheFieldClamp)
{
    using TAction = void (*)(TSpinEditModel&);
    // Entering, leaving and clicking the field each start from 5000 in 0..3000 and must all end at
    // 3000.
    const std::pair<const char*, TAction> actions[] = {
        {"enter", [](TSpinEditModel& f) { f.Enter(); }},
        {"exit", [](TSpinEditModel& f) { f.Exit(); }},
        {"click", [](TSpinEditModel& f) { f.Click(); }},
    };
    for (const auto& [name, act] : actions) {
        TControlFixture fixture("5000", 0, 3000);
        act(fixture.field);
        EXPECT_EQ(fixture.field.Text(), "3000") << name;
    }
}

TEST(ValueEditControl, EnterMovesOnAndClampsOtherKeysDoNothing)
{
    // With no modifier Enter moves focus on, with Shift it moves back, and with Ctrl it does not
    // move; in every case the field clamps 4000 to 3000 and the label is written again.
    const std::pair<TShiftState, TJournal> cases[] = {
        {0, {"focus on", "show 3000", "change", "label ( 0 .. 3000 )"}},
        {ssShift, {"focus back", "show 3000", "change", "label ( 0 .. 3000 )"}},
        {ssCtrl, {"show 3000", "change", "label ( 0 .. 3000 )"}},
    };
    for (const auto& [shift, journal] : cases) {
        TControlFixture fixture("4000", 0, 3000);
        uint16_t key = VirtualKeyEnter;
        fixture.control.OnKeyUp(&fixture.field, key, shift);
        // The control sets the key to 0, so Enter is consumed and goes no further.
        EXPECT_EQ(key, 0);
        EXPECT_EQ(fixture.journal, journal) << shift;
    }
    TControlFixture fixture("4000", 0, 3000);
    fixture.field.KeyUp(40, 0); // Down released: the key itself stepped already
    EXPECT_TRUE(fixture.journal.empty());
    // An Enter released without having been pressed in the field is ignored; only a press followed
    // by a release clamps the value.
    fixture.field.KeyUp(VirtualKeyEnter, 0); // pressed elsewhere (a menu): nothing
    EXPECT_EQ(fixture.field.Text(), "4000");
    fixture.field.KeyDown(VirtualKeyEnter);
    fixture.field.KeyUp(VirtualKeyEnter, 0);
    EXPECT_EQ(fixture.field.Text(), "3000");
}

TEST(ValueEditControl, TheIncrementIsTheFieldsStepAndLimitsShowOnlyAtTheNextUpdate)
{
    TControlFixture fixture("200", 0, 3000);
    // With an increment of 0 a step leaves the value unchanged.
    fixture.control.SetIncrement(0);
    fixture.field.StepBy(1);
    EXPECT_EQ(fixture.field.Text(), "200");
    fixture.control.SetIncrement(50);
    EXPECT_EQ(fixture.field.Increment(), 50);

    // New limits are only stored; nothing is shown or clamped until Update, which then raises 200
    // to 300 and rewrites the label.
    fixture.control.SetMinValue(300);
    fixture.control.SetMaxValue(400);
    EXPECT_TRUE(fixture.journal.empty());
    fixture.control.Update();
    EXPECT_EQ(fixture.journal, (TJournal{"show 300", "change", "label ( 300 .. 400 )"}));
}

} // namespace
