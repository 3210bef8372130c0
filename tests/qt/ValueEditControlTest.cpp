// The value edit controls: clamping on entering, leaving, clicking and Enter; Enter moves on
// like Tab.

#include "FrontEndCases.h"
#include "WindowFixture.h"

#include <string>
#include <vector>

namespace {

// Checks how the window's spin edits clamp values to their limits. A value put into the header
// from outside shows unclamped until the field is entered. Leaving the field or pressing Enter
// pulls typed or pasted text into the limits and writes the clamped word. Inverted limits and a
// zero increment behave as fixed values, and limits set after start-up wait for Update. Each test
// opens the real window through WindowFixture and reads both the field's text and the header word
// behind it.
class ValueEditControlTest : public WindowFixture {};

TEST_F(ValueEditControlTest, ValueAboveTheLimitStaysUntilTheFieldIsEntered)
{
    // The same check runs twice, entering the field once by Tab focus and once by a mouse click.
    for (const bool byMouse : {false, true}) {
        SCOPED_TRACE(byMouse ? "mouse" : "keyboard");
        Open();
        // The window starts in IMax: the case enters it from the next field.
        EnterByKeyboard(window->seOffset);
        // Word 2 gets 5000, above the IMax maximum of 3000, as a device read would leave it; the
        // field shows it unchanged.
        ShowHeaderWord(2, 5000);
        EXPECT_EQ(Text(window->seIMax), "5000");
        if (byMouse)
            QTest::mouseClick(window->seIMax, Qt::LeftButton, {}, QPoint(10, 10));
        else
            EnterByKeyboard(window->seIMax);
        EXPECT_EQ(Text(window->seIMax), "3000");
        EXPECT_EQ(Word(2), 3000);
        // Dropping the window makes the next pass open a fresh one.
        window.reset();
    }
}

TEST_F(ValueEditControlTest, LeavingPullsTheValueIntoTheLimits)
{
    struct TLeaveCase {
        const char* pasted;
        const char* text;
        uint16_t word;
    };
    // Gain is limited to 100..5000.
    const std::vector<TLeaveCase> cases = {
        {"-1", "5000", 5000}, {"65536", "100", 100}, {"", "100", 100}, {"1,5", "100", 100}, {"6000", "5000", 5000},
        {"50", "100", 100},
    };
    Open();
    // Each pasted text is left by tabbing to dither amplitude. 6000 falls to the maximum 5000,
    // while 50, the empty text and 1,5 all end at the minimum 100.
    for (const TLeaveCase& leave : cases) {
        SCOPED_TRACE(leave.pasted);
        Paste(window->seGain, QString::fromLatin1(leave.pasted));
        window->seDitherAmp->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(Text(window->seGain), leave.text);
        EXPECT_EQ(Word(4), leave.word);
    }
}

TEST_F(ValueEditControlTest, MinimumAboveMaximumAlwaysGivesTheMaximum)
{
    // With min 100 above max 50, the label shows the limits as written and the field starts at 50.
    // A typed 7 still ends at 50.
    Open("[imax]\nmin=100\nmax=50\n");
    EXPECT_EQ(window->lbIMax_MinMax->text().toStdString(), "( 100 .. 50 )");
    EXPECT_EQ(Text(window->seIMax), "50");
    EXPECT_EQ(Word(2), 50);
    Paste(window->seIMax, "7");
    window->seOffset->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(Text(window->seIMax), "50");
}

// The Enter cases both front ends run (FrontEndCases.h).
TEST_F(ValueEditControlTest, EnterMovesOnLikeTabAndClamps)
{
    using namespace front_end_cases;
    const auto modifiersOf = [](TModifier in_modifier) -> Qt::KeyboardModifiers {
        switch (in_modifier) {
        case TModifier::Shift: return Qt::ShiftModifier;
        case TModifier::Control: return Qt::ControlModifier;
        case TModifier::Alt: return Qt::AltModifier;
        case TModifier::None: break;
        }
        return Qt::NoModifier;
    };
    Open();
    for (const TEnterCase& enter : EnterCases) {
        SCOPED_TRACE(enter.name);
        Type(window->seIMax, QString::number(EnterTyped));
        // The typed value reaches word 2 before Enter. Enter then moves focus as the case's
        // modifier would with Tab, and clamps.
        EXPECT_EQ(Word(2), EnterTyped);
        QTest::keyClick(window->seIMax, Qt::Key_Return, modifiersOf(enter.modifier));
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), enter.focused);
        EXPECT_EQ(Text(window->seIMax), std::to_string(EnterClamped));
        EXPECT_EQ(Word(2), EnterClamped);
    }
}

// The arrow keys with increment 0: the arrow cases (FrontEndCases.h).
TEST_F(ValueEditControlTest, IncrementZeroMakesTheArrowButtonsChangeNothing)
{
    Open("[imax]\ninc=0\n");
    window->seIMax->SetValue(200);
    EnterByKeyboard(window->seIMax);
    QTest::mouseClick(ArrowButton(window->seIMax, true), Qt::LeftButton);
    QTest::mouseClick(ArrowButton(window->seIMax, false), Qt::LeftButton);
    EXPECT_EQ(Text(window->seIMax), "200");
    EXPECT_EQ(Word(2), 200);
}

TEST_F(ValueEditControlTest, LimitsChangedAfterStartUpShowOnlyAtTheNextUpdate)
{
    Open();
    // A second control works over the same field and label models. Its new limits show only after
    // Update, which lifts the old 0 to 10 in both the text and word 9.
    TValueEditControl control(window->seP->Model(), window->lbP_MinMax->Model(), window->Layer().Texts());
    control.SetMinValue(10);
    control.SetMaxValue(20);
    EXPECT_EQ(window->lbP_MinMax->text().toStdString(), "( 0 .. 600 )");
    EXPECT_EQ(Text(window->seP), "0");
    control.Update();
    EXPECT_EQ(window->lbP_MinMax->text().toStdString(), "( 10 .. 20 )");
    EXPECT_EQ(Text(window->seP), "10");
    EXPECT_EQ(Word(9), 10);
}

} // namespace
