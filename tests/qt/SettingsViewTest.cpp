// The view of the header and its edit cascade: rebuilds that re-store words, and what the
// user's typing writes.

#include "WindowFixture.h"

#include <QLocale>
#include <QMenuBar>

#include <functional>
#include <vector>

namespace {

class SettingsViewTest : public WindowFixture {
protected:
    // Alt alone hands the keyboard to the menu bar.
    static void AltPressedAndReleased()
    {
        QWidget* focused = QApplication::focusWidget();
        QTest::keyPress(focused, Qt::Key_Alt, Qt::AltModifier);
        QTest::keyRelease(focused, Qt::Key_Alt);
    }
};

TEST_F(SettingsViewTest, DisabledLvdtBoxStillFollowsTheHeader)
{
    Open("[LVDT]\nenable_LVDT=0\n");
    ShowHeaderWord(7, 5);
    EXPECT_FALSE(window->cbLVDT->isEnabled());
    EXPECT_TRUE(window->cbLVDT->Checked());
    EXPECT_EQ(Word(7), 1);
    QTest::mouseClick(window->cbLVDT, Qt::LeftButton);
    EXPECT_TRUE(window->cbLVDT->Checked());
    EXPECT_EQ(Word(7), 1);
}

// What the user's keys leave in a field and its header word. Each case enters the field
// from the keyboard (its whole text highlighted) and types over it.
struct TTypingCase {
    const char* name;
    const char* field;
    std::function<void(TSpinEdit*)> keys;
    const char* text;
    int32_t word;
    uint16_t wordValue;
    const char* tableWord6; // nullptr: not checked
};

TEST_F(SettingsViewTest, TypingAndPasting)
{
    const QString decimalPoint = QLocale().decimalPoint();
    const std::vector<TTypingCase> cases = {
        {"05", "seIMax", [](TSpinEdit* f) { Type(f, "05"); }, "5", 2, 5, nullptr},
        {"+5", "seIMax", [](TSpinEdit* f) { Type(f, "+5"); }, "5", 2, 5, nullptr},
        {"lone minus", "seOffset", [](TSpinEdit* f) { Type(f, "-"); }, "0", 3, 0, nullptr},
        {"decimal separator", "seOffset", [&](TSpinEdit* f) { Type(f, decimalPoint); }, "0", 3, 0, nullptr},
        {"letters refused", "seGain", [](TSpinEdit* f) { Type(f, "a "); }, "100", 4, 100, nullptr},
        {"empty", "seGain", [](TSpinEdit* f) { Type(f, "\b"); }, "0", 4, 0, nullptr},
        {"paste -5", "seIMax", [](TSpinEdit* f) { Paste(f, "-5"); }, "65531", 2, 65531, nullptr},
        {"paste bypasses the filter", "seP", [](TSpinEdit* f) { Paste(f, "7x"); }, "0", 9, 0, nullptr},
        {"paste within 5 characters", "seI", [](TSpinEdit* f) { Paste(f, "1234567"); }, "12345", 10, 12345, nullptr},
        {"99999", "seIMax", [](TSpinEdit* f) { Type(f, "99999"); }, "34463", 2, 34463, nullptr},
        {"sixth digit", "seD", [](TSpinEdit* f) { Type(f, "123456"); }, "12345", 11, 12345, nullptr},
        {"frequency 5", "seDitherFreq", [](TSpinEdit* f) { Type(f, "5"); }, "5", 6, 65535, "0x1A09 (6665)"},
        {"frequency 50", "seDitherFreq", [](TSpinEdit* f) { Type(f, "50"); }, "50", 6, 65535, "0x1A09 (6665)"},
        {"frequency 500", "seDitherFreq", [](TSpinEdit* f) { Type(f, "500"); }, "500", 6, 7999, "0x1F3F (7999)"},
        {"frequency at the limit", "seDitherFreq", [](TSpinEdit* f) { Type(f, "70"); }, "70", 6, 57141,
         "0x1A09 (6665)"},
        {"frequency emptied", "seDitherFreq", [](TSpinEdit* f) { Type(f, "\b"); }, "", 6, 65535, "0x1A09 (6665)"},
    };
    for (const TTypingCase& typing : cases) {
        SCOPED_TRACE(typing.name);
        Open("[others]\nshow_table=1\n");
        auto* field = window->findChild<TSpinEdit*>(QString::fromLatin1(typing.field));
        ASSERT_NE(field, nullptr);
        typing.keys(field);
        EXPECT_EQ(Text(field), typing.text);
        EXPECT_EQ(Word(typing.word), typing.wordValue);
        if (typing.tableWord6) {
            EXPECT_EQ(TableValue(6), typing.tableWord6);
        }
        window.reset();
    }
}

// A key press as the system delivers it: key, modifiers and the text it types.
void PressKey(QWidget* in_widget, Qt::Key in_key, Qt::KeyboardModifiers in_modifiers, const QString& in_text)
{
    QKeyEvent press(QEvent::KeyPress, in_key, in_modifiers, in_text);
    QApplication::sendEvent(in_widget, &press);
    QKeyEvent release(QEvent::KeyRelease, in_key, in_modifiers, in_text);
    QApplication::sendEvent(in_widget, &release);
}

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
        field->selectAll();
        const std::string before = Text(field);
        const uint16_t wordBefore = Word(6);
        int changes = 0;
        const TFieldEvent onChange = field->Model().OnChange;
        field->Model().OnChange = [&](TObject* Sender) {
            ++changes;
            onChange(Sender);
        };
        input.input(field);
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
    QTest::keyClick(field, Qt::Key_Delete);
    EXPECT_EQ(Text(field), "23");
    QTest::keyClick(field, Qt::Key_End);
    QTest::keyClick(field, Qt::Key_Left);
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
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Text(field), "456");
    EXPECT_EQ(Word(9), 456);
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_NE(Text(field), "456");
}

TEST_F(SettingsViewTest, EveryUserChangeRaisesOneChange)
{
    Open();
    int changes = 0;
    window->seLVDTOffset->Model().OnChange = [&](TObject*) { ++changes; };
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
    window->seLVDTOffset->SetValue(-3);
    EXPECT_EQ(Text(window->seLVDTOffset), "0");
    window->seLVDTOffset->SetValue(70000);
    EXPECT_EQ(Text(window->seLVDTOffset), "65535");
    EXPECT_EQ(changes, 6);
}

TEST_F(SettingsViewTest, ArrowsStepBeyondTheLimitsIntoTheHeader)
{
    Open();
    window->seIMax->SetValue(3000);
    EnterByKeyboard(window->seIMax);
    QTest::keyClick(window->seIMax, Qt::Key_Up);
    EXPECT_EQ(Text(window->seIMax), "3050");
    EXPECT_EQ(Word(2), 3050);
    // A menu opening or the window losing activation is no leaving: a menu command works
    // with the stepped value.
    for (const Qt::FocusReason reason : {Qt::PopupFocusReason, Qt::ActiveWindowFocusReason}) {
        QFocusEvent focusOut(QEvent::FocusOut, reason);
        QApplication::sendEvent(window->seIMax, &focusOut);
        QFocusEvent focusIn(QEvent::FocusIn, reason);
        QApplication::sendEvent(window->seIMax, &focusIn);
    }
    EXPECT_EQ(Word(2), 3050);
    // Nor is the menu bar taking the keyboard: Alt pressed and released, Alt+D, a menu
    // opened with the mouse; each left with Esc.
    QMenuBar* menuBar = window->menuBar();
    const QPoint dataMenu = menuBar->actionGeometry(window->menuHeader->menuAction()).center();
    const std::vector<std::pair<const char*, std::function<void()>>> menuCases = {
        {"Alt", [&] { AltPressedAndReleased(); }},
        {"Alt+D", [&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_D, Qt::AltModifier); }},
        {"mouse", [&] { QTest::mouseClick(menuBar, Qt::LeftButton, {}, dataMenu); }},
    };
    for (const auto& [name, openMenu] : menuCases) {
        SCOPED_TRACE(name);
        openMenu();
        const auto inMenu = [&] {
            return QApplication::activePopupWidget() != nullptr || QApplication::focusWidget() == menuBar;
        };
        EXPECT_TRUE(inMenu());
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
    QTest::mouseClick(window->seOffset, Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), window->seOffset);
    EXPECT_EQ(Text(window->seIMax), "3000");
    EXPECT_EQ(Word(2), 3000);
    EnterByKeyboard(window->seIMax);
    QTest::keyClick(window->seIMax, Qt::Key_Up);
    EXPECT_EQ(Word(2), 3050);
    QTest::keyClick(window->seIMax, Qt::Key_Down);
    QTest::keyClick(window->seIMax, Qt::Key_Down);
    EXPECT_EQ(Word(2), 2950);
    // Stepping stops at the field's own bounds.
    window->seOffset->SetValue(0);
    EnterByKeyboard(window->seOffset);
    QTest::keyClick(window->seOffset, Qt::Key_Down);
    EXPECT_EQ(Text(window->seOffset), "0");
}

TEST_F(SettingsViewTest, ArrowButtonOfAnotherFieldFocusesItFirst)
{
    Open();
    EnterByKeyboard(window->seIMax);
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
    const bool repeated = QTest::qWaitFor([] { return Word(8) >= 3; }, 5000);
    QTest::mouseRelease(up, Qt::LeftButton);
    EXPECT_TRUE(repeated);
    EXPECT_EQ(Text(window->seLVDTOffset), std::to_string(Word(8)));
}

} // namespace
