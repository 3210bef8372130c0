// Every command of the window clicked as a user finds it, by its text, in both languages:
// the command cases both front ends run (FrontEndCases.h).

#include "FrontEndCases.h"
#include "WindowFixture.h"

#include "presenter/Commands.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace front_end_cases;

// How many dialogs of in_kind the window showed.
int ShownCount(const TScriptedDialogs& in_dialogs, TDialog in_kind)
{
    // Counts the file prompts of one kind, open or save.
    const auto prompts = [&](TFilePromptKind in_prompt) {
        return static_cast<int>(std::count_if(in_dialogs.filePrompts.begin(), in_dialogs.filePrompts.end(),
                                              [&](const auto& in_shown) { return in_shown.kind == in_prompt; }));
    };
    // None matches no dialog and falls through to return 0.
    switch (in_kind) {
    case TDialog::None: break;
    case TDialog::PortSettings: return in_dialogs.setupDialogCount;
    // Message boxes and error boxes both count as a message, so a command showing either one adds
    // one.
    case TDialog::Message: return static_cast<int>(in_dialogs.messages.size() + in_dialogs.errorBoxes.size());
    case TDialog::OpenPrompt: return prompts(TFilePromptKind::Open);
    case TDialog::SavePrompt: return prompts(TFilePromptKind::Save);
    case TDialog::EarlierStates: return in_dialogs.earlierStatesCount;
    case TDialog::Station: return in_dialogs.stationCount;
    case TDialog::SheetNotes: return static_cast<int>(in_dialogs.sheetDialogs.size());
    case TDialog::WebAddress: return static_cast<int>(in_dialogs.openedUrls.size());
    }
    return 0;
}

// Every kind except None; each is checked for every command, so a command that shows an extra
// dialog of any kind fails.
const TDialog DialogKinds[] = {TDialog::PortSettings, TDialog::Message,    TDialog::OpenPrompt, TDialog::SavePrompt,
                               TDialog::EarlierStates, TDialog::Station,    TDialog::SheetNotes, TDialog::WebAddress};

class CommandCasesTest : public WindowFixture {
protected:
    // Clicks the button, the link or the menu item that shows in_text; false for none.
    bool ClickShowing(const QString& in_text)
    {
        // Searches buttons first, then actions; the first match is clicked and the search ends
        // there, so a text shown twice is clicked only once.
        for (QPushButton* button : window->findChildren<QPushButton*>())
            if (button->text() == in_text) {
                button->click();
                return true;
            }
        for (QAction* action : window->findChildren<QAction*>())
            if (action->text() == in_text && !action->menu()) {
                action->trigger();
                return true;
            }
        if (window->lbLinkHomepage->text() == in_text) {
            // The homepage link is a label, which is clicked with the mouse.
            QTest::mouseClick(window->lbLinkHomepage, Qt::LeftButton);
            return true;
        }
        return false;
    }
};

TEST(CommandCases, NameEveryCommandOfTheWindowInBothLanguages)
{
    for (const TLanguage language : {TLanguage::German, TLanguage::English}) {
        for (const TCommandDesign& command : MainWindowCommands()) {
            // A command with no text is the homepage link, which shows the address itself.
            const std::string text = command.Text ? Text(*command.Text, language) : SETTINGSTOOL_HOMEPAGE;
            // Exactly one case per command and language, so no command lacks a case and no case is
            // counted twice.
            EXPECT_EQ(std::count_if(std::begin(CommandCases), std::end(CommandCases),
                                    [&](const TCommandCase& in_case) {
                                        return text == (language == TLanguage::German ? in_case.german : in_case.english);
                                    }),
                      1)
                << command.Name;
        }
    }
}

TEST_F(CommandCasesTest, EveryCommandShowsItsDialogAndStatusInBothLanguages)
{
    for (const TLanguage language : {TLanguage::German, TLanguage::English}) {
        for (const TCommandCase& command : CommandCases) {
            const char* text = language == TLanguage::German ? command.german : command.english;
            SCOPED_TRACE(text);
            // Each case gets a fresh window and fresh dialog records, and the INI written before
            // Open sets the language it starts in.
            window.reset();
            dialogs = TScriptedDialogs();
            WriteTextFile(folder.Path() / "SettingsTool.ini",
                          language == TLanguage::English ? "[window]\nlanguage=en\n" : "[window]\nlanguage=de\n");
            Open();
            // A port path that does not exist makes device commands fail, and an empty port list
            // makes a scan find nothing, so each outcome is the same on every machine.
            window->Layer().Device().Port().SetPort((folder.Path() / "no-such-port").string());
            SetComPortLister([] { return std::vector<std::string>{}; });
            EXPECT_TRUE(ClickShowing(QString::fromUtf8(text))) << "nothing shows it";
            // Reset before the checks so the lister does not outlast the click.
            SetComPortLister(nullptr);
            for (const TDialog kind : DialogKinds)
                EXPECT_EQ(ShownCount(dialogs, kind), kind == command.dialog ? 1 : 0) << static_cast<int>(kind);
            EXPECT_EQ(window->sbStatusBar->SimpleText().toStdString(),
                      language == TLanguage::German ? command.germanStatus : command.englishStatus);
        }
    }
}

// The load cases both front ends run (FrontEndCases.h), through the menu item.
TEST_F(CommandCasesTest, LoadRefusesFilesThatAreNoHeaderAndMarksFieldsOutsideTheLimits)
{
    const std::string file = (folder.Path() / "unit.hdr").string();
    for (const TLoadCase& load : LoadCases) {
        SCOPED_TRACE(load.name);
        // The file is rewritten and the window reopened for each case, so nothing from one case
        // carries over to the next.
        WriteTextFile(file, FileBytes(load));
        window.reset();
        dialogs = TScriptedDialogs();
        Open();
        // The scripted answer to the open prompt is this file.
        dialogs.fileNameAnswers = {file};
        window->Action(TCommand::Load)->trigger();
        ASSERT_EQ(dialogs.errorBoxes.size(), load.box ? 1u : 0u);
        if (load.box) {
            std::string box = load.box;
            // The expected box text holds "%1" for the file path; it is assumed to be there.
            box.replace(box.find("%1"), 2, file);
            EXPECT_EQ(dialogs.errorBoxes[0].text, box);
        }
        std::string status = load.status;
        if (status.find("%1") != std::string::npos) status.replace(status.find("%1"), 2, file);
        EXPECT_EQ(window->sbStatusBar->SimpleText().toStdString(), status);
        // A field outside its limits gets " !" after its range label.
        EXPECT_EQ(window->lbIMax_MinMax->text().toStdString(), load.iMaxMarked ? "( 0 .. 3000 ) !" : "( 0 .. 3000 )");
        EXPECT_EQ(window->lbGain_MinMax->text().toStdString(), "( 100 .. 5000 )");
        // A refused file leaves the field at 0; otherwise the field shows the file's second word.
        EXPECT_EQ(window->seIMax->text().toStdString(), load.box ? "0" : std::to_string(load.words[1]));
    }
}

TEST_F(CommandCasesTest, SaveAndLoadNameTheFileInTheStatusLineAndTheTitle)
{
    Open();
    // The title is the layer's caption followed by a part that each step changes.
    const std::string caption = window->Layer().Caption();
    EXPECT_EQ(window->windowTitle().toStdString(), caption + StartTitleEnd);
    const std::string file = (folder.Path() / OriginFile).string();
    for (const TOriginCase& step : OriginCases) {
        SCOPED_TRACE(step.command);
        dialogs.fileNameAnswers = {file};
        ASSERT_TRUE(ClickShowing(QString::fromUtf8(step.command)));
        // What follows the file (fields outside the limits) is the load cases' matter.
        EXPECT_EQ(window->sbStatusBar->SimpleText().toStdString().rfind(step.statusPrefix + file, 0), 0u);
        EXPECT_EQ(window->windowTitle().toStdString(), caption + step.titleEnd);
    }
}

TEST_F(CommandCasesTest, ALoadSaysWhichWordsTheViewReWroteAndAWordWithoutItemShowsNone)
{
    for (const TLoadViewCase& load : LoadViewCases) {
        SCOPED_TRACE(load.name);
        window.reset();
        dialogs = TScriptedDialogs();
        Open();
        // Another input mode is chosen first, so the item the load leaves checked shows what the
        // file set.
        window->rgInputMode->Button(1)->click();
        const std::string file = (folder.Path() / "view.hdr").string();
        WriteTextFile(file, LoadViewFile(load));
        dialogs.fileNameAnswers = {file};
        // The window starts in German, so the load item is found by its German text.
        ASSERT_TRUE(ClickShowing(QStringLiteral("&Laden ...")));
        for (int item = 0; item < 3; ++item)
            EXPECT_EQ(window->rgInputMode->Button(item)->isChecked(), item == load.itemIndex) << item;
        // A load that does not rewrite any word must show no message at all.
        EXPECT_EQ(dialogs.messages, load.message ? std::vector<std::string>{load.message} : std::vector<std::string>{});
    }
}

} // namespace
