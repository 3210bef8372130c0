// The window's dialogs under Wine's null graphics driver: message and error boxes, the file
// prompts, the port settings dialog, the comparison, the sheet's notes, the earlier states and
// every dialog's keys. A timer of the thread answers each modal dialog from
// inside its loop, after reading what it shows.
#include "DialogSamples.h"
#include "WineDriver.h"
#include "dialogs/TWin32ComSetupDialog.h"
#include "dialogs/TWin32ComparisonDialog.h"
#include "dialogs/TWin32Dialogs.h"
#include "dialogs/TWin32EarlierStatesDialog.h"
#include "dialogs/TWin32SheetDialog.h"
#include "dialogs/Win32Boxes.h"
#include "dialogs/Win32FilePrompt.h"

#include "ComPortSettingsTexts.h"
#include "FrontEndCases.h"
#include "TComPort.h"
#include "TemporaryFolder.h"
#include "presenter/Commands.h"
#include "presenter/EarlierStates.h"
#include "presenter/HeaderWordTexts.h"
#include "presenter/SheetContent.h"
#include "presenter/Texts.h"

#include <commdlg.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cwchar>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace {

using namespace wine_driver;

// Runs in_modal (which shows modal dialogs) with in_answers answering them.
void WithAnswers(std::deque<std::function<void(HWND)>> in_answers, const std::function<void()>& in_modal)
{
    // A false result becomes a non-fatal failure, so the test goes on and its own checks still run
    // and report what was seen.
    EXPECT_TRUE(wine_driver::WithAnswers(std::move(in_answers), in_modal)) << "a dialog that was to come did not";
}

// Press is a short name for the driver's PressButton, used by every answer below.
void Press(HWND in_dialog, int in_button) { PressButton(in_dialog, in_button); }

// TBox holds what ReadBox finds in a message box: its caption, its message text and whether a
// visible icon shows.
struct TBox {
    std::string title, text;
    bool icon = false;
};

TBox ReadBox(HWND in_box)
{
    // The message text is read from the box's static of id 0xFFFF; icon starts false and is only
    // ever turned on by the loop below.
    TBox box{Utf8Text(in_box), Utf8Text(::GetDlgItem(in_box, 0xFFFF)), false};
    // The box's icon is a static of id 20 (Wine: 1088) that holds one.
    for (int id : {20, 1088})
        if (const HWND icon = ::GetDlgItem(in_box, id))
            box.icon = box.icon || (::IsWindowVisible(icon) && ::SendMessageW(icon, STM_GETICON, 0, 0) != 0);
    return box;
}

TEST(Boxes, TitledByTheProgramFilesNameTheMessageBoxHasNoIconAndItsDetailBelowTheText)
{
    // The three answers are used in the order the boxes appear, so each one reads its own box
    // before pressing OK.
    TBox message, plain, error;
    WithAnswers({[&](HWND box) { message = ReadBox(box); Press(box, IDOK); },
                 [&](HWND box) { plain = ReadBox(box); Press(box, IDOK); },
                 [&](HWND box) { error = ReadBox(box); Press(box, IDOK); }},
                [] {
                    // With a detail given, the box shows the message, a blank line and then the
                    // detail, as the expected text below spells out.
                    ShowMessageBox(nullptr, "Fehler: Verbindung mit ComPort konnte nicht hergestellt werden!",
                                   "Port COM99: Unable to open com port (Error: 2)");
                    // Without a detail, the text is shown unchanged and nothing is added after it.
                    ShowMessageBox(nullptr, "Fehler: Gerät nicht gefunden!");
                    // The error box takes its title from the caller instead of the program file,
                    // and it is the only one of the three expected to show an icon.
                    ShowErrorBox(nullptr, "Settingstool", "''abc'' ist kein gültiger Integer-Wert.");
                });
    EXPECT_EQ(message.title, "win32_tests"); // the program file win32_tests.exe
    EXPECT_EQ(message.text, "Fehler: Verbindung mit ComPort konnte nicht hergestellt werden!\n\n"
                            "Port COM99: Unable to open com port (Error: 2)");
    EXPECT_FALSE(message.icon);
    EXPECT_EQ(plain.text, "Fehler: Gerät nicht gefunden!");
    EXPECT_EQ(error.title, "Settingstool");
    EXPECT_EQ(error.text, "''abc'' ist kein gültiger Integer-Wert.");
    EXPECT_TRUE(error.icon);
}

// Each test gets its own folder under the temporary path. The process id and the test's name keep
// parallel runs and different tests apart, and TearDown deletes the folder with everything the
// test wrote into it.
class FilePrompts : public ::testing::Test {
protected:
    void SetUp() override
    {
        // GetTempPathW fills the buffer with the temporary folder, which the path below then
        // extends.
        wchar_t temporary[MAX_PATH] = {};
        ::GetTempPathW(MAX_PATH, temporary);
        folder = std::filesystem::path(temporary) /
                 ("prompts-" + std::to_string(::GetCurrentProcessId()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    // In gives the full path of a name inside the test's folder, in the form the prompts' UTF-8
    // results are compared against after conversion.
    std::wstring In(const std::wstring& in_name) const { return (folder / in_name).wstring(); }
    // Every prompt here shares one filter, whose shown name and pattern are split at the bar, and
    // the default extension ".hdr"; a cancelled prompt yields no value.
    std::optional<std::string> Prompt(TWin32PromptKind in_kind, const char* in_title = "Datei auswählen ...")
    {
        return PromptFileName(nullptr, in_kind, in_title, "Daten (*.hdr)|*.hdr", ".hdr");
    }

    std::filesystem::path folder;
};

TEST_F(FilePrompts, OpenTakesTheTitleFilterAndANameThatNeedNotExistOrNothingWhenCancelled)
{
    // cancelled starts with a value, so the check that it has none passes only if the second
    // prompt really ran and returned nothing.
    std::optional<std::string> chosen, cancelled = std::string("not asked");
    std::string title, type;
    // TypeFileName enters the path and records the prompt's title and its file type; the second
    // answer cancels the next prompt.
    WithAnswers({TypeFileName(In(L"fehlt.hdr"), &title, &type), [](HWND prompt) { Press(prompt, IDCANCEL); }}, [&] {
        chosen = Prompt(TWin32PromptKind::Open, "Dateinamen wählen ...");
        cancelled = Prompt(TWin32PromptKind::Open);
    });
    EXPECT_EQ(title, "Dateinamen wählen ...");
    // The type shown is the filter's part before the bar.
    EXPECT_EQ(type, "Daten (*.hdr)");
    ASSERT_TRUE(chosen.has_value());
    // Open accepts a name that does not exist in the folder.
    EXPECT_EQ(Utf16FromUtf8(*chosen), In(L"fehlt.hdr"));
    EXPECT_FALSE(cancelled.has_value());
}

// The answer asks the open dialog for its current folder with CDM_GETFOLDERPATH before it cancels.
TEST_F(FilePrompts, OpensInTheFolderGiven)
{
    std::wstring opened;
    WithAnswers({[&](HWND prompt) {
                    wchar_t path[MAX_PATH] = {};
                    ::SendMessageW(prompt, CDM_GETFOLDERPATH, MAX_PATH, reinterpret_cast<LPARAM>(path));
                    opened = path;
                    Press(prompt, IDCANCEL);
                }},
                [&] {
                    // The last argument is the folder the prompt starts in, given as UTF-8.
                    PromptFileName(nullptr, TWin32PromptKind::Open, "Dateinamen wählen ...", "Daten (*.hdr)|*.hdr",
                                   ".hdr", {}, Utf8FromUtf16(folder.wstring()));
                });
    // equivalent compares the folders on disk, so two spellings of the same folder, such as one
    // with a trailing separator, still match.
    EXPECT_TRUE(std::filesystem::equivalent(opened, folder)) << Utf8FromUtf16(opened);
}

// The answers run in the order the three Save prompts and the replace question appear. "unit17"
// gets ".hdr" added. The second prompt meets the existing file and its question is answered No,
// and the third answers Yes.
TEST_F(FilePrompts, SaveAddsTheDefaultExtensionAndAsksBeforeItReplacesAFile)
{
    // The temporary stream writes one byte and closes at the end of the statement, so the file
    // exists before any prompt opens.
    std::ofstream(folder / L"gerät.hdr") << "x";
    ASSERT_TRUE(std::filesystem::exists(In(L"gerät.hdr")));
    // One result is kept for each of the three Save prompts, in the order they are shown.
    std::optional<std::string> added, kept, replaced;
    std::string question;
    WithAnswers(
        {
            TypeFileName(In(L"unit17")),
            // Replacing: "No" goes back to the prompt, which is cancelled then.
            TypeFileName(In(L"gerät.hdr")),
            [&](HWND box) { question = Utf8Text(::GetDlgItem(box, 0xFFFF)); Press(box, IDNO); },
            [](HWND prompt) { Press(prompt, IDCANCEL); },
            TypeFileName(In(L"gerät.hdr")),
            [](HWND box) { Press(box, IDYES); },
        },
        [&] {
            added = Prompt(TWin32PromptKind::Save);
            kept = Prompt(TWin32PromptKind::Save);
            replaced = Prompt(TWin32PromptKind::Save);
        });
    ASSERT_TRUE(added.has_value());
    EXPECT_EQ(Utf16FromUtf8(*added), In(L"unit17.hdr"));
    // Only a non-empty text is checked, since the wording depends on the system.
    EXPECT_FALSE(question.empty()) << "the system's question (Wine's does not name the file)";
    EXPECT_FALSE(kept.has_value());
    ASSERT_TRUE(replaced.has_value());
    EXPECT_EQ(Utf16FromUtf8(*replaced), In(L"gerät.hdr"));
}

// The fixture swaps the system's port list for two fixed ports, COM3 with a description and COM5
// without one. The port is set to COM10, which is not listed, with hardware flow control. TearDown
// restores the lister so other tests see no fixed ports.
class SetupDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetComPortInfoLister([] {
            return std::vector<TComPortInfo>{{"COM3", "USB Serial Port", {}, {}, {}, {}, {}, {}},
                                             {"COM5", "", {}, {}, {}, {}, {}, {}}};
        });
        port.SetPort("COM10");
        port.SetBaudRate(br38400);
        port.SetDataBits(dbEight);
        port.SetStopBits(sbOneStopBit);
        // ApplyFlowControlSummary sets the port's flow-control fields as the "Hardware" choice
        // does, which the dialog then shows as its current setting.
        ApplyFlowControlSummary(fcHardware, port.FlowControl);
    }
    void TearDown() override { SetComPortInfoLister(nullptr); }

    TComPort port{"theComPort"};
};

// ListEntries returns every entry of a combo box in list order, each read into a buffer of 128
// wide characters and turned into UTF-8.
std::vector<std::string> ListEntries(HWND in_list)
{
    std::vector<std::string> entries;
    const int count = static_cast<int>(::SendMessageW(in_list, CB_GETCOUNT, 0, 0));
    for (int index = 0; index < count; ++index) {
        wchar_t text[128] = {};
        ::SendMessageW(in_list, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
        entries.push_back(Utf8FromUtf16(text));
    }
    return entries;
}

// Chosen returns the selected entry's text, or "(none)" when the combo box reports no selection,
// which it does with a negative index.
std::string Chosen(HWND in_dialog, int in_id)
{
    const HWND list = ::GetDlgItem(in_dialog, in_id);
    const int index = static_cast<int>(::SendMessageW(list, CB_GETCURSEL, 0, 0));
    return index < 0 ? "(none)" : ListEntries(list)[static_cast<std::size_t>(index)];
}

// CB_SELECTSTRING with -1 searches the whole list and selects the first entry that begins with
// in_entry, so a port's name alone would also match an entry that adds a description.
void Choose(HWND in_dialog, int in_id, const wchar_t* in_entry)
{
    ::SendDlgItemMessageW(in_dialog, in_id, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(in_entry));
}

// The dialog is shown three times with the same choices made each time: the first is ended by
// Cancel, the second by a posted WM_CLOSE and the third by clicking OK. Only after the third may
// the port change.
TEST_F(SetupDialog, ShowsTheSystemsPortsAndTheCurrentSettingsAndAppliesTheChoicesOnlyOnOK)
{
    using D = TWin32ComSetupDialog;
    std::string title;
    std::vector<std::string> ports, shown;
    std::vector<int> tabWalk;
    RECT ok{};
    // Every showing makes the same changes, so the only thing that differs between the three is
    // how the dialog is closed.
    auto choose = [](HWND dialog) {
        Choose(dialog, D::IdPort, L"COM5");
        Choose(dialog, D::IdBaudRate, L"57600");
        Choose(dialog, D::IdParity, L"Even");
        Choose(dialog, D::IdFlowControl, L"Software");
    };
    WithAnswers(
        {
            [&](HWND dialog) {
                title = Utf8Text(dialog);
                ports = ListEntries(::GetDlgItem(dialog, D::IdPort));
                // The loop relies on the six combo ids running in order from IdPort to
                // IdFlowControl, which gives one entry per setting in the expected list.
                for (int id = D::IdPort; id <= D::IdFlowControl; ++id) shown.push_back(Chosen(dialog, id));
                // The OK button's place is kept so its width and top can be checked after the
                // dialog closes.
                ok = Place(::GetDlgItem(dialog, IDOK));
                // The focus starts on the first Tab stop; the dialog moves it on as Tab does.
                for (int step = 0; step < 9; ++step) {
                    // The focus is recorded before each move, so nine records cover the eight
                    // stops and the wrap back to the first one.
                    tabWalk.push_back(::GetDlgCtrlID(::GetFocus()));
                    ::SendMessageW(dialog, WM_NEXTDLGCTL, 0, FALSE);
                }
                choose(dialog);
                // Cancel after the changes must leave the port on COM10, as the check after the
                // first showing asks.
                Press(dialog, IDCANCEL);
            },
            [&](HWND dialog) {
                // WM_CLOSE is posted, so the dialog's own loop handles it after this answer
                // returns. It must discard the choices just as Cancel does.
                choose(dialog);
                ::PostMessageW(dialog, WM_CLOSE, 0, 0);
            },
            [&](HWND dialog) {
                // BM_CLICK makes the OK button act as if clicked, the one path that should apply
                // the choices.
                choose(dialog);
                ::SendMessageW(::GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
            },
        },
        [&] {
            ShowComSetupDialog(nullptr, port, TLanguage::German);
            EXPECT_EQ(port.Port(), "COM10") << "Cancel";
            ShowComSetupDialog(nullptr, port, TLanguage::German);
            EXPECT_EQ(port.Port(), "COM10") << "closed";
            // The baud rate is checked as well, so that a close keeps every setting and not just
            // the port.
            EXPECT_EQ(port.BaudRate(), br38400);
            ShowComSetupDialog(nullptr, port, TLanguage::German);
        });
    EXPECT_EQ(title, "Setup");
    // The current port stays in the list although the system does not list it.
    EXPECT_EQ(ports, (std::vector<std::string>{"COM3 \xE2\x80\x94 USB Serial Port", "COM5", "COM10"}));
    // The selections show the current settings, including the parity of None that the fixture
    // never set.
    EXPECT_EQ(shown, (std::vector<std::string>{"COM10", "38400", "8", "1", "None", "Hardware"}));
    EXPECT_EQ(ok.right - ok.left, 75);
    EXPECT_EQ(ok.top, 184);
    EXPECT_EQ(tabWalk, (std::vector<int>{D::IdPort, D::IdBaudRate, D::IdDataBits, D::IdStopBits, D::IdParity,
                                         D::IdFlowControl, IDOK, IDCANCEL, D::IdPort}));

    // After OK the choices are applied: the software flow control clears the CTS flow left by the
    // fixture's hardware setting and turns on Xon/Xoff in both directions.
    EXPECT_EQ(port.Port(), "COM5");
    EXPECT_EQ(port.BaudRate(), br57600);
    EXPECT_EQ(port.Parity.Bits, prEven);
    EXPECT_FALSE(port.FlowControl.OutCTSFlow);
    EXPECT_TRUE(port.FlowControl.XonXoffIn);
    EXPECT_TRUE(port.FlowControl.XonXoffOut);
}

} // namespace

namespace {

// HeaderWith gives a default header with only the listed words set, each pair being a word's index
// and its value.
TSettingsHeader HeaderWith(std::initializer_list<std::pair<int32_t, uint16_t>> in_words)
{
    TSettingsHeader header;
    for (const auto& [index, value] : in_words) header.setHeaderWord(index, value);
    return header;
}

// Cell reads the text of one list view cell, with rows and columns counted from zero, into a
// buffer of 128 characters.
std::string Cell(HWND in_list, int in_row, int in_column)
{
    wchar_t text[128] = {};
    LVITEMW item{};
    item.iSubItem = in_column;
    item.pszText = text;
    item.cchTextMax = 128;
    ::SendMessageW(in_list, LVM_GETITEMTEXTW, static_cast<WPARAM>(in_row), reinterpret_cast<LPARAM>(&item));
    return Utf8FromUtf16(text);
}

// The image before a row's word: 0 the change mark, else none.
int MarkImage(HWND in_list, int in_row)
{
    LVITEMW item{};
    // Only with LVIF_IMAGE in the mask does the list fill in iImage.
    item.mask = LVIF_IMAGE;
    item.iItem = in_row;
    ::SendMessageW(in_list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    return item.iImage;
}

// Three comparisons are shown. The first differs and is taken with its button, the second differs
// and is closed with Enter, and the third compares a header with itself.
TEST(ComparisonDialog, ListsBothSidesMarksTheDifferingWordsAndTakesOnlyOnAChoice)
{
    TWin32Dialogs dialogs;
    // Words 2 and 7 differ between the two sides, so two rows are marked and the summary counts 2
    // words.
    const TSettingsHeader window = HeaderWith({{2, 1500}, {7, 1}});
    const TSettingsHeader other = HeaderWith({{2, 3000}, {7, 0}});
    struct TSeen {
        std::string title, summary, otherColumn, word2Other, word3Key;
        bool takeEnabled = false, closeFocused = false;
        std::vector<int> marked;
    } seen, equal;
    // read returns an answer that fills the given TSeen, so the same reader serves both the
    // differing and the equal dialog.
    auto read = [](TSeen& out_seen) {
        return [&out_seen](HWND dialog) {
            out_seen.title = Utf8Text(dialog);
            out_seen.summary = Utf8Text(::GetDlgItem(dialog, TWin32ComparisonDialog::IdSummary));
            HWND words = ::GetDlgItem(dialog, TWin32ComparisonDialog::IdWords);
            wchar_t title[64] = {};
            LVCOLUMNW column{};
            column.mask = LVCF_TEXT;
            column.pszText = title;
            column.cchTextMax = 64;
            ::SendMessageW(words, LVM_GETCOLUMNW, 3, reinterpret_cast<LPARAM>(&column));
            out_seen.otherColumn = Utf8FromUtf16(title);
            // Rows count from zero and words from one, so row 1 is word 2 and row 2 is word 3;
            // column 3 holds the other side's value.
            out_seen.word2Other = Cell(words, 1, 3);
            out_seen.word3Key = Cell(words, 2, 0);
            // All 16 rows are checked, and each marked one is stored by its word number, which
            // gives 2 and 7 here.
            for (int row = 0; row < 16; ++row)
                if (MarkImage(words, row) == 0) out_seen.marked.push_back(row + 1);
            out_seen.takeEnabled = ::IsWindowEnabled(::GetDlgItem(dialog, IDOK));
            // The focus starts on the close button, so Enter in the second answer closes the
            // dialog without taking anything.
            out_seen.closeFocused = ::GetFocus() == ::GetDlgItem(dialog, IDCANCEL);
        };
    };
    std::optional<TSettingsHeader> taken, closed, equalTaken;
    WithAnswers(
        {
            [&](HWND dialog) {
                read(seen)(dialog);
                ::SendMessageW(::GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
            },
            // Enter: the default button closes.
            [&](HWND) { ::PostMessageW(::GetFocus(), WM_KEYDOWN, VK_RETURN, 1); },
            [&](HWND dialog) {
                read(equal)(dialog);
                Press(dialog, IDCANCEL);
            },
        },
        [&] {
            // The fifth argument is a file path, and the summary starts with it.
            taken = dialogs.ShowComparison("Vergleich mit Datei", "Datei", window, other, "C:\\ref.hdr");
            closed = dialogs.ShowComparison("Vergleich mit Datei", "Datei", window, other);
            equalTaken = dialogs.ShowComparison("Vergleich mit dem Gerät", "Gerät", window, window);
        });
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->ToBytes(), other.ToBytes()) << "every differing row starts ticked";
    EXPECT_FALSE(closed);
    // Identical headers leave nothing to take; the answer cancels and no header comes back.
    EXPECT_FALSE(equalTaken);
    EXPECT_EQ(seen.title, "Vergleich mit Datei");
    EXPECT_EQ(seen.summary, "C:\\ref.hdr: 2 Wörter unterscheiden sich.");
    EXPECT_EQ(seen.otherColumn, "Datei");
    EXPECT_EQ(seen.word2Other, HeaderWordWithField(other, 2));
    EXPECT_EQ(seen.word3Key, "Word 3");
    EXPECT_EQ(seen.marked, (std::vector<int>{2, 7}));
    EXPECT_TRUE(seen.takeEnabled);
    EXPECT_TRUE(seen.closeFocused);
    EXPECT_EQ(equal.summary, "Alle Werte gleich.");
    EXPECT_FALSE(equal.takeEnabled) << "nothing to take";
}

// What the comparison's list paints for in_row: the colours and the font's weight that its
// custom draw gives, asked as the list view asks.
struct TRowPaint {
    // These are the text and background colours the handler writes into the notification, and the
    // weight of the font it leaves selected in the context.
    COLORREF text, background;
    LONG weight;
};

// PaintOf builds the item-prepaint custom-draw notification the list view would send for in_row
// and sends it to the dialog. Then it reads back the colours written into it and the weight of
// whatever font is selected in the list's context, before restoring the old font and releasing the
// context.
TRowPaint PaintOf(HWND in_dialog, int in_row)
{
    HWND words = ::GetDlgItem(in_dialog, TWin32ComparisonDialog::IdWords);
    const HDC context = ::GetDC(words);
    // The list's own font is selected first, so a row the handler leaves alone reports the list's
    // weight and not that of the context's stock font.
    const HGDIOBJ oldFont = ::SelectObject(context, reinterpret_cast<HFONT>(::SendMessageW(words, WM_GETFONT, 0, 0)));
    NMLVCUSTOMDRAW draw{};
    // The dialog tells this notification apart by the sender, its id and the code, which are set
    // here as the list view sets them.
    draw.nmcd.hdr = {words, static_cast<UINT_PTR>(TWin32ComparisonDialog::IdWords), static_cast<UINT>(NM_CUSTOMDRAW)};
    draw.nmcd.dwDrawStage = CDDS_ITEMPREPAINT;
    draw.nmcd.dwItemSpec = static_cast<DWORD_PTR>(in_row);
    draw.nmcd.hdc = context;
    // Both colours start as CLR_DEFAULT, so a row the handler does not colour still reads
    // CLR_DEFAULT afterwards.
    draw.clrText = draw.clrTextBk = CLR_DEFAULT;
    ::SendMessageW(in_dialog, WM_NOTIFY, TWin32ComparisonDialog::IdWords, reinterpret_cast<LPARAM>(&draw));
    // The font is read after the notification, so it is whichever font the handler selected, or
    // the list's if it chose none.
    LOGFONTW font{};
    ::GetObjectW(::GetCurrentObject(context, OBJ_FONT), sizeof font, &font);
    ::SelectObject(context, oldFont);
    ::ReleaseDC(words, context);
    return {draw.clrText, draw.clrTextBk, font.lfWeight};
}

// The test turns this on and off while the dialog is open, and then sends WM_SYSCOLORCHANGE so the
// dialog asks the predicate again.
bool g_highContrast = false; // the scheme the dialog below is told of

// Only word 2 differs, so row 1 is a differing row and row 2 an equal one.
TEST(ComparisonDialog, DifferencesAreBoldAndMarkedAndInAHighContrastSchemeTakeTheSystemsColours)
{
    TSettingsHeader window, other;
    other.setHeaderWord(2, uint16_t{1600});
    // The comparison is built directly and handed to the dialog together with the predicate that
    // reports the high-contrast scheme.
    TComparison comparison(TLanguage::German, "Vergleich mit Datei", "Datei", window, other);
    TRowPaint differing{}, equal{}, contrasted{}, back{};
    int mark = -1, markContrasted = -1;
    g_highContrast = false;
    WithAnswers({[&](HWND dialog) {
                    differing = PaintOf(dialog, 1);
                    equal = PaintOf(dialog, 2);
                    mark = MarkImage(::GetDlgItem(dialog, TWin32ComparisonDialog::IdWords), 1);
                    // The user switches to a high-contrast scheme while the dialog is open.
                    g_highContrast = true;
                    ::SendMessageW(dialog, WM_SYSCOLORCHANGE, 0, 0);
                    contrasted = PaintOf(dialog, 1);
                    markContrasted = MarkImage(::GetDlgItem(dialog, TWin32ComparisonDialog::IdWords), 1);
                    // Turning the scheme back off and telling the dialog again must bring back the
                    // fixed colours, as checked on the last paint.
                    g_highContrast = false;
                    ::SendMessageW(dialog, WM_SYSCOLORCHANGE, 0, 0);
                    back = PaintOf(dialog, 1);
                    Press(dialog, IDCANCEL);
                }},
                [&] {
                    TWin32ComparisonDialog dialog(comparison, [] { return g_highContrast; });
                    dialog.ShowModal(nullptr);
                });
    // In the normal scheme a differing row gets a fixed dark red text on a light orange
    // background, in bold.
    EXPECT_EQ(differing.text, RGB(150, 0, 0));
    EXPECT_EQ(differing.background, RGB(255, 221, 160));
    EXPECT_EQ(differing.weight, FW_BOLD);
    EXPECT_EQ(mark, 0);
    EXPECT_EQ(equal.text, CLR_DEFAULT) << "a row that does not differ is the list's own";
    EXPECT_NE(equal.weight, FW_BOLD);
    // In high contrast a differing row uses the system's window colours, so the user's scheme is
    // kept, while bold and the mark still show the difference.
    EXPECT_EQ(contrasted.text, ::GetSysColor(COLOR_WINDOWTEXT));
    EXPECT_EQ(contrasted.background, ::GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(contrasted.weight, FW_BOLD) << "bold and the mark carry the difference";
    EXPECT_EQ(markContrasted, 0);
    EXPECT_EQ(back.text, RGB(150, 0, 0));
}

// The list's tick box of in_row: 0 none, 1 unticked, 2 ticked.
int TickBox(HWND in_list, int in_row)
{
    // LVM_GETITEMSTATE masked with LVIS_STATEIMAGEMASK returns the state image index in bits 12 to
    // 15. For example, a ticked row gives 0x2000, which shifted by 12 is 2.
    const auto state = static_cast<UINT>(
        ::SendMessageW(in_list, LVM_GETITEMSTATE, static_cast<WPARAM>(in_row), LVIS_STATEIMAGEMASK));
    return static_cast<int>(state >> 12);
}

// The case table both front ends run (FrontEndCases.h): the boxes the user clicks, what
// "Übernehmen" then offers and what it takes.
TEST(ComparisonDialog, OnlyDifferingRowsHaveATickBoxAndTakeTakesTheTickedOnes)
{
    // Both sides are filled from the shared table of 16 words, and each case then shows a new
    // comparison of the same two headers.
    TWin32Dialogs dialogs;
    TSettingsHeader window, other;
    for (int32_t index = 1; index <= 16; ++index) {
        window.setHeaderWord(index, front_end_cases::TickWindowWords[index - 1]);
        other.setHeaderWord(index, front_end_cases::TickOtherWords[index - 1]);
    }
    // Each case lists the words to click, what Take should then offer and which words it should
    // take over.
    for (const front_end_cases::TTickCase& tickCase : front_end_cases::TickCases) {
        SCOPED_TRACE(tickCase.what);
        std::vector<int> boxes;
        // takeEnabled starts as the opposite of the expected value, so a dialog that never
        // appeared cannot pass the check.
        bool takeEnabled = !tickCase.takeEnabled;
        std::optional<TSettingsHeader> taken;
        WithAnswers({[&](HWND dialog) {
                        HWND words = ::GetDlgItem(dialog, TWin32ComparisonDialog::IdWords);
                        for (int row = 0; row < 16; ++row) boxes.push_back(TickBox(words, row));
                        for (const int word : tickCase.clicked) {
                            // A 0 ends the case's list of clicked words.
                            if (word == 0) break;
                            // As the list view toggles a box the user clicks or presses Space on.
                            LVITEMW state{};
                            state.stateMask = LVIS_STATEIMAGEMASK;
                            // The click flips the box: a ticked one (2) becomes unticked (1), and
                            // any other state becomes ticked.
                            state.state = INDEXTOSTATEIMAGEMASK(TickBox(words, word - 1) == 2 ? 1 : 2);
                            ::SendMessageW(words, LVM_SETITEMSTATE, static_cast<WPARAM>(word - 1),
                                           reinterpret_cast<LPARAM>(&state));
                        }
                        // Take is read after the clicks, because the dialog enables it from the
                        // ticks.
                        takeEnabled = ::IsWindowEnabled(::GetDlgItem(dialog, IDOK));
                        if (takeEnabled) {
                            ::SendMessageW(::GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
                            return;
                        }
                        // Nothing ticked: also a click let through takes nothing; "Schließen" closes.
                        ::SendMessageW(dialog, WM_COMMAND, IDOK, 0);
                        // Cancel then ends the dialog, and the check below expects no header from
                        // it.
                        Press(dialog, IDCANCEL);
                    }},
                    [&] { taken = dialogs.ShowComparison("Vergleich mit Datei", "Datei", window, other); });
        // The boxes are read before any click. Words 2, 6 and 14 differ and start ticked, and
        // every equal row has no box at all.
        EXPECT_EQ(boxes, (std::vector<int>{0, 2, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0}));
        EXPECT_EQ(takeEnabled, tickCase.takeEnabled);
        ASSERT_EQ(taken.has_value(), tickCase.takeEnabled);
        if (!taken) continue;
        // The expected header is the window's, with each word the case takes copied from the other
        // side; differing words left unticked keep the window's value.
        TSettingsHeader expected = window;
        for (const int word : tickCase.taken) {
            if (word == 0) break;
            expected.setHeaderWord(word, other.getHeaderWord(word));
        }
        EXPECT_EQ(taken->ToBytes(), expected.ToBytes());
    }
}

// The texts of a dialog's labels that do not fit on their one line (a static wraps at a blank,
// and its second line is cut off).
std::vector<std::string> CutLabels(HWND in_dialog)
{
    std::vector<std::string> cut;
    // The children are walked in the order they were made; only "Static" windows are measured.
    for (HWND child = ::GetWindow(in_dialog, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        wchar_t className[16] = {};
        ::GetClassNameW(child, className, 16);
        if (std::wstring(className) != L"Static") continue;
        // The string is sized to the text's length, and the buffer size passed is one more so the
        // terminating character fits.
        std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(child)), L'\0');
        ::GetWindowTextW(child, text.data(), static_cast<int>(text.size()) + 1);
        RECT client{};
        ::GetClientRect(child, &client);
        const HDC context = ::GetDC(child);
        // The label's own font is selected so the measurement matches what the label draws.
        const HGDIOBJ oldFont = ::SelectObject(context, reinterpret_cast<HFONT>(::SendMessageW(child, WM_GETFONT, 0, 0)));
        // DT_CALCRECT with DT_WORDBREAK keeps the width and sets the height the wrapped text
        // needs. For example, a label 13 pixels high whose text needs 26 is cut.
        RECT needed = client;
        ::DrawTextW(context, text.c_str(), static_cast<int>(text.size()), &needed, DT_CALCRECT | DT_WORDBREAK);
        ::SelectObject(context, oldFont);
        ::ReleaseDC(child, context);
        if (needed.bottom - needed.top > client.bottom - client.top) cut.push_back(Utf8FromUtf16(text));
    }
    return cut;
}

TEST(SheetDialog, EveryLabelFitsItsLineInBothLanguages)
{
    // The same dialogs object is shown once in German and once in English, with UseTexts switching
    // the language before each show.
    TWin32Dialogs dialogs;
    TSheetNotes notes;
    std::vector<std::string> labels[2], cut[2];
    const TLanguage languages[2] = {TLanguage::German, TLanguage::English};
    for (int index = 0; index < 2; ++index) {
        const TTexts windowTexts(languages[index]);
        dialogs.UseTexts(windowTexts);
        WithAnswers({[&](HWND dialog) {
                        cut[index] = CutLabels(dialog);
                        // The label checked is the window made just before the device field, and
                        // its text carries the access key.
                        labels[index].push_back(Utf8Text(::GetWindow(::GetDlgItem(dialog, TWin32SheetDialog::IdDevice),
                                                                     GW_HWNDPREV)));
                        Press(dialog, IDCANCEL);
                    }},
                    [&] { dialogs.ShowSheetDialog(notes); });
    }
    EXPECT_EQ(labels[0], std::vector<std::string>{"&Gerät / Seriennummer:"});
    EXPECT_EQ(labels[1], std::vector<std::string>{"&Device / serial number:"});
    // The failure message names the first label that was cut; it is evaluated only when the check
    // fails, that is when the list is not empty.
    EXPECT_TRUE(cut[0].empty()) << cut[0].front();
    EXPECT_TRUE(cut[1].empty()) << cut[1].front();
}

// The first showing edits the remark and is cancelled, so the notes stay as they were. The second
// edits the place and clicks OK, so the call returns true and only the place changes.
TEST(SheetDialog, OffersTheLastNotesAndTakesWhatWasEnteredOnlyOnOK)
{
    TWin32Dialogs dialogs;
    TSheetNotes notes{"KR-T52N 4711", "Halle 3", "M. Muster", ""};
    std::vector<std::string> offered;
    WithAnswers(
        {
            [&](HWND dialog) {
                // The loop relies on the field ids running from IdDevice to IdRemark in the same
                // order as the members of TSheetNotes.
                for (int id = TWin32SheetDialog::IdDevice; id <= TWin32SheetDialog::IdRemark; ++id)
                    offered.push_back(Utf8Text(::GetDlgItem(dialog, id)));
                ::SetDlgItemTextW(dialog, TWin32SheetDialog::IdRemark, L"Ventil getauscht");
                Press(dialog, IDCANCEL);
            },
            [&](HWND dialog) {
                ::SetDlgItemTextW(dialog, TWin32SheetDialog::IdPlace, L"Prüfstand Süd");
                ::SendMessageW(::GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
            },
        },
        [&] {
            EXPECT_FALSE(dialogs.ShowSheetDialog(notes));
            // The remark typed before Cancel is not kept.
            EXPECT_EQ(notes.Remark, "");
            EXPECT_TRUE(dialogs.ShowSheetDialog(notes));
        });
    EXPECT_EQ(offered, (std::vector<std::string>{"KR-T52N 4711", "Halle 3", "M. Muster", ""}));
    EXPECT_EQ(notes.Place, "Prüfstand Süd");
    // Fields that were not edited keep the values they were offered with.
    EXPECT_EQ(notes.Device, "KR-T52N 4711");
}

} // namespace

namespace {

TEST(EarlierStatesDialog, AnEntryOfAnotherPortIsMarkedAndTakingItAsksFirst)
{
    // The history lives in a temporary folder, so the entries added here do not outlast the test.
    TTemporaryFolder folder;
    TDeviceHistory history{folder.Path()};
    TSettingsHeader window, older;
    older.setIMax(1200);
    // A fixed time point keeps the entries' times stable, and the five-minute gap makes the COM3
    // read the newer entry.
    const auto monday = std::chrono::system_clock::from_time_t(1'800'000'000);
    // The empty result is checked so the test stops at once if an entry could not be added.
    ASSERT_EQ(history.Add(THistoryKind::Written, "COM5", older, monday), "");
    ASSERT_EQ(history.Add(THistoryKind::Read, "COM3", window, monday + std::chrono::minutes(5)), "");
    std::vector<uint16_t> taken;
    // Only the take hook is given; it records word 2 of the taken header, where the value given to
    // setIMax is expected to show up.
    TEarlierStatesWindow hooks{{}, [&](const TSettingsHeader& in_taken, const TSettingsHeader&, const THistoryEntry&) {
                                   taken.push_back(in_taken.getHeaderWord(2));
                               }};
    // The window's port is COM3, so the older entry written on COM5 belongs to another port.
    hooks.Port = "COM3";
    TEarlierStates states(history, window, hooks);
    TWin32Dialogs dialogs;
    std::string ownPort, otherPort, question;
    std::vector<uint16_t> takenAfterNo;
    bool questionIcon = false;
    // takeOlder selects row 1, which is the older entry since the newest comes first, and presses
    // OK.
    auto takeOlder = [](HWND dialog) {
        LVITEMW state{};
        state.stateMask = LVIS_SELECTED;
        state.state = LVIS_SELECTED;
        ::SendDlgItemMessageW(dialog, TWin32EarlierStatesDialog::IdEntries, LVM_SETITEMSTATE, 1,
                              reinterpret_cast<LPARAM>(&state));
        Press(dialog, IDOK);
    };
    // The answers follow the order of the windows: the list, the question box answered No, the
    // list again still open after No, and the question again answered Yes.
    WithAnswers({[&](HWND dialog) {
                     HWND entries = ::GetDlgItem(dialog, TWin32EarlierStatesDialog::IdEntries);
                     ownPort = Cell(entries, 0, 1);
                     otherPort = Cell(entries, 1, 1);
                     takeOlder(dialog);
                 },
                 [&](HWND box) {
                     const TBox shown = ReadBox(box);
                     question = shown.text;
                     questionIcon = shown.icon;
                     Press(box, IDNO);
                 },
                 [&](HWND dialog) {
                     takenAfterNo = taken;
                     takeOlder(dialog);
                 },
                 [&](HWND box) { Press(box, IDYES); }},
                [&] { dialogs.ShowEarlierStates(states); });
    EXPECT_EQ(ownPort, "COM3");
    EXPECT_EQ(otherPort, "COM5 (anderer Port)");
    // The question names the entry's port first and the window's port second.
    EXPECT_EQ(question, FormatText(TText::EarlierStateOtherPortQuestion, {"COM5", "COM3"}, TLanguage::German));
    EXPECT_TRUE(questionIcon);
    EXPECT_TRUE(takenAfterNo.empty()) << "No takes nothing and the list stays";
    EXPECT_EQ(taken, std::vector<uint16_t>{1200});
}

// The compare hook records each title and returns no header, so a comparison takes nothing. Only
// the take hook changes what the test sees.
TEST(EarlierStatesDialog, ShowsTheLayersRowsAndReportsTheChoiceDoubleClicksAndButtons)
{
    TTemporaryFolder folder;
    TDeviceHistory history{folder.Path()};
    TSettingsHeader window;
    TSettingsHeader older = window;
    older.setIMax(1200);
    const auto monday = std::chrono::system_clock::from_time_t(1'800'000'000);
    ASSERT_EQ(history.Add(THistoryKind::Written, "COM5", older, monday), "");
    ASSERT_EQ(history.Add(THistoryKind::Read, "COM3", window, monday + std::chrono::minutes(5)), "");
    std::vector<std::string> compared, taken;
    TEarlierStates states(history, window,
                          {[&](const std::string& in_title, const std::string&, const TSettingsHeader&,
                               const TSettingsHeader&, const std::string&) {
                               compared.push_back(in_title);
                               return std::optional<TSettingsHeader>();
                           },
                           [&](const TSettingsHeader& in_taken, const TSettingsHeader&, const THistoryEntry&) {
                               taken.push_back(std::to_string(in_taken.getHeaderWord(2)));
                           }});
    TWin32Dialogs dialogs;
    std::string title, firstPort, chosenAtStart;
    std::vector<std::string> comparedByDoubleClick;
    bool takeEnabled = false;
    WithAnswers({[&](HWND dialog) {
                     using D = TWin32EarlierStatesDialog;
                     title = Utf8Text(dialog);
                     HWND entries = ::GetDlgItem(dialog, D::IdEntries);
                     firstPort = Cell(entries, 0, 1);
                     // LVM_GETNEXTITEM from -1 with LVNI_SELECTED finds the first selected row, so
                     // "0" means the newest entry is chosen when the dialog opens.
                     chosenAtStart = std::to_string(::SendMessageW(entries, LVM_GETNEXTITEM, static_cast<WPARAM>(-1),
                                                                   LVNI_SELECTED));
                     // A double-click on the newest entry's row compares it; one below the rows
                     // does nothing.
                     RECT row{};
                     // LVM_GETITEMRECT reads the kind of rectangle wanted from the left field
                     // before it fills the rectangle in.
                     row.left = LVIR_BOUNDS;
                     ::SendMessageW(entries, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row));
                     ::SendMessageW(entries, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(row.left + 20, row.top + 3));
                     comparedByDoubleClick = compared;
                     ::SendMessageW(entries, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(row.left + 20, row.top + 200));
                     // The user chooses the older entry, compares it, then takes it.
                     LVITEMW state{};
                     state.stateMask = LVIS_SELECTED;
                     state.state = LVIS_SELECTED;
                     ::SendMessageW(entries, LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&state));
                     // Take is read after the older entry is chosen and before the compare and
                     // take clicks.
                     takeEnabled = ::IsWindowEnabled(::GetDlgItem(dialog, IDOK));
                     ::SendMessageW(::GetDlgItem(dialog, D::IdCompare), BM_CLICK, 0, 0);
                     ::SendMessageW(::GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
                 }},
                [&] { dialogs.ShowEarlierStates(states); });
    EXPECT_EQ(title, "Frühere Stände");
    EXPECT_EQ(firstPort, "COM3") << "newest first";
    EXPECT_EQ(chosenAtStart, "0");
    // After row 1 was selected in the list, the model reports entry 1 as chosen.
    EXPECT_EQ(states.Chosen(), 1);
    EXPECT_TRUE(takeEnabled);
    EXPECT_EQ(comparedByDoubleClick, std::vector<std::string>{"Vergleich mit früherem Stand"});
    // The double-click below the rows added nothing, so the only comparisons are the one from the
    // first double-click and the one from the button.
    EXPECT_EQ(compared.size(), 2u) << "the double-click's and the button's";
    EXPECT_EQ(taken, (std::vector<std::string>{"1200"}));
}

} // namespace

namespace {

// Every dialog by the keyboard alone, each key as the dialog manager takes it from the control
// with the focus: Escape closes the dialog, Enter takes its default button, a label's access
// key moves to the control made after it and a button's clicks it; the earlier states move
// with the arrows, Home and End. The keys' texts: DialogModelsTest.cpp.
class DialogKeys : public ::testing::Test {
protected:
    // Two ports without descriptions are enough for the port settings dialog to fill its list.
    void SetUp() override
    {
        SetComPortInfoLister([] {
            return std::vector<TComPortInfo>{{"COM3", "", {}, {}, {}, {}, {}, {}}, {"COM5", "", {}, {}, {}, {}, {}, {}}};
        });
    }
    void TearDown() override { SetComPortInfoLister(nullptr); }

    // A dialog that the keys left open ends with this.
    static constexpr INT_PTR StillOpen = 777;

    // Shows a new dialog of in_dialog's kind, in_keys pressed in it; its result.
    INT_PTR Show(const std::string& in_dialog, const std::function<void(HWND)>& in_keys)
    {
        // Every call builds a new dialog, so no case starts with what an earlier key did to the
        // last one.
        std::unique_ptr<TWin32ModalDialog> dialog;
        if (in_dialog == "port settings") dialog = std::make_unique<TWin32ComSetupDialog>(port, TLanguage::German);
        if (in_dialog == "comparison") dialog = std::make_unique<TWin32ComparisonDialog>(comparison);
        if (in_dialog == "earlier states") {
            earlierStates.Choose(1); // an entry that differs from the window
            dialog = std::make_unique<TWin32EarlierStatesDialog>(earlierStates);
        }
        if (in_dialog == "sheet") dialog = std::make_unique<TWin32SheetDialog>(TSheetNotes{}, TLanguage::German);
        INT_PTR result = 0;
        // The keys run inside the dialog's loop; the timer armed after them is what makes a dialog
        // left open return StillOpen.
        WithAnswers({[&](HWND in_shown) {
                        in_keys(in_shown);
                        // Ended a moment later unless the keys ended it, so a case fails
                        // instead of waiting for good.
                        static HWND shown;
                        // The timer callback is a lambda without captures, used as a plain
                        // function pointer, so it can reach the dialog only through static
                        // storage; each showing overwrites it.
                        shown = in_shown;
                        ::SetTimer(nullptr, 0, 200, [](HWND, UINT, UINT_PTR in_timer, DWORD) {
                            ::KillTimer(nullptr, in_timer);
                            // The timer is killed at once so it fires only once, and EndDialog is
                            // called only if the keys have not already destroyed the dialog.
                            if (::IsWindow(shown)) ::EndDialog(shown, StillOpen);
                        });
                    }},
                    [&] { result = dialog->ShowModal(nullptr); });
        return result;
    }

    // A key as the dialog's message loop hands it to the dialog manager.
    static void Key(HWND in_dialog, UINT in_message, WPARAM in_key)
    {
        // The message is addressed to the focused control as the loop would address it. For
        // WM_SYSCHAR, bit 29 of lParam, the context code, says Alt is held; the other keys carry a
        // repeat count of 1.
        MSG message{::GetFocus(), in_message, in_key, in_message == WM_SYSCHAR ? LPARAM{1} << 29 : 1, 0, {}};
        ::IsDialogMessageW(in_dialog, &message);
    }

    // The access key of a control's text, as Alt+key types it; 0 for none.
    static wchar_t AccessKeyOf(HWND in_control)
    {
        // Only an access key of one byte is used, lowered to the character Alt+key types; any
        // other key gives 0 and its control is skipped.
        const std::string key = AccessKey(Utf8Text(in_control));
        return key.size() == 1 ? static_cast<wchar_t>(std::tolower(static_cast<unsigned char>(key[0]))) : 0;
    }

    // These are the names Show recognises, one for each dialog.
    const std::vector<std::string> dialogs = {"port settings", "comparison", "earlier states", "sheet"};
    TComPort port{"theComPort"};
    // The references below are bound into samples, which is declared before them and therefore
    // built first.
    TDialogSamples samples;
    TComparison& comparison = *samples.comparison;
    TEarlierStates& earlierStates = *samples.earlierStates;
    // compared counts the comparisons the samples' hook makes, which the access key of the compare
    // button must raise by one.
    int& compared = samples.compared;
};

TEST_F(DialogKeys, EscapeClosesEveryDialogAndEnterTakesItsDefaultButton)
{
    for (const std::string& name : dialogs) {
        SCOPED_TRACE(name);
        // Escape must end the dialog with IDCANCEL, whichever dialog it is.
        EXPECT_EQ(Show(name, [](HWND dialog) { Key(dialog, WM_KEYDOWN, VK_ESCAPE); }), IDCANCEL);
        INT_PTR defaultButton = 0;
        const INT_PTR result = Show(name, [&](HWND dialog) {
            // The low word of DM_GETDEFID's result is the id of the default button.
            defaultButton = LOWORD(::SendMessageW(dialog, DM_GETDEFID, 0, 0));
            Key(dialog, WM_KEYDOWN, VK_RETURN);
        });
        EXPECT_TRUE(defaultButton == IDOK || defaultButton == IDCANCEL) << defaultButton;
        EXPECT_EQ(result, defaultButton);
    }
}

TEST_F(DialogKeys, EachAccessKeyReachesItsControl)
{
    for (const std::string& name : dialogs) {
        SCOPED_TRACE(name);
        std::vector<HWND> buttons;
        std::vector<wchar_t> buttonKeys;
        std::vector<int> buttonIds;
        // The first showing only moves the focus, with the access keys of the labels and other
        // controls. Button keys are collected and tried one at a time in new dialogs, since a
        // button may end the dialog.
        Show(name, [&](HWND dialog) {
            for (HWND child = ::GetWindow(dialog, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
                const wchar_t key = AccessKeyOf(child);
                if (!key) continue;
                wchar_t className[16] = {};
                ::GetClassNameW(child, className, 16);
                if (std::wstring(className) == L"Button") {
                    buttonKeys.push_back(key);
                    buttonIds.push_back(::GetDlgCtrlID(child));
                    continue;
                }
                // Alt plus the label's key must move the focus to the next window in creation
                // order, which is the control made after the label.
                Key(dialog, WM_SYSCHAR, key);
                EXPECT_EQ(::GetFocus(), ::GetWindow(child, GW_HWNDNEXT)) << Utf8Text(child);
            }
            ::EndDialog(dialog, IDCANCEL);
        });
        // A button's key clicks it; "OK" and "Cancel" end the dialog with their ids.
        for (std::size_t index = 0; index < buttonKeys.size(); ++index) {
            const int before = compared;
            // The key is typed in a new dialog, so no earlier button has already ended it.
            const INT_PTR result = Show(name, [&](HWND dialog) { Key(dialog, WM_SYSCHAR, buttonKeys[index]); });
            // Other buttons leave the dialog open until the timer ends it, so for them the test
            // counts comparisons instead of checking the result.
            if (buttonIds[index] == IDOK || buttonIds[index] == IDCANCEL)
                EXPECT_EQ(result, buttonIds[index]) << static_cast<char>(buttonKeys[index]);
            else
                EXPECT_EQ(compared, before + 1) << "\"Vergleichen\" compares";
        }
    }
}

// Tab walks a dialog's controls as a reader reads them, top to bottom and left to right, round
// to the first; Shift+Tab walks back.
TEST_F(DialogKeys, TabWalksEachDialogInReadingOrderAndShiftTabBack)
{
    for (const std::string& name : dialogs) {
        SCOPED_TRACE(name);
        Show(name, [&](HWND dialog) {
            std::vector<HWND> stops;
            // A stop is any enabled, visible child with WS_TABSTOP, which is what the dialog
            // manager moves between.
            for (HWND child = ::GetWindow(dialog, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
                if ((::GetWindowLongW(child, GWL_STYLE) & WS_TABSTOP) && ::IsWindowEnabled(child) && ::IsWindowVisible(child))
                    stops.push_back(child);
            // The stops are sorted by top and then by left, and the stable sort keeps creation
            // order for controls at the same place.
            std::stable_sort(stops.begin(), stops.end(), [](HWND in_a, HWND in_b) {
                const RECT a = Place(in_a), b = Place(in_b);
                return a.top != b.top ? a.top < b.top : a.left < b.left;
            });
            ::SetFocus(stops.front());
            // Tab is pressed as many times as there are stops, so the last press must wrap back to
            // the first. For example, with three stops the third Tab lands on stops[0].
            for (std::size_t step = 1; step <= stops.size(); ++step) {
                Key(dialog, WM_KEYDOWN, VK_TAB);
                EXPECT_EQ(::GetFocus(), stops[step % stops.size()]) << "after Tab " << step;
            }
            // HoldKey holds Shift down, so the dialog manager reads the same Tab as Shift+Tab.
            HoldKey(VK_SHIFT, true);
            // Starting on stops[0], the first Shift+Tab wraps to the last stop and each later one
            // steps back, ending on stops[0].
            for (std::size_t step = stops.size(); step-- > 0;) {
                Key(dialog, WM_KEYDOWN, VK_TAB);
                EXPECT_EQ(::GetFocus(), stops[step]) << "Shift+Tab to " << step;
            }
            HoldKey(VK_SHIFT, false);
            ::EndDialog(dialog, IDCANCEL);
        });
    }
}

TEST_F(DialogKeys, TheEarlierStatesMoveWithTheArrowsHomeAndEnd)
{
    // Each pair is the list's selected row and the entry the model reports as chosen after one
    // key.
    std::vector<std::pair<int, int>> rows; // the list's chosen row, the layer's
    Show("earlier states", [&](HWND dialog) {
        HWND entries = ::GetDlgItem(dialog, TWin32EarlierStatesDialog::IdEntries);
        ::SetFocus(entries);
        // The keys go straight to the list, which handles the arrows, Home and End itself. Show
        // starts the dialog with entry 1 chosen.
        for (const WPARAM key : {VK_END, VK_UP, VK_HOME, VK_DOWN}) {
            ::SendMessageW(entries, WM_KEYDOWN, key, 1);
            ::SendMessageW(entries, WM_KEYUP, key, 1);
            rows.emplace_back(static_cast<int>(::SendMessageW(entries, LVM_GETNEXTITEM, static_cast<WPARAM>(-1),
                                                              LVNI_SELECTED)),
                              earlierStates.Chosen());
        }
        ::EndDialog(dialog, IDCANCEL);
    });
    // End reaches row 2, the last one; Up goes to 1, Home to 0 and Down back to 1, and the model
    // follows each move.
    EXPECT_EQ(rows, (std::vector<std::pair<int, int>>{{2, 2}, {1, 1}, {0, 0}, {1, 1}}));
}

} // namespace
