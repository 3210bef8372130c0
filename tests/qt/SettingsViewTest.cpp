// The view of the header and its edit cascade: rebuilds that re-store words, and what the
// user's typing writes.

#include "FrontEndCases.h"
#include "WindowFixture.h"

#include <QLocale>
#include <QMenuBar>

#include <functional>
#include <vector>

namespace {

// Adds to the window fixture only a way to hand the keyboard to the menu bar; the tests below use
// this helper alongside the fixture's Open, Word, Text and Type.
class SettingsViewTest : public WindowFixture {
protected:
    // Alt alone hands the keyboard to the menu bar.
    static void AltPressedAndReleased()
    {
        // The keys go to whichever widget holds the focus, so the menu bar is reached the way a
        // real Alt press from that field reaches it.
        QWidget* focused = QApplication::focusWidget();
        QTest::keyPress(focused, Qt::Key_Alt, Qt::AltModifier);
        QTest::keyRelease(focused, Qt::Key_Alt);
    }
};

TEST_F(SettingsViewTest, DisabledLvdtBoxStillFollowsTheHeader)
{
    // With enable_LVDT=0 the box is disabled, yet it still shows the header and a rebuild still
    // stores words from it.
    Open("[LVDT]\nenable_LVDT=0\n");
    // After word 7 is shown as 5, word 7 reads 1: the rebuild stores back what the box shows, not
    // the raw header value.
    ShowHeaderWord(7, 5);
    EXPECT_FALSE(window->cbLVDT->isEnabled());
    EXPECT_TRUE(window->cbLVDT->Checked());
    EXPECT_EQ(Word(7), 1);
    // A click on the disabled box reaches no handler, so both the box and word 7 stay as they
    // were.
    QTest::mouseClick(window->cbLVDT, Qt::LeftButton);
    EXPECT_TRUE(window->cbLVDT->Checked());
    EXPECT_EQ(Word(7), 1);
}

// The typing cases both front ends run (FrontEndCases.h).
TEST_F(SettingsViewTest, TypingAndPasting)
{
    using namespace front_end_cases;
    // Each case opens a fresh window from the same settings and resets it at its end, so nothing
    // typed in one case leaks into the next.
    for (const TTypingCase& typing : TypingCases) {
        SCOPED_TRACE(typing.name);
        Open(TypingSettingsIni);
        auto* field = window->findChild<TSpinEdit*>(QString::fromLatin1(typing.field));
        ASSERT_NE(field, nullptr);
        const QString characters = QString::fromUtf8(typing.characters);
        switch (typing.input) {
        case TInput::Keys: Type(field, characters); break;
        // The separator comes from the current locale, so the case types whatever separator this
        // system would type.
        case TInput::DecimalSeparator: Type(field, QLocale().decimalPoint()); break;
        case TInput::Paste: Paste(field, characters); break;
        }
        EXPECT_EQ(Text(field), typing.text);
        EXPECT_EQ(Word(typing.word), typing.wordValue);
        // Only cases that give a table text for word 6 check the table.
        if (typing.tableWord6) {
            EXPECT_EQ(TableValue(6), typing.tableWord6);
        }
        window.reset();
    }
}

// A key press as the system delivers it: key, modifiers and the text it types.
void PressKey(QWidget* in_widget, Qt::Key in_key, Qt::KeyboardModifiers in_modifiers, const QString& in_text)
{
    // The events are built by hand so that a key and a differing text, such as Key_Q with "@",
    // arrive together as a keyboard layout delivers them.
    QKeyEvent press(QEvent::KeyPress, in_key, in_modifiers, in_text);
    QApplication::sendEvent(in_widget, &press);
    QKeyEvent release(QEvent::KeyRelease, in_key, in_modifiers, in_text);
    QApplication::sendEvent(in_widget, &release);
}

// An input method commits text without any key event, so this path must be filtered on its own.
void CommitFromInputMethod(QWidget* in_widget, const QString& in_text)
{
    QInputMethodEvent commit;
    commit.setCommitString(in_text);
    QApplication::sendEvent(in_widget, &commit);
}

TEST_F(SettingsViewTest, TheFilterHoldsWhateverTheModifiersOrTheSource)
{
    struct TInputCase {
        const char* name;
        std::function<void(TSpinEdit*)> input;
        const char* text; // nullptr: refused, the text as it was
    };
    // AltGr reaches Qt as Ctrl+Alt on Windows, so these cases carry the characters such layouts
    // type with it.
    const Qt::KeyboardModifiers altGr = Qt::ControlModifier | Qt::AltModifier;
    const std::vector<TInputCase> cases = {
        {"Ctrl+Alt @", [&](TSpinEdit* f) { PressKey(f, Qt::Key_Q, altGr, QStringLiteral("@")); }, nullptr},
        {"Ctrl+Alt euro", [&](TSpinEdit* f) { PressKey(f, Qt::Key_E, altGr, QString::fromUtf8("€")); }, nullptr},
        {"Ctrl+Alt {", [&](TSpinEdit* f) { PressKey(f, Qt::Key_7, altGr, QStringLiteral("{")); }, nullptr},
        {"Alt x", [](TSpinEdit* f) { PressKey(f, Qt::Key_X, Qt::AltModifier, QStringLiteral("x")); }, nullptr},
        {"Ctrl+Alt digit", [&](TSpinEdit* f) { PressKey(f, Qt::Key_8, altGr, QStringLiteral("8")); }, "8"},
        {"input method @", [](TSpinEdit* f) { CommitFromInputMethod(f, QStringLiteral("@")); }, nullptr},
        {"input method 5 and a letter", [](TSpinEdit* f) { CommitFromInputMethod(f, QStringLiteral("5a")); }, nullptr},
        {"input method digits", [](TSpinEdit* f) { CommitFromInputMethod(f, QStringLiteral("250")); }, "250"},
    };
    for (const TInputCase& input : cases) {
        SCOPED_TRACE(input.name);
        Open();
        TSpinEdit* field = window->seDitherFreq;
        EnterByKeyboard(field);
        // With everything selected, an accepted input replaces the whole text: "250" becomes the
        // text instead of being added to it.
        field->selectAll();
        const std::string before = Text(field);
        const uint16_t wordBefore = Word(6);
        int changes = 0;
        const TFieldEvent onChange = field->Model().OnChange;
        // The counter wraps the field's own handler and still calls it; without that call an
        // accepted input would not reach word 6.
        field->Model().OnChange = [&](TObject* Sender) {
            ++changes;
            onChange(Sender);
        };
        input.input(field);
        // Accepted input gives exactly one change and a new word 6; refused input leaves the text,
        // the count and the word untouched.
        if (input.text) {
            EXPECT_EQ(Text(field), input.text);
            EXPECT_EQ(changes, 1);
            EXPECT_NE(Word(6), wordBefore);
        } else {
            EXPECT_EQ(Text(field), before);
            EXPECT_EQ(changes, 0);
            EXPECT_EQ(Word(6), wordBefore);
        }
        window.reset();
    }
}

TEST_F(SettingsViewTest, EditingKeysAndShortcutsStillWork)
{
    Open();
    TSpinEdit* field = window->seP;
    Type(field, "123");
    QTest::keyClick(field, Qt::Key_Home);
    // Home then Delete removes the first character: "123" becomes "23".
    QTest::keyClick(field, Qt::Key_Delete);
    EXPECT_EQ(Text(field), "23");
    QTest::keyClick(field, Qt::Key_End);
    QTest::keyClick(field, Qt::Key_Left);
    // End, Left puts the cursor between 2 and 3, so Backspace removes the 2 and leaves "3".
    QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_EQ(Text(field), "3");
    Type(field, "456");
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "456");
    QTest::keyClick(field, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(Text(field), "0"); // emptied: word 9 is 0, and the rebuild shows it
    EXPECT_EQ(Word(9), 0);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    // Select all and paste replaces the "0" with the copied "456", and word 9 follows the pasted
    // text.
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Text(field), "456");
    EXPECT_EQ(Word(9), 456);
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    // The check only requires that undo left "456"; it does not pin down which text undo restores.
    EXPECT_NE(Text(field), "456");
}

TEST_F(SettingsViewTest, EveryUserChangeRaisesOneChange)
{
    Open();
    int changes = 0;
    window->seLVDTOffset->Model().OnChange = [&](TObject*) { ++changes; };
    // Two typed keys give two changes; the Backspace below makes the third.
    Type(window->seLVDTOffset, "12");
    EXPECT_EQ(changes, 2);
    QTest::keyClick(window->seLVDTOffset, Qt::Key_Backspace);
    EXPECT_EQ(changes, 3);
    // A refused key changes nothing.
    QTest::keyClick(window->seLVDTOffset, Qt::Key_Return);
    QTest::keyClicks(window->seLVDTOffset, "x");
    EXPECT_EQ(changes, 3);
    // The program: once for a new text, never for the same.
    window->seLVDTOffset->SetValue(7);
    window->seLVDTOffset->SetValue(7);
    EXPECT_EQ(changes, 4);
    // Out-of-range values are clamped into 0..65535: -3 shows "0" and 70000 shows "65535". Each is
    // a new text, so the count goes 4, 5, 6.
    window->seLVDTOffset->SetValue(-3);
    EXPECT_EQ(Text(window->seLVDTOffset), "0");
    window->seLVDTOffset->SetValue(70000);
    EXPECT_EQ(Text(window->seLVDTOffset), "65535");
    EXPECT_EQ(changes, 6);
}

// The arrow cases both front ends run (FrontEndCases.h).
TEST_F(SettingsViewTest, ArrowKeysStepTheValue)
{
    using namespace front_end_cases;
    for (const TArrowCase& arrows : ArrowCases) {
        SCOPED_TRACE(arrows.name);
        Open(arrows.settingsIni);
        auto* field = window->findChild<TSpinEdit*>(QString::fromLatin1(arrows.field));
        ASSERT_NE(field, nullptr);
        // The start value is set through the program before the field is entered, so the arrows
        // step from it.
        field->SetValue(arrows.start);
        EnterByKeyboard(field);
        // Each 'U' is an Up key and any other character a Down key, read up to the terminating
        // NUL; for example "UUD" steps up twice and then down once.
        for (const char* key = arrows.keys; *key; ++key)
            QTest::keyClick(field, *key == 'U' ? Qt::Key_Up : Qt::Key_Down);
        EXPECT_EQ(Text(field), arrows.text);
        EXPECT_EQ(Word(arrows.word), arrows.wordValue);
        EXPECT_EQ(TableValue(arrows.word), arrows.tableWord);
        window.reset();
    }
}

TEST_F(SettingsViewTest, ArrowsStepBeyondTheLimitsIntoTheHeader)
{
    Open();
    window->seIMax->SetValue(3000);
    EnterByKeyboard(window->seIMax);
    // 3000 is the field's upper limit, yet one Up step gives 3050, and word 2 holds that value
    // while the field keeps the focus.
    QTest::keyClick(window->seIMax, Qt::Key_Up);
    EXPECT_EQ(Text(window->seIMax), "3050");
    EXPECT_EQ(Word(2), 3050);
    // A menu opening or the window losing activation is no leaving: a menu command works
    // with the stepped value.
    for (const Qt::FocusReason reason : {Qt::PopupFocusReason, Qt::ActiveWindowFocusReason}) {
        // A focus change with a popup or activation reason does not count as leaving the field, so
        // nothing clamps 3050 back.
        QFocusEvent focusOut(QEvent::FocusOut, reason);
        QApplication::sendEvent(window->seIMax, &focusOut);
        QFocusEvent focusIn(QEvent::FocusIn, reason);
        QApplication::sendEvent(window->seIMax, &focusIn);
    }
    EXPECT_EQ(Word(2), 3050);
    // Nor is the menu bar taking the keyboard: Alt pressed and released, Alt+D, a menu
    // opened with the mouse; each left with Esc.
    QMenuBar* menuBar = window->menuBar();
    // The centre of the data menu's title in the menu bar is where the mouse case clicks.
    const QPoint dataMenu = menuBar->actionGeometry(window->Menu("menuHeader")->menuAction()).center();
    const std::vector<std::pair<const char*, std::function<void()>>> menuCases = {
        {"Alt", [&] { AltPressedAndReleased(); }},
        {"Alt+D", [&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_D, Qt::AltModifier); }},
        {"mouse", [&] { QTest::mouseClick(menuBar, Qt::LeftButton, {}, dataMenu); }},
    };
    for (const auto& [name, openMenu] : menuCases) {
        SCOPED_TRACE(name);
        openMenu();
        // The keyboard counts as being in the menu while a popup is open or while the menu bar
        // itself holds the focus.
        const auto inMenu = [&] {
            return QApplication::activePopupWidget() != nullptr || QApplication::focusWidget() == menuBar;
        };
        EXPECT_TRUE(inMenu());
        // Escape goes to the open popup if there is one, else to the menu bar. Three presses at
        // most keep the loop from running forever if the menu never lets go.
        for (int escapes = 0; escapes < 3 && inMenu(); ++escapes) {
            QWidget* popup = QApplication::activePopupWidget();
            QTest::keyClick(popup ? popup : menuBar, Qt::Key_Escape);
        }
        EXPECT_FALSE(inMenu());
        EXPECT_EQ(QApplication::focusWidget(), window->seIMax);
        EXPECT_EQ(Text(window->seIMax), "3050");
        EXPECT_EQ(Word(2), 3050);
    }
    // Leaving for another field while the menu bar holds the keyboard is a real exit.
    AltPressedAndReleased();
    // A click on another field while the menu bar holds the keyboard is a real exit: seIMax clamps
    // 3050 back to its limit of 3000, and word 2 follows.
    QTest::mouseClick(window->seOffset, Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), window->seOffset);
    EXPECT_EQ(Text(window->seIMax), "3000");
    EXPECT_EQ(Word(2), 3000);
    // Stepping on from the clamped value: the arrow cases (FrontEndCases.h).
}

TEST_F(SettingsViewTest, ArrowButtonOfAnotherFieldFocusesItFirst)
{
    Open();
    EnterByKeyboard(window->seIMax);
    // While seIMax has the focus, the up arrow of seOffset first takes the focus and then steps
    // from 0 to 1; the down arrow then steps back to 0.
    QTest::mouseClick(ArrowButton(window->seOffset, true), Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), window->seOffset);
    EXPECT_EQ(Text(window->seOffset), "1");
    EXPECT_EQ(Word(3), 1);
    QTest::mouseClick(ArrowButton(window->seOffset, false), Qt::LeftButton);
    EXPECT_EQ(Word(3), 0);
}

TEST_F(SettingsViewTest, HoldingAnArrowButtonRepeatsTheStep)
{
    Open();
    QToolButton* up = ArrowButton(window->seLVDTOffset, true);
    QTest::mousePress(up, Qt::LeftButton);
    // Waits for repeats, not for a speed: at least two steps after the first one.
    const bool repeated = QTest::qWaitFor([this] { return Word(8) >= 3; }, 5000);
    // The button is released before the checks so the repeating stops even when the wait failed.
    QTest::mouseRelease(up, Qt::LeftButton);
    EXPECT_TRUE(repeated);
    // The comparison runs after the release, so the text and word 8 are compared at a value that
    // no longer changes.
    EXPECT_EQ(Text(window->seLVDTOffset), std::to_string(Word(8)));
}

} // namespace
