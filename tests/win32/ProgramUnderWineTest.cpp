// The whole window for Windows in-process under Wine's null graphics driver: the layer's
// behaviour shown by the native window, driven with messages as a user's keys arrive. The
// typing cases are the other front end's (its settings view test), run here through the
// native controls.
#include "TWin32Program.h"
#include "WineDriver.h"

#include "ConfigFiles.h"
#include "TemporaryFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

using namespace wine_driver;

// Every test starts the program through Open; the settings header is a shared global that each
// Open puts back to its defaults, so the cases do not see each other's header words.
class Program : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The header is created once for the whole suite and never deleted here.
        if (!theSettingsHeader) theSettingsHeader = new TSettingsHeader();
    }

    // The program started with in_limits as its settings.ini (none when empty).
    void Open(const std::string& in_limits = "[others]\nshow_table=1\n")
    {
        // The previous program goes first, before the header is reset and its folder replaced, so
        // each Open starts from a fresh window on default words.
        program.reset();
        *theSettingsHeader = TSettingsHeader();
        folder = std::make_unique<TTemporaryFolder>();
        // Open("") leaves the folder without a settings.ini, which is the case the first test
        // checks against the defaults.
        if (!in_limits.empty()) WriteTextFile(folder->Path() / "settings.ini", in_limits);
        // ShowWindow and Pump below need this program: Window() dereferences it, so no helper may
        // run before Open.
        program = std::make_unique<TWin32Program>(ConfigPlacesFor(folder->Path()));
        ::ShowWindow(Window(), SW_SHOWNORMAL);
        Pump(Window());
    }

    // Pump(nullptr) delivers what the destroyed window left queued without a dialog to route
    // through. ReleaseModifiers clears the keyboard state, which HoldKey sets for the whole
    // thread, so a held Shift cannot reach the next test.
    void TearDown() override
    {
        program.reset();
        Pump(nullptr);
        ReleaseModifiers();
    }

    // Only valid after Open, since it dereferences program.
    HWND Window() { return program->Window().Handle(); }
    TWin32MainWindow& window() { return program->Window(); }
    // Enters the field from the keyboard (Tab from the control before it): its text highlighted.
    void EnterByKeyboard(TWin32SpinEdit& in_field)
    {
        ::SetFocus(::GetNextDlgTabItem(Window(), in_field.Handle(), TRUE));
        // Focus changes are delivered before the Tab, so the Tab goes out from the control before
        // the field.
        Pump(Window());
        // Coming in by Tab highlights the field's text, so typed characters replace it rather than
        // adding to it.
        Press(Window(), VK_TAB);
        ASSERT_EQ(::GetFocus(), in_field.Handle());
    }
    // in_word counts from 1 and the table's rows from 0: word 6 is row 5, column 1.
    std::string TableValue(int in_word) { return window().ValueListEditor.CellText(in_word - 1, 1); }

    std::unique_ptr<TTemporaryFolder> folder;
    std::unique_ptr<TWin32Program> program;
};

TEST_F(Program, StartsReadyWithTheSpecifiedHeaderAndFields)
{
    // With no settings.ini, the fields and range labels show the defaults and the value table
    // stays hidden.
    Open("");
    EXPECT_EQ(program->Layer().sbStatusBar.Text(), "Bereit.");
    EXPECT_EQ(Utf8Text(Window()), program->Layer().Caption());
    const std::pair<TWin32SpinEdit*, std::string> fields[] = {
        {&window().seIMax, "0"},       {&window().seOffset, "0"},     {&window().seGain, "100"},
        {&window().seDitherAmp, "100"}, {&window().seDitherFreq, "600"}, {&window().seLVDTOffset, "0"},
        {&window().seP, "0"},          {&window().seI, "0"},          {&window().seD, "0"},
    };
    for (const auto& [field, text] : fields) EXPECT_EQ(Utf8Text(field->Handle()), text);
    EXPECT_EQ(Utf8Text(window().lbIMax_MinMax.Handle()), "( 0 .. 3000 )");
    EXPECT_EQ(Utf8Text(window().lbDitherFreq_MinMax.Handle()), "( 70 .. 600 )");
    EXPECT_FALSE(::IsWindowVisible(window().ValueListEditor.Handle())) << "hidden by default";
    // Word 6 starts at 6665 before anything is typed, the same value the frequency cases expect in
    // the table.
    EXPECT_EQ(theSettingsHeader->getHeaderWord(6), 6665);
    EXPECT_EQ(::SendMessageW(window().rgInputMode.Item(0), BM_GETCHECK, 0, 0), BST_UNCHECKED);
}

TEST_F(Program, TypingCasesOfTheOtherFrontEnd)
{
    // The user locale's own separator is typed, so the "decimal separator" case tests whatever
    // that locale uses.
    wchar_t separator[8] = {};
    ::GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, separator, 8);
    // Each case types into one field and expects its text, the header word at index word, and,
    // when tableWord6 is set, the table's row for word 6.
    struct TTypingCase {
        const char* name;
        TWin32SpinEdit TWin32MainWindow::*field;
        std::wstring typed;
        const char* text;
        int32_t word;
        uint16_t wordValue;
        const char* tableWord6; // nullptr: not checked
    };
    // "\b" is a backspace on highlighted text, which empties the field. "99999" ends as 34463,
    // which is 99999 less 65536. "sixth digit" keeps only the first five.
    const TTypingCase cases[] = {
        {"05", &TWin32MainWindow::seIMax, L"05", "5", 2, 5, nullptr},
        {"+5", &TWin32MainWindow::seIMax, L"+5", "5", 2, 5, nullptr},
        {"lone minus", &TWin32MainWindow::seOffset, L"-", "0", 3, 0, nullptr},
        {"decimal separator", &TWin32MainWindow::seOffset, separator, "0", 3, 0, nullptr},
        {"letters refused", &TWin32MainWindow::seGain, L"a ", "100", 4, 100, nullptr},
        {"empty", &TWin32MainWindow::seGain, L"\b", "0", 4, 0, nullptr},
        {"99999", &TWin32MainWindow::seIMax, L"99999", "34463", 2, 34463, nullptr},
        {"sixth digit", &TWin32MainWindow::seD, L"123456", "12345", 11, 12345, nullptr},
        {"frequency 5", &TWin32MainWindow::seDitherFreq, L"5", "5", 6, 65535, "0x1A09 (6665)"},
        {"frequency 50", &TWin32MainWindow::seDitherFreq, L"50", "50", 6, 65535, "0x1A09 (6665)"},
        {"frequency 500", &TWin32MainWindow::seDitherFreq, L"500", "500", 6, 7999, "0x1F3F (7999)"},
        {"frequency at the limit", &TWin32MainWindow::seDitherFreq, L"70", "70", 6, 57141, "0x1A09 (6665)"},
        {"frequency emptied", &TWin32MainWindow::seDitherFreq, L"\b", "", 6, 65535, "0x1A09 (6665)"},
    };
    for (const TTypingCase& typing : cases) {
        SCOPED_TRACE(typing.name);
        // A fresh program per case: header, field and table start from defaults each time.
        Open();
        // field is a pointer to member, so one table covers every spin edit of the window.
        TWin32SpinEdit& field = window().*typing.field;
        EnterByKeyboard(field);
        Type(Window(), typing.typed);
        EXPECT_EQ(Utf8Text(field.Handle()), typing.text);
        EXPECT_EQ(theSettingsHeader->getHeaderWord(typing.word), typing.wordValue);
        if (typing.tableWord6) {
            EXPECT_EQ(TableValue(6), typing.tableWord6);
        }
    }
}

TEST_F(Program, EnterMovesOnLikeTabAndClampsAndTheArrowsStepBeyondTheLimits)
{
    Open();
    EnterByKeyboard(window().seIMax);
    Type(Window(), L"5000");
    // Typing writes the raw 5000 to the header at once; the clamp to the 3000 upper limit comes
    // only when focus leaves.
    EXPECT_EQ(theSettingsHeader->getHeaderWord(2), 5000) << "the limits apply on leaving";
    Press(Window(), VK_RETURN);
    EXPECT_EQ(::GetFocus(), window().seOffset.Handle());
    EXPECT_EQ(Utf8Text(window().seIMax.Handle()), "3000");
    EXPECT_EQ(theSettingsHeader->getHeaderWord(2), 3000);
    HoldKey(VK_SHIFT, true);
    // Shift+Enter moves back to the previous field, as Shift+Tab would.
    Press(Window(), VK_RETURN);
    // Released at once, so the following arrow key arrives without Shift.
    ReleaseModifiers();
    EXPECT_EQ(::GetFocus(), window().seIMax.Handle());
    // The arrows step through the value into the header, beyond the limits.
    Press(Window(), VK_UP);
    // One Up press adds 50 to the clamped 3000 and is not clamped again; the table shows the word
    // in hex and decimal.
    EXPECT_EQ(Utf8Text(window().seIMax.Handle()), "3050");
    EXPECT_EQ(theSettingsHeader->getHeaderWord(2), 3050);
    EXPECT_EQ(TableValue(2), "0x0BEA (3050)");
}

TEST_F(Program, AnErrorInAHandlerShowsTheErrorBoxTitledByTheProgram)
{
    // A limits file with a bad value: set-up stops there, the box names the value.
    static std::string s_text, s_title;
    s_text.clear();
    // The lambda captures nothing, so it converts to a timer procedure, which is why the results
    // go to statics. The error box's modal loop inside Open delivers this timer.
    const UINT_PTR reader = ::SetTimer(nullptr, 0, 20, [](HWND, UINT, UINT_PTR in_timer, DWORD) {
        if (HWND box = ::FindWindowW(L"#32770", nullptr)) {
            s_text = Utf8Text(::GetDlgItem(box, 0xFFFF));
            s_title = Utf8Text(box);
            ::KillTimer(nullptr, in_timer);
            ::PostMessageW(box, WM_COMMAND, IDOK, 0);
        }
    });
    // The bad value stops set-up inside the program's constructor, so the status line keeps the
    // loading text.
    Open("[gain]\nmin=abc\n");
    ::KillTimer(nullptr, reader);
    EXPECT_EQ(s_text, "''abc'' ist kein gültiger Integer-Wert.");
    EXPECT_EQ(s_title, "win32_program_tests");
    EXPECT_EQ(program->Layer().sbStatusBar.Text(), "Lade Einstellungen ...");
    EXPECT_TRUE(::IsWindowVisible(window().ValueListEditor.Handle()));
}

} // namespace
