// The window's native front end driven in-process under Wine's null graphics driver: where
// each control is, the Tab walk, what typing, Enter, the arrows, clicks and focus moves report
// to the field models, and what the program's changes show. The window's behaviour itself is
// the layer's; here a value edit control or a small handler stands in for it where a case
// needs one.
#include "TWin32MainWindow.h"
#include "WineDriver.h"

#include "AccessibleNameCases.h"
#include "FrontEndCases.h"

#include "presenter/DesignLayout.h"
#include "presenter/TValueEditControl.h"
#include "presenter/Texts.h"

#include <commctrl.h>
#include <oleacc.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace wine_driver;
using Lines = std::vector<std::string>;

// Each test gets a fresh window over the fixture's models, German texts shown, and a journal of
// every field's enter, exit, change and click and of the two choice models' clicks, each as a
// "name event" line, so a test compares journal with the exact order the window reported in.
class MainWindow : public ::testing::Test {
protected:
    // Runs once for the whole suite, before any SetUp creates a window.
    static void SetUpTestSuite()
    {
        InitWindowControls();
    }

    void SetUp() override
    {
        // The window is made over the fixture's models; models is declared before window, so the
        // models outlive the window when the fixture is destroyed, and handlers set on them below
        // survive a test's own reset and rebuild of the window.
        window = std::make_unique<TWin32MainWindow>(models);
        ShowMainWindowTexts(*window, TLanguage::German);
        ::ShowWindow(Window(), SW_SHOWNORMAL);
        ::UpdateWindow(Window());
        // The show and paint messages and the first activation are delivered before the handlers
        // are attached, so SetUp's own entering of the first field never reaches journal.
        Pump(Window());
        // fields and names are parallel: entry i of each is the same field, and the loop below
        // takes nine from both.
        TSpinEditModel* fields[] = {&models.seIMax, &models.seOffset, &models.seGain, &models.seDitherAmp,
                                    &models.seDitherFreq, &models.seLVDTOffset, &models.seP, &models.seI, &models.seD};
        const char* names[] = {"seIMax", "seOffset", "seGain", "seDitherAmp", "seDitherFreq",
                               "seLVDTOffset", "seP", "seI", "seD"};
        for (std::size_t index = 0; index < 9; ++index) {
            // Copied into each handler, so every handler keeps its own field's name after the loop
            // ends.
            const std::string name = names[index];
            // For example seP's OnChange appends "seP change", the line the typing test counts.
            fields[index]->OnChange = [this, name](TObject*) { journal.push_back(name + " change"); };
            fields[index]->OnEnter = [this, name](TObject*) { journal.push_back(name + " enter"); };
            fields[index]->OnExit = [this, name](TObject*) { journal.push_back(name + " exit"); };
            fields[index]->OnClick = [this, name](TObject*) { journal.push_back(name + " click"); };
        }
        models.rgInputMode.OnClick = [this](TObject*) {
            // The index is read from the model when the handler runs, so "rgInputMode click 2"
            // means item 2 was already chosen.
            journal.push_back("rgInputMode click " + std::to_string(models.rgInputMode.ItemIndex()));
        };
        models.cbLVDT.OnClick = [this](TObject*) {
            // Likewise the box's state after the toggle: a click that checks it logs "cbLVDT click
            // on".
            journal.push_back(std::string("cbLVDT click ") + (models.cbLVDT.Checked() ? "on" : "off"));
        };
    }

    void TearDown() override
    {
        // The window goes first, then everything posted to it or its children is drained with no
        // window filter, so nothing is left for the next test's window.
        window.reset();
        Pump(nullptr);
        // A modifier a test held with HoldKey, also one whose assertion stopped it halfway, is not
        // carried into the next test.
        ReleaseModifiers();
    }

    // Only valid while window is set; a test that resets the window makes a new one before using
    // this.
    HWND Window() const { return window->Handle(); }
    // Moves the focus directly, not by the keyboard (so no text is highlighted as a Tab would do),
    // delivers the focus messages, then empties journal: a test's journal starts after the control
    // was entered.
    void Enter(TWin32Control& in_control)
    {
        ::SetFocus(in_control.Handle());
        Pump(Window());
        journal.clear();
    }
    // Key presses and typing go through the driver to the main window.
    void Press(WPARAM in_key) { wine_driver::Press(Window(), in_key); }
    void Type(const std::wstring& in_text) { wine_driver::Type(Window(), in_text); }
    // The value edit control of every field, as the window's start-up attaches them.
    void AttachValueEditControls(uint16_t in_min, uint16_t in_max)
    {
        // Each field paired with the model of its range label; the value edit control gets both
        // and the shared texts.
        const std::pair<TSpinEditModel*, TTextModel*> rows[] = {
            {&models.seIMax, &models.lbIMax_MinMax},           {&models.seOffset, &models.lbOffset_MinMax},
            {&models.seGain, &models.lbGain_MinMax},           {&models.seDitherAmp, &models.lbDitherAmp_MinMax},
            {&models.seDitherFreq, &models.lbDitherFreq_MinMax}, {&models.seLVDTOffset, &models.lbLVDTOffset_MinMax},
            {&models.seP, &models.lbP_MinMax},                 {&models.seI, &models.lbI_MinMax},
            {&models.seD, &models.lbD_MinMax},
        };
        for (const auto& [field, range] : rows) {
            // Kept in controls for the rest of the test; declared after window, controls are
            // destroyed before it.
            controls.push_back(std::make_unique<TValueEditControl>(*field, *range, texts));
            controls.back()->SetMinValue(in_min);
            controls.back()->SetMaxValue(in_max);
            controls.back()->SetIncrement(1);
            // Update comes after the limits and the step are set.
            controls.back()->Update();
        }
        // Attaching and updating may already report changes; the test's journal starts after them.
        journal.clear();
    }

    // Shared by all value edit controls this fixture attaches.
    TTexts texts;
    TMainWindowModels models;
    std::unique_ptr<TWin32MainWindow> window;
    // Filled only by AttachValueEditControls.
    std::vector<std::unique_ptr<TValueEditControl>> controls;
    // The events in the order the handlers ran.
    Lines journal;
};

// The design rectangle is left, top, width and height in design pixels; each edge is scaled on its
// own, the right one from Left + Width, so two controls sharing an edge in the design share it
// after scaling as well.
RECT Expected(const TDesignRect& in_rect, double in_scale)
{
    return {ScaledPixels(in_rect.Left, in_scale), ScaledPixels(in_rect.Top, in_scale),
            ScaledPixels(in_rect.Left + in_rect.Width, in_scale), ScaledPixels(in_rect.Top + in_rect.Height, in_scale)};
}

// "left,top - right,bottom", e.g. "8,16 - 108,40", so a failed comparison shows both rectangles
// readably.
std::string Describe(const RECT& in_rect)
{
    return std::to_string(in_rect.left) + "," + std::to_string(in_rect.top) + " - " + std::to_string(in_rect.right) +
           "," + std::to_string(in_rect.bottom);
}

TEST_F(MainWindow, EveryControlLiesAtItsDesignRectangleAndTheStatusBarAlongTheBottom)
{
    const double scale = window->Scale();
    for (const TControlDesign& design : MainWindowDesign()) {
        SCOPED_TRACE(design.Name);
        TWin32Control* control = window->ControlNamed(design.Name);
        // ControlNamed gives nullptr for a name the window does not know; the test stops there
        // rather than use it.
        ASSERT_NE(control, nullptr);
        RECT place = Place(control->Handle());
        // A spin edit is an edit plus a separate up-down window: its arrows must sit right against
        // the edit's right edge at the same height, and the pair is compared from the edit's left
        // to the arrows' right.
        if (control == &window->seIMax || dynamic_cast<TWin32SpinEdit*>(control)) {
            // The edit and its arrows fill the rectangle together.
            const RECT arrows = Place(static_cast<TWin32SpinEdit*>(control)->UpDown());
            EXPECT_EQ(place.right, arrows.left);
            EXPECT_EQ(arrows.top, place.top);
            EXPECT_EQ(arrows.bottom, place.bottom);
            place.right = arrows.right;
        }
        EXPECT_EQ(Describe(place), Describe(Expected(design.Rect, scale)));
        // An empty parent name means the control sits directly on the main window.
        const HWND parent = design.Parent[0] ? window->ControlNamed(design.Parent)->Handle() : Window();
        EXPECT_EQ(::GetParent(control->Handle()), parent);
    }
    RECT client;
    ::GetClientRect(Window(), &client);
    // Only the width is the design's; the client reaches below the design height by the status
    // bar.
    EXPECT_EQ(client.right, ScaledPixels(DesignClientWidth, scale));
    const RECT bar = Place(window->sbStatusBar.Handle());
    // The status bar runs the client's full width from the scaled design height down to the
    // client's bottom.
    EXPECT_EQ(Describe(bar), Describe({0, ScaledPixels(DesignClientHeight, scale), client.right, client.bottom}));
    // Written into the test's XML output, for looking at, not checked.
    RecordProperty("status bar height", std::to_string(bar.bottom - bar.top));

    // The word table keeps its distances to all four edges.
    ::SetWindowPos(Window(), nullptr, 0, 0, 900, 600, SWP_NOMOVE | SWP_NOZORDER);
    ::GetClientRect(Window(), &client);
    // After the resize to 900 by 600: the left edge stays, and the right and bottom margins keep
    // their design sizes, e.g. the right one is DesignClientWidth - Left - Width design pixels,
    // scaled.
    const RECT table = Place(window->ValueListEditor.Handle());
    const TDesignRect& design = DesignOf("ValueListEditor").Rect;
    EXPECT_EQ(table.left, ScaledPixels(design.Left, scale));
    EXPECT_EQ(client.right - table.right, ScaledPixels(DesignClientWidth - design.Left - design.Width, scale));
    EXPECT_EQ(Place(window->sbStatusBar.Handle()).top - table.bottom,
              ScaledPixels(DesignClientHeight - design.Top - design.Height, scale));
}

// The Tab walk both front ends run (FrontEndCases.h).
TEST_F(MainWindow, TabWalksTheControlsInTheDesignsOrderAndShiftTabBack)
{
    using front_end_cases::TabWalk;
    // The radio group's stop is its first item while none is chosen.
    std::vector<HWND> order;
    // Each name copied; the radio group's stop is read from its first item's window.
    for (const std::string name : TabWalk)
        order.push_back(name == "rgInputMode" ? window->rgInputMode.Item(0) : window->ControlNamed(name)->Handle());
    // The walk starts from this button, so the first Tab must reach order[0].
    Enter(window->Button(TCommand::ComPortSettings));
    for (std::size_t step = 0; step < order.size(); ++step) {
        Press(VK_TAB);
        EXPECT_EQ(::GetFocus(), order[step]) << "after Tab " << step + 1;
    }
    HoldKey(VK_SHIFT, true);
    // Starts at step size-2: after the forward walk the focus is on order.back(), so Shift+Tab
    // visits order[size-2] down to order[0].
    for (std::size_t step = order.size() - 1; step-- > 0;) {
        Press(VK_TAB);
        EXPECT_EQ(::GetFocus(), order[step]) << "Shift+Tab to " << step;
    }
    // One more Shift+Tab from order[0] goes round to order.back().
    Press(VK_TAB);
    EXPECT_EQ(::GetFocus(), order.back()) << "Shift+Tab round to the start";
    HoldKey(VK_SHIFT, false);
    // Tabbing into the radio group chose nothing; a chosen item is the group's stop.
    EXPECT_EQ(models.rgInputMode.ItemIndex(), -1);
    // Set before Enter, whose clearing of journal drops the click this reports.
    models.rgInputMode.SetItemIndex(2);
    Enter(window->Button(TCommand::WriteToEEPROM));
    Press(VK_TAB);
    // So the group follows this button in the walk and takes the Tab on the chosen item.
    EXPECT_EQ(::GetFocus(), window->rgInputMode.Item(2));
    // Tabbing onto an item reported no click.
    EXPECT_EQ(journal, Lines{});
}

// At 100, 150 and 200 % every text fits the design's rectangle of its control, scaled, in the
// window's font made for that screen, in both languages (a font's size in pixels is rounded,
// and its letters hinted, for each size on its own: a text that fits at 100 % may not at 150 %).
TEST_F(MainWindow, EveryTextFitsItsControlAtEachScaleInBothLanguages)
{
    struct TShown {
        HWND window;
        std::string control; // as the design names it
        int chrome;          // design pixels beside the text: a button's edges, a box's or item's mark
        int width;           // design pixels of room; 0: the control's design width
    };
    std::vector<TShown> shown;
    for (const TCommandDesign& command : MainWindowCommands())
        if (command.Place == TCommandPlace::Button) shown.push_back({window->Button(command.Id).Handle(), command.Name, 6, 0});
    for (const TControlDesign& design : MainWindowDesign())
        if (design.Name[0] == 'l' && design.Name[1] == 'b') shown.push_back({window->ControlNamed(design.Name)->Handle(), design.Name, 0, 0});
    shown.push_back({window->cbLVDT.Handle(), "cbLVDT", 13 + 4, 0});
    for (int item = 0; item < 3; ++item) {
        const RECT place = Place(window->rgInputMode.Item(item));
        // The items have no design rectangle of their own: the room is their shown width turned
        // back into design pixels, e.g. 150 pixels at scale 1.5 is 100.
        shown.push_back({window->rgInputMode.Item(item), "rgInputMode", 13 + 4,
                         static_cast<int>((place.right - place.left) / window->Scale())});
    }
    shown.push_back({window->rgInputMode.Handle(), "rgInputMode", 2 * 8, 0});
    const HDC screen = ::GetDC(nullptr);
    for (const TLanguage language : {TLanguage::German, TLanguage::English}) {
        ShowMainWindowTexts(*window, language);
        // Set after the language's texts, so the widest range is the one measured.
        models.lbIMax_MinMax.SetText("( 100 .. 5000 )"); // the widest range the limits give
        // The window itself is not rescaled: each text is measured in a font made for the scale
        // and set against its room scaled the same way.
        for (const double scale : {1.0, 1.5, 2.0})
            for (const TShown& text : shown) {
                const std::wstring words = Text(text.window);
                if (words.empty()) continue;
                const TControlDesign& design = DesignOf(text.control);
                // The font for 96 * scale dots per inch, e.g. 144 at 150 %.
                const HFONT font = MakeWindowFont(design.FontPoints, static_cast<int>(96 * scale));
                // Measured on the screen's context: DT_CALCRECT only computes, from 0,0, so
                // needed.right is the text's width in pixels.
                const HGDIOBJ old = ::SelectObject(screen, font);
                RECT needed{};
                ::DrawTextW(screen, words.c_str(), static_cast<int>(words.size()), &needed, DT_CALCRECT | DT_SINGLELINE);
                ::SelectObject(screen, old);
                ::DeleteObject(font);
                // text.width 0 falls back to the control's design width.
                const int room = ScaledPixels(text.width ? text.width : design.Rect.Width, scale);
                EXPECT_LE(needed.right + ScaledPixels(text.chrome, scale), room)
                    << Utf8FromUtf16(words) << " at " << scale * 100 << " %";
            }
    }
    ::ReleaseDC(nullptr, screen);
}

// A technician starts typing at once: the window's first activation enters the first field.
TEST_F(MainWindow, TheFirstFieldHasTheFocusWhenTheWindowOpens)
{
    // The window is made anew so its first activation happens with journal's handlers attached;
    // they sit on models and survive the reset.
    window.reset();
    Pump(nullptr);
    journal.clear();
    // No texts are shown before this window opens.
    window = std::make_unique<TWin32MainWindow>(models);
    ::ShowWindow(Window(), SW_SHOWNORMAL);
    Pump(Window());
    EXPECT_EQ(::GetFocus(), window->seIMax.Handle());
    EXPECT_EQ(journal, Lines{"seIMax enter"});
}

TEST_F(MainWindow, TypedCharactersGoInOnlyWhenTheFieldAcceptsThemEachWithOneChange)
{
    // The user locale's decimal separator, at most 8 characters with the terminator.
    wchar_t separator[8] = {};
    ::GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, separator, 8);
    // Whichever of comma and point the locale does not use.
    const std::wstring otherSeparator = separator == std::wstring(L",") ? L"." : L",";
    struct TCase {
        std::wstring typed;
        std::wstring text;
        int changes;
    };
    // Each case types into a field whose "0" is highlighted: the text after typing and how many
    // changes came, e.g. "12\b" gives "1" in three changes (1, 2, the backspace); "1.5" in a comma
    // locale gives "15" in two, the refused separator making none.
    const TCase cases[] = {
        {L"250", L"250", 3},
        {L"+5", L"+5", 2},
        {L"-", L"-", 1},
        {separator, separator, 1},
        {L"1" + otherSeparator + L"5", L"15", 2},
        {L"a 7", L"7", 1},
        {L"\x00E4" L"5\x20AC", L"5", 1},     // an umlaut and the euro sign refused
        {L"\xD835\xDFD3" L"4", L"4", 1},     // a mathematical digit (beyond 16 bits) is no digit
        {L"\x0663", L"0", 0},                 // nor an Arabic-Indic one (the highlighted text stays)
        {L"123456", L"12345", 5},             // at most five characters
        {L"12\b", L"1", 3},                   // editing keys pass
        {L"\r\n", L"0", 0},                   // Enter and Ctrl+Enter type nothing
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(Utf8FromUtf16(c.typed));
        // Each case starts from the value 0.
        models.seP.SetValue(0);
        // Entered from the keyboard: the text highlighted, typed over.
        Enter(window->seLVDTOffset);
        // Entered from seLVDTOffset by Tab, so seP follows it in the walk, and its text is
        // highlighted for the typing to replace.
        Press(VK_TAB);
        // Drops the exit and enter lines of that Tab; only the typing's changes are counted.
        journal.clear();
        Type(c.typed);
        EXPECT_EQ(Text(window->seP.Handle()), c.text);
        EXPECT_EQ(Utf16FromUtf8(models.seP.Text()), c.text);
        // A vector of c.changes copies of "seP change".
        EXPECT_EQ(journal, Lines(static_cast<std::size_t>(c.changes), "seP change"));
    }
}

TEST_F(MainWindow, AFieldRewrittenWhileTypingTakesTheNextCharacterAfterItsText)
{
    // As the window's rebuild does: each edit writes the value back, "05" becomes "5".
    models.seIMax.OnChange = [this](TObject*) { models.seIMax.SetValue(models.seIMax.Value()); };
    Enter(window->seIMax);
    Type(L"05");
    EXPECT_EQ(Text(window->seIMax.Handle()), L"5");
    Type(L"3");
    // The caret stood after the rewritten "5": the "3" went after it, not before.
    EXPECT_EQ(Text(window->seIMax.Handle()), L"53");
    EXPECT_EQ(models.seIMax.Text(), "53");
}

TEST_F(MainWindow, EnterMovesOnLikeTabWhenReleasedUnlessCtrlOrAltIsHeld)
{
    // With the limits 10..3000, "5" lies below and is clamped to "10".
    AttachValueEditControls(10, 3000);
    struct TCase {
        const char* name;
        int modifier; // 0: none
        TWin32Control* focusAfter;
        Lines journal;
    };
    const TCase cases[] = {
        // The value edit controls took over the fields' enter and exit: the changes are
        // their clamps on leaving one field and entering the next.
        {"Enter", 0, &window->seGain, {"seOffset change", "seGain change"}},
        {"Shift+Enter", VK_SHIFT, &window->seIMax, {"seOffset change", "seIMax change"}},
        {"Ctrl+Enter", VK_CONTROL, &window->seOffset, {"seOffset change"}},
        {"Alt+Enter", VK_MENU, &window->seOffset, {"seOffset change"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        Enter(window->seOffset);
        // Below the limits until the control pulls them in.
        models.seOffset.TextEdited("5");
        models.seGain.TextEdited("5");
        models.seIMax.TextEdited("5");
        journal.clear();
        // The modifier is held around Enter only, and released before the checks so the next case
        // starts without it.
        if (c.modifier) HoldKey(c.modifier, true);
        Press(VK_RETURN);
        ReleaseModifiers();
        // Enter moves forward to seGain, Shift+Enter back to seIMax, and with Ctrl or Alt the
        // focus stays on seOffset.
        EXPECT_EQ(::GetFocus(), c.focusAfter->Handle());
        EXPECT_EQ(journal, c.journal);
        // Checked in every case, also Ctrl and Alt: the clamp comes with Enter itself, not only
        // with leaving the field.
        EXPECT_EQ(models.seOffset.Text(), "10") << "clamped on the release of Enter";
    }
}

TEST_F(MainWindow, ArrowsAndArrowKeysStepThroughTheModelAndTheUpDownKeepsNothing)
{
    // Step 50 from 3000; no value edit control is attached, so no limit stops the steps.
    models.seIMax.SetIncrement(50);
    models.seIMax.SetValue(3000);
    Enter(window->seOffset);
    // The upper arrow of a field without the focus: the focus first (as a click: nothing
    // highlighted), then the step.
    RECT arrows;
    ::GetClientRect(window->seIMax.UpDown(), &arrows);
    // A click in the upper quarter of the arrows is the up arrow: 3000 + 50 = 3050.
    Click(window->seIMax.UpDown(), arrows.right / 2, arrows.bottom / 4);
    Pump(Window());
    EXPECT_EQ(::GetFocus(), window->seIMax.Handle());
    EXPECT_EQ(Text(window->seIMax.Handle()), L"3050");
    DWORD start = 0, end = 0;
    ::SendMessageW(window->seIMax.Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    // Start equal to end: nothing highlighted, as after a click.
    EXPECT_EQ(start, end);
    // The down arrow, then the keys: 3050, 3000, then 2950, 2900, back up to 2950, five changes in
    // all.
    Click(window->seIMax.UpDown(), arrows.right / 2, arrows.bottom * 3 / 4);
    Press(VK_DOWN);
    Press(VK_DOWN);
    Press(VK_UP);
    EXPECT_EQ(models.seIMax.Text(), "2950");
    EXPECT_EQ(journal, (Lines{"seOffset exit", "seIMax enter", "seIMax change", "seIMax change", "seIMax change",
                              "seIMax change", "seIMax change"}));
    // The up-down's own position stays 0: the value lives in the model only.
    EXPECT_EQ(::SendMessageW(window->seIMax.UpDown(), UDM_GETPOS32, 0, 0), 0);
}

TEST_F(MainWindow, FocusMovesReportExitBeforeEnterAndAnotherWindowTakingTheFocusIsNeither)
{
    Enter(window->seGain);
    // Typed "-5", outside 0..65535, which leaving the field turns into "0".
    models.seGain.TextEdited("-5");
    journal.clear();
    // By the keyboard the whole text is highlighted; a click leaves the caret where it is.
    Press(VK_TAB);
    // Start 1 and end 0 are set so an EM_GETSEL that wrote nothing fails both checks.
    DWORD start = 1, end = 0;
    ::SendMessageW(window->seDitherAmp.Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    // The whole one-character text of seDitherAmp highlighted.
    EXPECT_EQ(end, 1u);
    Click(window->seGain.Handle(), 3, 3);
    ::SendMessageW(window->seGain.Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, end);
    // Tab gives exit, the clamp's change and enter; the click back gives exit, enter and the
    // click, with the caret where it was put.
    EXPECT_EQ(journal, (Lines{"seGain exit", "seGain change", "seDitherAmp enter", "seDitherAmp exit", "seGain enter",
                              "seGain click"}));
    EXPECT_EQ(models.seGain.Text(), "0") << "left outside 0..65535";

    // A message box takes the keyboard and gives it back: the field was never left.
    journal.clear();
    // A thread timer, with no window, ticks inside the message box's own loop; once the dialog of
    // the standard class "#32770" exists it stops itself and posts IDOK to close the box.
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 20, [](HWND, UINT, UINT_PTR in_timer, DWORD) {
        if (HWND box = ::FindWindowW(L"#32770", nullptr)) {
            ::KillTimer(nullptr, in_timer);
            ::PostMessageW(box, WM_COMMAND, IDOK, 0);
        }
    });
    ::MessageBoxW(Window(), L"Test", L"SettingsTool", MB_OK);
    ::KillTimer(nullptr, timer);
    // Focus returns to seGain without any exit or enter line.
    Pump(Window());
    EXPECT_EQ(::GetFocus(), window->seGain.Handle());
    EXPECT_EQ(journal, Lines{});
}

TEST_F(MainWindow, RadioItemsAndTheCheckBoxToggleOnlyThroughTheirModels)
{
    // Three digits, one for each item, then the box: e.g. "010 off" is item 1 chosen and the box
    // clear.
    auto checked = [&] {
        std::string marks;
        for (int index = 0; index < 3; ++index)
            marks += ::SendMessageW(window->rgInputMode.Item(index), BM_GETCHECK, 0, 0) == BST_CHECKED ? '1' : '0';
        return marks + (window->cbLVDT.ShownChecked() ? " on" : " off");
    };
    struct TStep {
        const char* name;
        std::function<void()> action;
        std::string shown;
        Lines journal;
    };
    const TStep steps[] = {
        // The window starts in IMax, which the first click leaves.
        {"click item 1", [&] { Click(window->rgInputMode.Item(1), 5, 5); }, "010 off",
         {"seIMax exit", "rgInputMode click 1"}},
        {"click item 1 again", [&] { Click(window->rgInputMode.Item(1), 5, 5); }, "010 off", {}},
        {"Down key to item 2", [&] { Press(VK_DOWN); }, "001 off", {"rgInputMode click 2"}},
        {"program sets item 0", [&] { models.rgInputMode.SetItemIndex(0); }, "100 off", {"rgInputMode click 0"}},
        {"program sets none", [&] { models.rgInputMode.SetItemIndex(-1); }, "000 off", {}},
        {"click the box", [&] { Click(window->cbLVDT.Handle(), 5, 5); }, "000 on", {"cbLVDT click on"}},
        {"Space on the box", [&] { Press(VK_SPACE); }, "000 off", {"cbLVDT click off"}},
        {"disabled box not clicked", [&] {
             // The box is disabled through its control, item 2 further down straight through its
             // window; a click sent to either is ignored, but the program's change still shows.
             window->cbLVDT.SetEnabled(false);
             ::SendMessageW(window->cbLVDT.Handle(), BM_CLICK, 0, 0);
         }, "000 off", {}},
        {"disabled box follows the program", [&] { models.cbLVDT.SetChecked(true); }, "000 on", {"cbLVDT click on"}},
        {"disabled item not clicked", [&] {
             ::EnableWindow(window->rgInputMode.Item(2), FALSE);
             ::SendMessageW(window->rgInputMode.Item(2), BM_CLICK, 0, 0);
         }, "000 on", {}},
    };
    // The steps run in this order and share the window's state: each step's expected marks follow
    // from the steps before it.
    for (const TStep& step : steps) {
        SCOPED_TRACE(step.name);
        journal.clear();
        step.action();
        Pump(Window());
        EXPECT_EQ(checked(), step.shown);
        EXPECT_EQ(journal, step.journal);
    }
}

TEST_F(MainWindow, WordTableShowsItsRowsWithChangeMarksAndTheReferenceAsTooltip)
{
    TValueListModel& table = models.ValueListEditor;
    // Row indices are zero-based: CellText(15, 0) is "Word 16", so row 6 is "Word 7".
    for (int row = 1; row <= 16; ++row) table.AppendRow("Word " + std::to_string(row), "0x0000 (0)");
    table.SetRowMarked(6, true, "Referenzwert: 0x0005 (5)");
    HWND list = window->ValueListEditor.Handle();
    ASSERT_EQ(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 16);
    EXPECT_EQ(window->ValueListEditor.CellText(15, 0), "Word 16");
    EXPECT_EQ(window->ValueListEditor.CellText(6, 1), "0x0000 (0)");
    // The image index the list view holds for a row.
    auto image = [&](int in_row) {
        LVITEMW item{};
        item.mask = LVIF_IMAGE;
        item.iItem = in_row;
        ::SendMessageW(list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
        return item.iImage;
    };
    // Image 0 for a marked row, I_IMAGENONE for the others.
    EXPECT_EQ(image(6), 0) << "the diamond";
    EXPECT_EQ(image(5), I_IMAGENONE);
    // The tooltip the list view asks its parent for.
    auto tip = [&](int in_row) {
        // Filled with "Word" as a list view may hand over the item's text; row 5's empty tip shows
        // the parent cleared it.
        wchar_t text[80] = L"Word";
        NMLVGETINFOTIPW request{};
        // The notification the list view would send, sent to its parent directly.
        request.hdr = {list, 0, LVN_GETINFOTIPW};
        request.pszText = text;
        request.cchTextMax = 80;
        request.iItem = in_row;
        ::SendMessageW(::GetParent(list), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&request));
        return Utf8FromUtf16(text);
    };
    EXPECT_EQ(tip(6), "Referenzwert: 0x0005 (5)");
    EXPECT_EQ(tip(5), "");
    // Unmarking with no reference text given takes the row's image away.
    table.SetRowMarked(6, false);
    EXPECT_EQ(image(6), I_IMAGENONE);
    table.Clear();
    EXPECT_EQ(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 0);
}

// A control whose word differs from the change reference is shown bold, not only in a colour;
// and so it stays when the fonts are made anew for another screen.
TEST_F(MainWindow, AChangedWordsControlIsShownBold)
{
    // The control's font weight, read from the font it was given by WM_GETFONT.
    const auto bold = [](TWin32Control& in_control) {
        LOGFONTW font{};
        ::GetObjectW(reinterpret_cast<HFONT>(::SendMessageW(in_control.Handle(), WM_GETFONT, 0, 0)), sizeof font, &font);
        return font.lfWeight >= FW_BOLD;
    };
    window->ShowChanged("seIMax", true);
    window->ShowChanged("rgInputMode", true);
    EXPECT_TRUE(bold(window->seIMax));
    EXPECT_TRUE(bold(window->rgInputMode));
    EXPECT_FALSE(bold(window->seOffset));
    LOGFONTW item{};
    ::GetObjectW(reinterpret_cast<HFONT>(::SendMessageW(window->rgInputMode.Item(1), WM_GETFONT, 0, 0)), sizeof item,
                 &item);
    // Marking the group changes its items' fonts too.
    EXPECT_GE(item.lfWeight, FW_BOLD) << "the group's items too";
    RECT suggested{};
    ::GetWindowRect(Window(), &suggested);
    ::SendMessageW(Window(), WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
    EXPECT_TRUE(bold(window->seIMax)) << "at 150 %";
    window->ShowChanged("seIMax", false);
    EXPECT_FALSE(bold(window->seIMax));
    // Clearing one control's mark leaves the other's.
    EXPECT_TRUE(bold(window->rgInputMode));
}

// A high-contrast scheme chosen while the window is open reaches the common controls, which
// take the system's colours only when told.
TEST_F(MainWindow, ANewColourSchemeReachesTheWordTable)
{
    for (int row = 1; row <= 16; ++row) models.ValueListEditor.AppendRow("Word " + std::to_string(row), "0x0000 (0)");
    const int elements[] = {COLOR_WINDOW, COLOR_WINDOWTEXT};
    // The scheme's two colours are kept so they can be put back.
    const COLORREF system[] = {::GetSysColor(COLOR_WINDOW), ::GetSysColor(COLOR_WINDOWTEXT)};
    // Black background, yellow text.
    const COLORREF contrast[] = {RGB(0, 0, 0), RGB(255, 255, 0)};
    ::SetSysColors(2, elements, contrast);
    // What the system sends every top-level window then.
    ::SendMessageW(Window(), WM_SYSCOLORCHANGE, 0, 0);
    Pump(Window());
    // Read while the contrast scheme is set, then the system colours are restored at once so later
    // tests run with the colours they began with.
    const COLORREF background =
        static_cast<COLORREF>(::SendMessageW(window->ValueListEditor.Handle(), LVM_GETBKCOLOR, 0, 0));
    ::SetSysColors(2, elements, system);
    Pump(Window());
    EXPECT_EQ(background, RGB(0, 0, 0));
}

// The word table takes no Tab stop; once clicked, the arrows, Home and End move in it.
TEST_F(MainWindow, TheWordTableMovesWithTheArrowsHomeAndEnd)
{
    // Sixteen rows, indices 0 to 15.
    for (int row = 1; row <= 16; ++row) models.ValueListEditor.AppendRow("Word " + std::to_string(row), "0x0000 (0)");
    HWND list = window->ValueListEditor.Handle();
    ::SetFocus(list);
    std::vector<int> rows;
    // Each key goes to the list as a down and an up; the focused row after each: End to 15, Up to
    // 14, Home to 0, Down to 1.
    for (const WPARAM key : {VK_END, VK_UP, VK_HOME, VK_DOWN}) {
        ::SendMessageW(list, WM_KEYDOWN, key, 1);
        ::SendMessageW(list, WM_KEYUP, key, 1);
        rows.push_back(static_cast<int>(::SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED)));
    }
    EXPECT_EQ(rows, (std::vector<int>{15, 14, 0, 1}));
}

TEST_F(MainWindow, AWordTableHiddenFromTheStartComesWhenShownAsIfItHadBeenThereAllAlong)
{
    window.reset();
    Pump(nullptr);
    TValueListModel& table = models.ValueListEditor;
    // The rows exist before the window is made.
    for (int row = 1; row <= 16; ++row) table.AppendRow("Word " + std::to_string(row), "0x0000 (0)");
    window = std::make_unique<TWin32MainWindow>(models);
    ShowMainWindowTexts(*window, TLanguage::German);
    // Hidden before the window is first shown.
    window->ShowVisible("ValueListEditor", false);
    // Marked while no list view exists; showing must bring the mark along.
    table.SetRowMarked(6, true, "Referenzwert: 0x0005 (5)");
    ::ShowWindow(Window(), SW_SHOWNORMAL);
    ::UpdateWindow(Window());
    Pump(Window());
    // Hidden from the start, the table has no window at all.
    EXPECT_EQ(window->ValueListEditor.Handle(), nullptr) << "no list view while nobody sees it";
    EXPECT_FALSE(window->ValueListEditor.Visible());

    // Showing it creates the list view.
    window->ShowVisible("ValueListEditor", true);
    const HWND list = window->ValueListEditor.Handle();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(::IsWindowVisible(list));
    EXPECT_EQ(Describe(Place(list)), Describe(Expected(DesignOf("ValueListEditor").Rect, window->Scale())));
    // Among its siblings where it was created, after the label above it and before the status bar.
    EXPECT_EQ(::GetWindow(list, GW_HWNDPREV), window->lbSupportedType.Handle());
    EXPECT_EQ(::GetWindow(list, GW_HWNDNEXT), window->sbStatusBar.Handle());
    // The same font as the window's buttons.
    EXPECT_EQ(::SendMessageW(list, WM_GETFONT, 0, 0), ::SendMessageW(window->Button(TCommand::ReadHeader).Handle(), WM_GETFONT, 0, 0));
    ASSERT_EQ(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 16);
    EXPECT_EQ(window->ValueListEditor.CellText(15, 0), "Word 16");
    LVITEMW item{};
    item.mask = LVIF_IMAGE;
    item.iItem = 6;
    ::SendMessageW(list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    EXPECT_EQ(item.iImage, 0) << "the diamond of the row marked while the table was hidden";
    wchar_t title[64] = {};
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.pszText = title;
    column.cchTextMax = 64;
    ::SendMessageW(list, LVM_GETCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
    EXPECT_EQ(Utf8FromUtf16(title), Text(TText::TableKeyTitle, TLanguage::German));
    EXPECT_EQ(column.cx, ScaledPixels(DesignKeyColumnWidth, window->Scale()));
}

TEST_F(MainWindow, ShowsTheTextsAndChecksTheLayerSendsInControlsAndMenus)
{
    // A menu item's text by position, at most 79 characters.
    auto menuText = [&](HMENU in_menu, UINT in_item, UINT in_flag) {
        wchar_t text[80] = {};
        ::GetMenuStringW(in_menu, in_item, text, 80, in_flag);
        return Utf8FromUtf16(text);
    };
    // Each top-level item, then its popup's items indented by two spaces; empty texts, such as
    // separators, are left out.
    auto menuTexts = [&] {
        Lines texts;
        for (int top = 0; top < ::GetMenuItemCount(window->menuMain); ++top) {
            texts.push_back(menuText(window->menuMain, static_cast<UINT>(top), MF_BYPOSITION));
            HMENU popup = ::GetSubMenu(window->menuMain, top);
            for (int item = 0; item < ::GetMenuItemCount(popup); ++item) {
                const std::string text = menuText(popup, static_cast<UINT>(item), MF_BYPOSITION);
                if (!text.empty()) texts.push_back("  " + text);
            }
        }
        return texts;
    };
    const Lines german = {"&Daten", "  &Laden ...", "  &Speichern als ...", "E&xtras", "  Mit &Gerät vergleichen",
                          "  Mit Da&tei vergleichen ...", "  &Frühere Stände ...", "  Seri&enbetrieb ...",
                          "  Datenblatt als &PDF ...",
                          "  &Sprache / Language"};
    // The menus read in German from SetUp's texts.
    EXPECT_EQ(menuTexts(), german);
    const std::pair<HWND, std::string> controls[] = {
        {window->Button(TCommand::ComPortSettings).Handle(), "Com&Port Settings..."},
        {window->Button(TCommand::ReadHeader).Handle(), "&Auslesen"},
        {window->Button(TCommand::WriteToEEPROM).Handle(), "im &EEPROM Speichern"},
        {window->rgInputMode.Handle(), "Eingang"},
        {window->rgInputMode.Item(2), " 4.. 20 mA"},
        {window->cbLVDT.Handle(), "  LVDT"},
        {window->lbDitherFreq.Handle(), "Dither Frequency [Hz]"},
        {window->lbP.Handle(), "P-Anteil"},
        {window->lbLinkHomepage.Handle(), SETTINGSTOOL_HOMEPAGE},
    };
    for (const auto& [control, text] : controls) EXPECT_EQ(Utf8Text(control), text);

    // Switched to English and back, the German texts must all return unchanged.
    ShowMainWindowTexts(*window, TLanguage::English);
    EXPECT_EQ(Utf8Text(window->Button(TCommand::ReadHeader).Handle()), "&Read");
    EXPECT_EQ(Utf8Text(window->lbP.Handle()), "P term");
    EXPECT_EQ(menuText(window->menuMain, 0, MF_BYPOSITION), "&Data");
    // The languages' submenu comes last in "Extras".
    const HMENU extras = ::GetSubMenu(window->menuMain, 1);
    // The last item of "Extras" is the languages' submenu.
    HMENU language = ::GetSubMenu(extras, ::GetMenuItemCount(extras) - 1);
    ASSERT_NE(language, nullptr);
    // English is its second item and checked now; German, the first, is checked after the switch
    // back.
    EXPECT_EQ(::GetMenuState(language, 1, MF_BYPOSITION) & MF_CHECKED, static_cast<UINT>(MF_CHECKED));
    ShowMainWindowTexts(*window, TLanguage::German);
    EXPECT_EQ(menuTexts(), german);
    for (const auto& [control, text] : controls) EXPECT_EQ(Utf8Text(control), text);
    EXPECT_EQ(::GetMenuState(language, 0, MF_BYPOSITION) & MF_CHECKED, static_cast<UINT>(MF_CHECKED));
}

TEST_F(MainWindow, KnowsEveryControlAndMenuTheLayerNamesAndShowsItsStates)
{
    // Every name gets a text of its own, and each text turns up in a control or a menu.
    std::vector<std::string> shown;
    for (const std::string& name : MainWindowControlNames()) {
        // The radio group and the table take the text at index 0, every other name at -1; the text
        // is the name in angle brackets.
        window->ShowControlText(name, name == "rgInputMode" || name == "ValueListEditor" ? 0 : -1, "<" + name + ">");
    }
    for (const TControlDesign& design : MainWindowDesign())
        shown.push_back(Utf8Text(window->ControlNamed(design.Name)->Handle()));
    shown.push_back(Utf8Text(window->rgInputMode.Item(0)));
    LVCOLUMNW column{};
    wchar_t title[64] = {};
    column.mask = LVCF_TEXT;
    column.pszText = title;
    column.cchTextMax = 64;
    ::SendMessageW(window->ValueListEditor.Handle(), LVM_GETCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
    shown.push_back(Utf8FromUtf16(title));
    // A std::function so the lambda can call itself for each popup.
    std::function<void(HMENU)> collect = [&](HMENU in_menu) {
        for (int item = 0; item < ::GetMenuItemCount(in_menu); ++item) {
            wchar_t text[80] = {};
            ::GetMenuStringW(in_menu, static_cast<UINT>(item), text, 80, MF_BYPOSITION);
            shown.push_back(Utf8FromUtf16(text));
            if (HMENU popup = ::GetSubMenu(in_menu, item)) collect(popup);
        }
    };
    collect(window->menuMain);
    for (const std::string& name : MainWindowControlNames())
        EXPECT_NE(std::find(shown.begin(), shown.end(), "<" + name + ">"), shown.end()) << name;

    window->ShowEnabled("cbLVDT", false);
    window->ShowVisible("ValueListEditor", false);
    window->ShowEnabled("menuCompareDevice", false);
    // Each command that is not a menu item is disabled and enabled again; cbLVDT, disabled before,
    // must still be disabled after the loop.
    for (const TCommandDesign& command : MainWindowCommands()) {
        if (command.Place == TCommandPlace::MenuItem) continue; // the menu's state: below
        window->ShowEnabled(command.Name, false);
        EXPECT_FALSE(::IsWindowEnabled(window->ControlNamed(command.Name)->Handle())) << command.Name;
        window->ShowEnabled(command.Name, true);
        EXPECT_TRUE(::IsWindowEnabled(window->ControlNamed(command.Name)->Handle())) << command.Name;
    }
    EXPECT_FALSE(::IsWindowEnabled(window->cbLVDT.Handle()));
    EXPECT_FALSE(::IsWindowVisible(window->ValueListEditor.Handle()));
    HMENU extras = ::GetSubMenu(window->menuMain, 1);
    // menuCompareDevice is the first item of "Extras", grayed.
    EXPECT_EQ(::GetMenuState(extras, 0, MF_BYPOSITION) & MF_GRAYED, static_cast<UINT>(MF_GRAYED));
    window->ShowBusy(true);
    ::SendMessageW(Window(), WM_SETCURSOR, reinterpret_cast<WPARAM>(Window()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(::GetCursor(), ::LoadCursorW(nullptr, IDC_WAIT));
    window->ShowBusy(false);
    // The arrow is back without another WM_SETCURSOR: ShowBusy(false) puts it back itself.
    EXPECT_EQ(::GetCursor(), ::LoadCursorW(nullptr, IDC_ARROW));
}

TEST_F(MainWindow, ButtonsLinkAndMenuItemsReportTheirNamesByMouseAndKeyboard)
{
    Lines ran;
    // Each command reported is logged by its design name.
    window->OnClick = [&](TCommand in_command) { ran.push_back(CommandDesign(in_command).Name); };
    Enter(window->seIMax);
    // Alt+A, the access key of "&Auslesen", from a field.
    HoldKey(VK_MENU, true);
    // Bit 29 of lParam marks Alt as down: 'a' is the access key of "&Auslesen", btnReadHeader.
    Key(Window(), WM_SYSCHAR, L'a', 1 << 29);
    ReleaseModifiers();
    Click(window->Button(TCommand::WriteHeader).Handle(), 5, 5);
    window->Button(TCommand::ScanComPorts).SetEnabled(false);
    ::SendMessageW(window->Button(TCommand::ScanComPorts).Handle(), BM_CLICK, 0, 0);
    Click(window->lbLinkHomepage.Handle(), 5, 5);
    // Alt+X opens "E&xtras"; "g" (typed while its loop runs) is "Mit &Gerät vergleichen".
    static int ticks;
    ticks = 0;
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 20, [](HWND, UINT, UINT_PTR, DWORD) {
        // The first tick types 'g' into whatever has the focus inside the menu's loop; after ten
        // ticks EndMenu closes a menu still open.
        if (++ticks == 1) ::PostMessageW(::GetFocus(), WM_CHAR, L'g', 1);
        if (ticks > 10) ::EndMenu();
    });
    ::SendMessageW(Window(), WM_SYSCOMMAND, SC_KEYMENU, L'x');
    ::KillTimer(nullptr, timer);
    Pump(Window());
    // In the order they ran; the disabled button is missing.
    EXPECT_EQ(ran, (Lines{"btnReadHeader", "btnWriteHeader", "lbLinkHomepage", "menuCompareDevice"}));

    // The hand over the link.
    ::SendMessageW(window->lbLinkHomepage.Handle(), WM_SETCURSOR, reinterpret_cast<WPARAM>(window->lbLinkHomepage.Handle()),
                   MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(::GetCursor(), ::LoadCursorW(nullptr, IDC_HAND));
}

TEST_F(MainWindow, StatusBarShowsItsModelsTextAndTheLogoIsPainted)
{
    models.sbStatusBar.SetText("Bereit.");
    wchar_t text[64] = {};
    ::SendMessageW(window->sbStatusBar.Handle(), SB_GETTEXTW, 0, reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, L"Bereit.");

    // The owner-drawn logo into a bitmap of its size: not the background alone.
    const RECT box = Place(window->imgLogo.Handle());
    // The logo's present size in pixels.
    const int width = box.right - box.left, height = box.bottom - box.top;
    const HDC screen = ::GetDC(nullptr);
    const HDC context = ::CreateCompatibleDC(screen);
    const HBITMAP canvas = ::CreateCompatibleBitmap(screen, width, height);
    const HGDIOBJ old = ::SelectObject(context, canvas);
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_STATIC;
    item.hwndItem = window->imgLogo.Handle();
    item.hDC = context;
    item.rcItem = {0, 0, width, height};
    ::SendMessageW(Window(), WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&item));
    int inked = 0;
    // Every third pixel in each direction, e.g. a logo of 90 by 60 gives 600 samples; more than
    // 100 of them must differ from the window colour.
    for (int x = 0; x < width; x += 3)
        for (int y = 0; y < height; y += 3)
            if (::GetPixel(context, x, y) != ::GetSysColor(COLOR_WINDOW)) ++inked;
    ::SelectObject(context, old);
    ::DeleteObject(canvas);
    ::DeleteDC(context);
    ::ReleaseDC(nullptr, screen);
    EXPECT_GT(inked, 100);
}

// The name a screen reader gets for in_window through Active Accessibility: the name of the
// object the window answers WM_GETOBJECT with, where it answers; else what the system's
// standard object reads: for an edit the label created right before it, for other controls
// their text without the access key's "&". (In the tests' Wine prefix neither the standard
// objects nor an answer can be had through oleacc, E_NOINTERFACE: the answer is checked to
// come, its name read off its control.)
std::string AccessibleName(HWND in_window)
{
    // A window of the layer holds a pointer to its TWin32Control in its user data; for other
    // windows this is null.
    const auto* control = reinterpret_cast<const TWin32Control*>(::GetWindowLongPtrW(in_window, GWLP_USERDATA));
    if (const std::wstring* name = control ? control->AccessibleNameOf(in_window) : nullptr) {
        // A name from the control counts only if the window answers WM_GETOBJECT.
        if (::SendMessageW(in_window, WM_GETOBJECT, 0, static_cast<LPARAM>(OBJID_CLIENT)) == 0) return "(no answer)";
        return Utf8FromUtf16(*name);
    }
    wchar_t className[32] = {};
    ::GetClassNameW(in_window, className, 32);
    // An edit is named by the window created right before it, its label.
    const HWND named = ::lstrcmpiW(className, L"Edit") == 0 ? ::GetWindow(in_window, GW_HWNDPREV) : in_window;
    std::string text = Utf8Text(named);
    // Only the first "&" is removed, e.g. "&Auslesen" gives "Auslesen".
    if (const std::size_t mark = text.find('&'); mark != std::string::npos) text.erase(mark, 1);
    return text;
}

std::vector<DWORD> g_nameChanges; // the windows' name change events, by the window's handle's low bits
// The window whose name changes NameChanged counts.
HWND g_watched = nullptr;

void CALLBACK NameChanged(HWINEVENTHOOK, DWORD in_event, HWND in_window, LONG in_object, LONG, DWORD, DWORD)
{
    // Only name changes of the watched window's client object count.
    if (in_event == EVENT_OBJECT_NAMECHANGE && in_window == g_watched && in_object == OBJID_CLIENT)
        g_nameChanges.push_back(in_event);
}

TEST_F(MainWindow, EveryFocusableControlIsNamedForAScreenReaderInBothLanguages)
{
    using namespace front_end_cases;
    for (const TLanguage language : {TLanguage::German, TLanguage::English}) {
        ShowMainWindowTexts(*window, language);
        models.sbStatusBar.SetText(Text(TText::StatusReady, language));
        for (const TNameCase& nameCase : NameCases) {
            // ControlNamed may give nullptr for a name it does not know.
            HWND shown = window->ControlNamed(nameCase.control) ? window->ControlNamed(nameCase.control)->Handle() : nullptr;
            if (nameCase.control == std::string("sbStatusBar")) shown = window->sbStatusBar.Handle();
            // An item number picks a radio item, or for a spin edit its arrows.
            if (nameCase.item >= 0) {
                if (nameCase.control == std::string("rgInputMode"))
                    shown = window->rgInputMode.Item(nameCase.item);
                else if (auto* field = dynamic_cast<TWin32SpinEdit*>(window->ControlNamed(nameCase.control)))
                    shown = field->UpDown();
            }
            // The test stops at a case with no window rather than ask a null handle.
            ASSERT_NE(shown, nullptr) << nameCase.control;
            EXPECT_EQ(AccessibleName(shown), language == TLanguage::German ? nameCase.german : nameCase.english)
                << nameCase.control << " " << nameCase.item;
        }
    }
}

// A field is described by its range label, as a screen reader reads it through Active
// Accessibility: the label's text when it asks, also after the limits changed it.
TEST_F(MainWindow, EachFieldIsDescribedByItsRangeLabel)
{
    ShowMainWindowTexts(*window, TLanguage::German);
    // The object the field answers WM_GETOBJECT with, asked directly. (oleacc in the tests'
    // Wine prefix cannot hand it over between the window and a reader: E_NOINTERFACE.)
    const auto description = [](TWin32Control& in_field) {
        // Without an answer to WM_GETOBJECT no reader can get at the object.
        if (::SendMessageW(in_field.Handle(), WM_GETOBJECT, 0, static_cast<LPARAM>(OBJID_CLIENT)) == 0)
            return std::string("(no answer)");
        // The object is released right after use and the description string freed after it is
        // copied.
        IAccessible* object = in_field.AccessibleObject(in_field.Handle());
        if (!object) return std::string("(no object)");
        // CHILDID_SELF asks about the field itself, not a child element.
        VARIANT self{};
        self.vt = VT_I4;
        self.lVal = CHILDID_SELF;
        BSTR text = nullptr;
        const HRESULT described = object->get_accDescription(self, &text);
        object->Release();
        if (FAILED(described) || !text) return "(no description: " + std::to_string(described) + ")";
        const std::string read = Utf8FromUtf16(text);
        ::SysFreeString(text);
        return read;
    };
    for (const front_end_cases::TNameCase& nameCase : front_end_cases::NameCases) {
        if (!nameCase.description || nameCase.item >= 0) continue;
        SCOPED_TRACE(nameCase.control);
        // The label's name from the field's: the first two characters dropped, e.g. "seIMax" gives
        // "lbIMax_MinMax".
        const std::string range = std::string("lb") + (nameCase.control + 2) + "_MinMax";
        ::SetWindowTextW(window->ControlNamed(range)->Handle(), Utf16FromUtf8(nameCase.description).c_str());
        EXPECT_EQ(description(*window->ControlNamed(nameCase.control)), nameCase.description);
    }
    // Through the model, as the limits would change it.
    models.lbIMax_MinMax.SetText("( 0 .. 2500 )");
    EXPECT_EQ(description(window->seIMax), "( 0 .. 2500 )");
}

TEST_F(MainWindow, ANewStatusTextIsAnnouncedAsTheStatusLinesNameChange)
{
    g_watched = window->sbStatusBar.Handle();
    g_nameChanges.clear();
    // For this process's threads, out of context: the events come through this thread's message
    // queue, which is why Pump runs before the hook is removed.
    const HWINEVENTHOOK hook = ::SetWinEventHook(EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_NAMECHANGE, nullptr, NameChanged,
                                                 ::GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
    ASSERT_NE(hook, nullptr);
    models.sbStatusBar.SetText("Daten ausgelesen.");
    Pump(Window());
    ::UnhookWinEvent(hook);
    // One new text, one name change.
    EXPECT_EQ(g_nameChanges.size(), 1u);
}

} // namespace
