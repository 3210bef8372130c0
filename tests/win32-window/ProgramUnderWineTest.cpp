// The whole window for Windows in-process under Wine's null graphics driver: the layer's
// behaviour shown by the native window, driven with messages as a user's keys arrive. The
// case tables both front ends run (FrontEndCases.h) go here through the native controls.
#include "TWin32Program.h"
#include "WineDriver.h"

#include "ConfigFiles.h"
#include "FrontEndCases.h"
#include "TemporaryFolder.h"
#include "dialogs/Win32Boxes.h"
#include "presenter/ErrorBox.h"

#include "presenter/Texts.h"
#include "DeviceHistory.h"
#include "uDisplayComPort.h"

#include <winspool.h>
#undef SetPort // the printer function's name, not TComPort's

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace wine_driver;

class Program : public ::testing::Test {
protected:
    // The program started with in_limits as its settings.ini (none when empty), speaking
    // in_language, with in_dialogs (the system's when none).
    void Open(const std::string& in_limits = "[others]\nshow_table=1\n", TLanguage in_language = TLanguage::German,
              std::unique_ptr<TWin32Dialogs> in_dialogs = nullptr)
    {
        program.reset();
        header.Reset();
        folder = std::make_unique<TTemporaryFolder>();
        if (!in_limits.empty()) WriteTextFile(folder->Path() / "settings.ini", in_limits);
        if (in_language == TLanguage::English) WriteTextFile(folder->Path() / "SettingsTool.ini", "[window]\nlanguage=en\n");
        program = std::make_unique<TWin32Program>(header, ConfigPlacesFor(folder->Path()), std::move(in_dialogs));
        ::ShowWindow(Window(), SW_SHOWNORMAL);
        Pump(Window());
    }

    void TearDown() override
    {
        program.reset();
        Pump(nullptr);
        ReleaseModifiers();
    }

    HWND Window() { return program->Window().Handle(); }
    TWin32MainWindow& window() { return program->Window(); }
    // Enters the field from the keyboard (Tab from the control before it): its text highlighted.
    void EnterByKeyboard(TWin32SpinEdit& in_field)
    {
        ::SetFocus(::GetNextDlgTabItem(Window(), in_field.Handle(), TRUE));
        Pump(Window());
        Press(Window(), VK_TAB);
        ASSERT_EQ(::GetFocus(), in_field.Handle());
    }
    std::string TableValue(int in_word) { return window().ValueListEditor.CellText(in_word - 1, 1); }
    TWin32SpinEdit& Field(const std::string& in_name)
    {
        auto* field = dynamic_cast<TWin32SpinEdit*>(window().ControlNamed(in_name));
        if (!field) throw std::invalid_argument("no field " + in_name);
        return *field;
    }
    // The clipboard holding in_text alone, as another program's copy leaves it.
    bool PutOnClipboard(const std::wstring& in_text)
    {
        if (!::OpenClipboard(Window())) return false;
        ::EmptyClipboard();
        const std::size_t size = (in_text.size() + 1) * sizeof(wchar_t);
        HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, size);
        bool put = false;
        if (memory) {
            std::memcpy(::GlobalLock(memory), in_text.c_str(), size);
            ::GlobalUnlock(memory);
            put = ::SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
            if (!put) ::GlobalFree(memory);
        }
        ::CloseClipboard();
        return put;
    }

    std::unique_ptr<TTemporaryFolder> folder;
    TSettingsHeader header; // the program's, which outlives the window
    std::unique_ptr<TWin32Program> program;
};

TEST_F(Program, StartsReadyWithTheSpecifiedHeaderAndFields)
{
    Open("");
    EXPECT_EQ(program->Layer().Models().sbStatusBar.Text(), "Bereit.");
    EXPECT_EQ(Utf8Text(Window()), program->Layer().Caption() + front_end_cases::StartTitleEnd);
    // The texts, fields and ranges both front ends show (FrontEndCases.h).
    const auto expectShown = [&](const auto& in_table) {
        for (const auto& [name, text] : in_table) {
            TWin32Control* control = window().ControlNamed(name);
            ASSERT_NE(control, nullptr) << name;
            EXPECT_EQ(Utf8Text(control->Handle()), text) << name;
        }
    };
    expectShown(front_end_cases::WindowTexts);
    expectShown(front_end_cases::StartTexts);
    EXPECT_FALSE(::IsWindowVisible(window().ValueListEditor.Handle())) << "hidden by default";
    EXPECT_EQ(header.getHeaderWord(6), 6665);
    EXPECT_EQ(::SendMessageW(window().rgInputMode.Item(0), BM_GETCHECK, 0, 0), BST_UNCHECKED);
}

// The typing cases both front ends run (FrontEndCases.h).
TEST_F(Program, TypingAndPasting)
{
    using namespace front_end_cases;
    wchar_t separator[8] = {};
    ::GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, separator, 8);
    for (const TTypingCase& typing : TypingCases) {
        SCOPED_TRACE(typing.name);
        Open(TypingSettingsIni);
        TWin32SpinEdit& field = Field(typing.field);
        EnterByKeyboard(field);
        const std::wstring characters = Utf16FromUtf8(typing.characters);
        switch (typing.input) {
        case TInput::Keys: Type(Window(), characters); break;
        case TInput::DecimalSeparator: Type(Window(), separator); break;
        case TInput::Paste:
            ASSERT_TRUE(PutOnClipboard(characters));
            Type(Window(), L"\x16"); // Ctrl+V as the keyboard types it
            break;
        }
        EXPECT_EQ(Utf8Text(field.Handle()), typing.text);
        EXPECT_EQ(header.getHeaderWord(typing.word), typing.wordValue);
        if (typing.tableWord6) {
            EXPECT_EQ(TableValue(6), typing.tableWord6);
        }
    }
}

// The Enter cases both front ends run (FrontEndCases.h).
TEST_F(Program, EnterMovesOnLikeTabAndClamps)
{
    using namespace front_end_cases;
    const auto keyOf = [](TModifier in_modifier) {
        switch (in_modifier) {
        case TModifier::Shift: return VK_SHIFT;
        case TModifier::Control: return VK_CONTROL;
        case TModifier::Alt: return VK_MENU;
        case TModifier::None: break;
        }
        return 0;
    };
    Open();
    for (const TEnterCase& enter : EnterCases) {
        SCOPED_TRACE(enter.name);
        EnterByKeyboard(window().seIMax);
        Type(Window(), std::to_wstring(EnterTyped));
        EXPECT_EQ(header.getHeaderWord(2), EnterTyped) << "the limits apply on leaving";
        if (const int modifier = keyOf(enter.modifier)) HoldKey(modifier, true);
        Press(Window(), VK_RETURN);
        ReleaseModifiers();
        EXPECT_EQ(::GetFocus(), window().ControlNamed(enter.focused)->Handle());
        EXPECT_EQ(Utf8Text(window().seIMax.Handle()), std::to_string(EnterClamped));
        EXPECT_EQ(header.getHeaderWord(2), EnterClamped);
    }
}

// The arrow cases both front ends run (FrontEndCases.h).
TEST_F(Program, ArrowKeysStepTheValue)
{
    using namespace front_end_cases;
    for (const TArrowCase& arrows : ArrowCases) {
        SCOPED_TRACE(arrows.name);
        Open(arrows.settingsIni);
        TWin32SpinEdit& field = Field(arrows.field);
        field.Model().SetValue(arrows.start);
        EnterByKeyboard(field);
        for (const char* key = arrows.keys; *key; ++key) Press(Window(), *key == 'U' ? VK_UP : VK_DOWN);
        EXPECT_EQ(Utf8Text(field.Handle()), arrows.text);
        EXPECT_EQ(header.getHeaderWord(arrows.word), arrows.wordValue);
        EXPECT_EQ(TableValue(arrows.word), arrows.tableWord);
    }
}

// The texts of a dialog and its controls, one per line.
std::string DialogTexts(HWND in_dialog)
{
    std::string texts = Utf8Text(in_dialog);
    for (HWND child = ::GetWindow(in_dialog, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        texts += "\n" + Utf8Text(child);
    return texts;
}

// The command identifier of the menu item with in_text, anywhere in in_menu; 0 for none.
UINT MenuCommand(HMENU in_menu, const std::string& in_text)
{
    for (int item = 0; item < ::GetMenuItemCount(in_menu); ++item) {
        if (HMENU submenu = ::GetSubMenu(in_menu, item)) {
            if (const UINT found = MenuCommand(submenu, in_text)) return found;
            continue;
        }
        wchar_t text[128] = {};
        ::GetMenuStringW(in_menu, static_cast<UINT>(item), text, 128, MF_BYPOSITION);
        if (Utf8FromUtf16(text) == in_text) return ::GetMenuItemID(in_menu, item);
    }
    return 0;
}

// "Datenblatt als PDF ..." from the window's menu: the notes, then the system's print dialog
// or, without a printer (Wine here), the system's word that there is none; the status line
// says so. Cancelled, it changes nothing.
TEST_F(Program, TheSheetAsksForTheNotesThenShowsThePrintDialog)
{
    Open();
    const UINT sheet = MenuCommand(::GetMenu(Window()), "Datenblatt als &PDF ...");
    ASSERT_NE(sheet, 0u);
    std::string notes, printing;
    EXPECT_TRUE(WithAnswers({[&](HWND in_dialog) {
                                 notes = DialogTexts(in_dialog);
                                 ::SendMessageW(::GetDlgItem(in_dialog, IDOK), BM_CLICK, 0, 0);
                             },
                             [&](HWND in_dialog) {
                                 printing = DialogTexts(in_dialog);
                                 PressButton(in_dialog, IDCANCEL);
                             }},
                            [&] { ::SendMessageW(Window(), WM_COMMAND, sheet, 0); }));
    EXPECT_EQ(notes.rfind("Datenblatt\nAngaben für das Datenblatt", 0), 0u) << notes;
    EXPECT_EQ(printing.rfind("Drucken\n", 0), 0u) << printing;
    DWORD length = 0;
    const bool printerInstalled = ::GetDefaultPrinterW(nullptr, &length) || ::GetLastError() == ERROR_INSUFFICIENT_BUFFER;
    EXPECT_EQ(program->Layer().Models().sbStatusBar.Text(),
              printerInstalled ? "Bereit." : "Datenblatt nicht gedruckt: kein Drucker eingerichtet.")
        << printing;
}

// Whether a child of in_window (at any depth) is of the window class in_class.
bool HasChildOfClass(HWND in_window, const wchar_t* in_class)
{
    for (HWND child = ::GetWindow(in_window, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        wchar_t className[32] = {};
        ::GetClassNameW(child, className, 32);
        if (std::wstring(className) == in_class || HasChildOfClass(child, in_class)) return true;
    }
    return false;
}

// Which dialog in_dialog is, by what the window layer titles it in in_language.
front_end_cases::TDialog DialogKind(HWND in_dialog, TLanguage in_language)
{
    using front_end_cases::TDialog;
    const std::string title = Utf8Text(in_dialog);
    if (title == ApplicationTitle()) return TDialog::Message;
    if (title == Text(TText::PromptLoadTitle, in_language)) return TDialog::OpenPrompt;
    if (title == Text(TText::PromptSaveTitle, in_language)) return TDialog::SavePrompt;
    if (title == Text(TText::EarlierStatesTitle, in_language)) return TDialog::EarlierStates;
    if (title == Text(TText::StationTitle, in_language)) return TDialog::Station;
    if (title == Text(TText::SheetDialogTitle, in_language)) return TDialog::SheetNotes;
    // The port settings: the one that lists the ports.
    return HasChildOfClass(in_dialog, L"ComboBox") ? TDialog::PortSettings : TDialog::None;
}

// The visible child of in_window (at any depth) that shows in_text; nullptr for none.
HWND ChildShowing(HWND in_window, const std::string& in_text)
{
    for (HWND child = ::GetWindow(in_window, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (!::IsWindowVisible(child)) continue;
        if (Utf8Text(child) == in_text) return child;
        if (HWND found = ChildShowing(child, in_text)) return found;
    }
    return nullptr;
}

// The dialogs of the program, with the web address recorded instead of handed to a browser,
// and file prompts answered with fileName when it is given.
class TRecordingDialogs : public TWin32Dialogs {
public:
    bool OpenUrl(const std::string& in_url) override
    {
        openedUrls.push_back(in_url);
        return true;
    }
    std::optional<std::string> PromptFileName(TFilePromptKind in_kind, const std::string& in_title,
                                              const std::string& in_filter, const std::string& in_defaultExtension,
                                              const std::string& in_suggestedName = {},
                                              const std::string& in_folder = {}) override
    {
        if (fileName) return fileName;
        return TWin32Dialogs::PromptFileName(in_kind, in_title, in_filter, in_defaultExtension, in_suggestedName,
                                             in_folder);
    }
    std::vector<std::string> openedUrls;
    std::optional<std::string> fileName;
};

// The command cases both front ends run (FrontEndCases.h): each button, the link and each
// menu item found by its text and clicked, the dialog it shows cancelled.
TEST_F(Program, EveryCommandShowsItsDialogAndStatusInBothLanguages)
{
    using namespace front_end_cases;
    for (const TLanguage language : {TLanguage::German, TLanguage::English}) {
        for (const TCommandCase& command : CommandCases) {
            const std::string text = language == TLanguage::German ? command.german : command.english;
            SCOPED_TRACE(text);
            auto dialogs = std::make_unique<TRecordingDialogs>();
            TRecordingDialogs& recorded = *dialogs;
            Open("", language, std::move(dialogs));
            program->Layer().Device().Port().SetPort("COM99"); // never mapped: it cannot be opened
            SetComPortLister([] { return std::vector<std::string>{}; });
            std::vector<TDialog> shown;
            const bool dialogCame = WithAnswers(
                {[&](HWND in_dialog) {
                    shown.push_back(DialogKind(in_dialog, language));
                    PressButton(in_dialog, IDCANCEL);
                }},
                [&] {
                    if (const UINT item = MenuCommand(::GetMenu(Window()), text)) {
                        ::SendMessageW(Window(), WM_COMMAND, item, 0);
                    } else if (HWND control = ChildShowing(Window(), text)) {
                        wchar_t className[16] = {};
                        ::GetClassNameW(control, className, 16);
                        if (std::wstring(className) == L"Button")
                            ::SendMessageW(control, BM_CLICK, 0, 0);
                        else
                            Click(control, 2, 2);
                    } else {
                        ADD_FAILURE() << "nothing shows " << text;
                    }
                });
            SetComPortLister(nullptr);
            if (!recorded.openedUrls.empty()) shown.push_back(TDialog::WebAddress);
            const bool boxed = command.dialog != TDialog::None && command.dialog != TDialog::WebAddress;
            EXPECT_EQ(dialogCame, boxed);
            EXPECT_EQ(shown, command.dialog == TDialog::None ? std::vector<TDialog>{} : std::vector<TDialog>{command.dialog});
            EXPECT_EQ(program->Layer().Models().sbStatusBar.Text(),
                      language == TLanguage::German ? command.germanStatus : command.englishStatus);
        }
    }
}

// The Wine COM port of the simulator in each device mode, started with the mode's options
// (SIMULATOR_PORT in CMakeLists.txt).
const char* PortOf(front_end_cases::TDeviceMode in_mode)
{
    using front_end_cases::TDeviceMode;
    switch (in_mode) {
    case TDeviceMode::Answers: return "COM30";
    case TDeviceMode::IgnoresWrites: return "COM31";
    case TDeviceMode::Silent: return "COM32";
    case TDeviceMode::AnswersOnce: return "COM33";
    case TDeviceMode::HangsUp: return "COM34";
    }
    return "COM99";
}

// Short device time-outs: a silent device costs a fraction of the protocol's five seconds.
const TProtocolTimeouts WineTimeouts = {12, 300};

// The device's IMax as a read of its own finds it (nothing when it does not answer); with
// in_zeros, first makes the device hold all zeros.
std::optional<uint16_t> DeviceIMax(const std::string& in_port, bool in_zeros)
{
    TComPort port("theComPort");
    port.SetPort(in_port);
    TDisplayComPort device(&port, WineTimeouts);
    device.doConnect();
    if (in_zeros) device.WriteDisplayHeader(TSettingsHeader());
    TSettingsHeader header;
    const bool answered = !in_zeros && device.ReadDisplayHeader(header) == 0;
    device.doDisConnect();
    return answered ? std::optional<uint16_t>(header.getHeaderWord(2)) : std::nullopt;
}

// The write cases both front ends run (FrontEndCases.h), each against the simulator of its
// mode on a Wine COM port; the boxes are the system's, answered as a user would.
TEST_F(Program, AWriteReadsFirstAndSaysWhatTheReadBackShowed)
{
    using namespace front_end_cases;
    if (!std::getenv("SETTINGSTOOL_TEST_COM_PORT")) GTEST_SKIP() << "no COM ports mapped to simulators";
    for (const TWriteCase& write : WriteCases) {
        SCOPED_TRACE(write.name);
        const std::string port = PortOf(write.mode);
        DeviceIMax(port, true); // not the window's words: the window's are not all zero
        Open("");
        if (write.historyBlocked) WriteTextFile(folder->Path() / "history", "not a folder");
        program->Layer().Device().Port().SetPort(port);
        program->Layer().Device().UseTimeouts(WineTimeouts);
        EnterByKeyboard(Field("seIMax"));
        Type(Window(), std::to_wstring(WriteIMax));

        std::vector<std::string> boxes;
        std::deque<std::function<void(HWND)>> answers;
        if (write.question)
            answers.push_back([&](HWND in_box) {
                boxes.push_back(Utf8Text(::GetDlgItem(in_box, 0xFFFF)));
                PressButton(in_box, write.answerYes ? IDYES : IDNO);
            });
        if (write.box)
            answers.push_back([&](HWND in_box) {
                boxes.push_back(Utf8Text(::GetDlgItem(in_box, 0xFFFF)));
                PressButton(in_box, IDOK);
            });
        EXPECT_TRUE(WithAnswers(std::move(answers), [&] {
            ::SendMessageW(window().ControlNamed("btnWriteHeader")->Handle(), BM_CLICK, 0, 0);
        }));

        const std::string status = program->Layer().Models().sbStatusBar.Text();
        if (write.statusGoesOn) {
            EXPECT_EQ(status.rfind(write.status, 0), 0u) << status;
        } else {
            EXPECT_EQ(status, write.status);
        }
        ASSERT_EQ(boxes.size(), (write.question ? 1u : 0u) + (write.box ? 1u : 0u));
        if (write.question) {
            EXPECT_EQ(boxes.front().rfind(write.question, 0), 0u) << boxes.front();
        }
        if (write.box) {
            // The error box shows the port's own message, when there is one, below the text.
            std::string box = write.box;
            box.replace(box.find("%1"), 2, port);
            const std::string shown = boxes.back().substr(0, boxes.back().find("\n\n"));
            EXPECT_EQ(shown, box);
        }
        EXPECT_EQ(Utf8Text(Field("seIMax").Handle()), std::to_string(WriteIMax)) << "the window keeps its words";
        std::string kinds;
        if (!write.historyBlocked) {
            for (const THistoryEntry& entry : TDeviceHistory(folder->Path() / "history").List())
                kinds += (kinds.empty() ? "" : " ") + std::string(HistoryKindName(entry.kind));
        }
        EXPECT_EQ(kinds, write.kept);
        // A device that no longer answers cannot be asked what it holds.
        if (write.mode != TDeviceMode::Silent && write.mode != TDeviceMode::AnswersOnce) {
            EXPECT_EQ(DeviceIMax(port, false) == WriteIMax, write.written);
        }
    }
}

// The load cases both front ends run (FrontEndCases.h), through the menu item; the error box
// is the system's.
TEST_F(Program, LoadRefusesFilesThatAreNoHeaderAndMarksFieldsOutsideTheLimits)
{
    using namespace front_end_cases;
    for (const TLoadCase& load : LoadCases) {
        SCOPED_TRACE(load.name);
        auto dialogs = std::make_unique<TRecordingDialogs>();
        TRecordingDialogs& recorded = *dialogs;
        Open("", TLanguage::German, std::move(dialogs));
        const std::string file = (folder->Path() / "unit.hdr").u8string();
        recorded.fileName = file;
        WriteTextFile(folder->Path() / "unit.hdr", FileBytes(load));
        std::vector<std::string> boxes;
        std::deque<std::function<void(HWND)>> answers;
        if (load.box)
            answers.push_back([&](HWND in_box) {
                boxes.push_back(Utf8Text(::GetDlgItem(in_box, 0xFFFF)));
                PressButton(in_box, IDOK);
            });
        EXPECT_TRUE(WithAnswers(std::move(answers), [&] {
            ::SendMessageW(Window(), WM_COMMAND, MenuCommand(::GetMenu(Window()), program->Layer().Texts().Text(TText::MenuLoad)), 0);
        }));
        ASSERT_EQ(boxes.size(), load.box ? 1u : 0u);
        if (load.box) {
            std::string box = load.box;
            box.replace(box.find("%1"), 2, file);
            EXPECT_EQ(boxes[0], box);
        }
        std::string status = load.status;
        if (status.find("%1") != std::string::npos) status.replace(status.find("%1"), 2, file);
        EXPECT_EQ(program->Layer().Models().sbStatusBar.Text(), status);
        EXPECT_EQ(Utf8Text(window().ControlNamed("lbIMax_MinMax")->Handle()), load.iMaxMarked ? "( 0 .. 3000 ) !" : "( 0 .. 3000 )");
        EXPECT_EQ(Utf8Text(window().ControlNamed("lbGain_MinMax")->Handle()), "( 100 .. 5000 )");
        EXPECT_EQ(Utf8Text(Field("seIMax").Handle()), load.box ? "0" : std::to_string(load.words[1]));
    }
}

// The origin cases both front ends run (FrontEndCases.h): the file named in the status line
// and the title after a save and a load through the system's prompts.
TEST_F(Program, SaveAndLoadNameTheFileInTheStatusLineAndTheTitle)
{
    using namespace front_end_cases;
    Open();
    const std::filesystem::path file = folder->Path() / OriginFile;
    for (const TOriginCase& step : OriginCases) {
        SCOPED_TRACE(step.command);
        const UINT item = MenuCommand(::GetMenu(Window()), step.command);
        ASSERT_NE(item, 0u);
        EXPECT_TRUE(WithAnswers({TypeFileName(file.wstring())}, [&] { ::SendMessageW(Window(), WM_COMMAND, item, 0); }));
        // What follows the file (fields outside the limits) is the load cases' matter.
        EXPECT_EQ(program->Layer().Models().sbStatusBar.Text().rfind(step.statusPrefix + Utf8FromUtf16(file.wstring()), 0),
                  0u);
        EXPECT_EQ(Utf8Text(Window()), program->Layer().Caption() + step.titleEnd);
    }
}

// The texts of a dialog's buttons, in their order.
std::vector<std::string> ButtonTexts(HWND in_dialog)
{
    std::vector<std::string> texts;
    ::EnumChildWindows(
        in_dialog,
        [](HWND in_child, LPARAM io_texts) {
            wchar_t className[16] = {};
            ::GetClassNameW(in_child, className, 16);
            if (std::wstring(className) == L"Button")
                reinterpret_cast<std::vector<std::string>*>(io_texts)->push_back(Utf8Text(in_child));
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&texts));
    return texts;
}

// The close cases both front ends run (FrontEndCases.h), the device on the simulator's port.
TEST_F(Program, ClosingWithWordsNotWrittenAsksFirst)
{
    using namespace front_end_cases;
    if (!std::getenv("SETTINGSTOOL_TEST_COM_PORT")) GTEST_SKIP() << "no COM ports mapped to simulators";
    for (const TCloseCase& close : CloseCases) {
        SCOPED_TRACE(close.name);
        Open();
        program->Layer().Device().Port().SetPort(close.device ? PortOf(TDeviceMode::Answers) : "COM99");
        program->Layer().Device().UseTimeouts(WineTimeouts);
        if (close.edited) program->Layer().Models().seIMax.TextEdited(CloseEditedIMax);
        std::vector<std::string> buttons;
        std::deque<std::function<void(HWND)>> answers;
        if (close.answer)
            answers.push_back([&](HWND in_question) {
                buttons = ButtonTexts(in_question);
                if (HWND button = ChildShowing(in_question, close.answer)) ::SendMessageW(button, BM_CLICK, 0, 0);
            });
        if (close.answer && !close.device && std::string(close.answer) == CloseQuestionButtons[0])
            answers.push_back([](HWND in_box) { PressButton(in_box, IDOK); });
        EXPECT_TRUE(WithAnswers(answers, [&] { ::SendMessageW(Window(), WM_CLOSE, 0, 0); }));
        EXPECT_EQ(program->Window().Handle() == nullptr, close.closed);
        if (close.answer) {
            EXPECT_EQ(buttons, std::vector<std::string>(std::begin(CloseQuestionButtons), std::end(CloseQuestionButtons)));
        }
    }
    Pump(nullptr);
}

// The load cases both front ends run (FrontEndCases.h).
TEST_F(Program, ALoadSaysWhichWordsTheViewReWroteAndAWordWithoutItemShowsNone)
{
    using namespace front_end_cases;
    for (const TLoadViewCase& load : LoadViewCases) {
        SCOPED_TRACE(load.name);
        Open();
        ::SendMessageW(window().rgInputMode.Item(1), BM_CLICK, 0, 0);
        const std::filesystem::path file = folder->Path() / "view.hdr";
        std::ofstream(file, std::ios::binary) << LoadViewFile(load);
        std::string message;
        std::deque<std::function<void(HWND)>> answers = {TypeFileName(file.wstring())};
        if (load.message)
            answers.push_back([&](HWND in_box) {
                message = Utf8Text(::GetDlgItem(in_box, 0xFFFF));
                PressButton(in_box, IDOK);
            });
        EXPECT_TRUE(WithAnswers(answers, [&] {
            ::SendMessageW(Window(), WM_COMMAND, MenuCommand(::GetMenu(Window()), "&Laden ..."), 0);
        }));
        for (int item = 0; item < 3; ++item)
            EXPECT_EQ(::SendMessageW(window().rgInputMode.Item(item), BM_GETCHECK, 0, 0),
                      item == load.itemIndex ? BST_CHECKED : BST_UNCHECKED)
                << item;
        EXPECT_EQ(message, load.message ? load.message : "");
    }
}

TEST_F(Program, AnErrorInAHandlerShowsTheErrorBoxTitledByTheProgram)
{
    // A limits file with a bad value: set-up stops there, the box names the value.
    static std::string s_text, s_title;
    s_text.clear();
    const UINT_PTR reader = ::SetTimer(nullptr, 0, 20, [](HWND, UINT, UINT_PTR in_timer, DWORD) {
        if (HWND box = ::FindWindowW(L"#32770", nullptr)) {
            s_text = Utf8Text(::GetDlgItem(box, 0xFFFF));
            s_title = Utf8Text(box);
            ::KillTimer(nullptr, in_timer);
            ::PostMessageW(box, WM_COMMAND, IDOK, 0);
        }
    });
    Open("[gain]\nmin=abc\n");
    ::KillTimer(nullptr, reader);
    EXPECT_EQ(s_text, "''abc'' ist kein gültiger Integer-Wert.");
    EXPECT_EQ(s_title, "win32_program_tests");
    EXPECT_EQ(program->Layer().Models().sbStatusBar.Text(), "Lade Einstellungen ...");
    EXPECT_TRUE(::IsWindowVisible(window().ValueListEditor.Handle()));
}

} // namespace
