// The window's language: English from the Extras menu at once, German back byte for byte,
// remembered for the next start.

#include "WindowFixture.h"

#include "extras/CommissioningSheet.h"
#include "presenter/HeaderComparison.h"
#include "presenter/Texts.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>

#include <map>

namespace {

class LanguageTest : public WindowFixture {
protected:
    // Every text the window's controls and menus show, by the control's name.
    std::map<std::string, std::string> ShownTexts() const
    {
        std::map<std::string, std::string> texts;
        const auto add = [&](const QObject* in_object, const QString& in_text) {
            // The running count keeps the keys unique, so unnamed controls do not overwrite each
            // other. Two maps compare equal only when both calls visit the same objects in the
            // same order with the same texts.
            texts[in_object->objectName().toStdString() + "/" + std::to_string(texts.size())] = in_text.toStdString();
        };
        for (const QAbstractButton* button : window->findChildren<QAbstractButton*>()) add(button, button->text());
        for (const QLabel* label : window->findChildren<QLabel*>()) add(label, label->text());
        for (const QGroupBox* group : window->findChildren<QGroupBox*>()) add(group, group->title());
        for (const QAction* action : window->findChildren<QAction*>()) add(action, action->text());
        for (const QMenu* menu : window->findChildren<QMenu*>()) add(menu, menu->title());
        // The value list's two column headers are part of the snapshot too.
        for (int column = 0; column < 2; ++column)
            add(window->ValueListEditor, window->ValueListEditor->horizontalHeaderItem(column)->text());
        return texts;
    }

    void Choose(QAction* in_language)
    {
        in_language->trigger();
        // Lets any events posted by the switch be delivered before the texts are read.
        QApplication::processEvents();
    }
};

TEST_F(LanguageTest, EnglishAtOnceAndGermanBackExactly)
{
    Open();
    // A snapshot of every German text, compared after switching back.
    const std::map<std::string, std::string> german = ShownTexts();
    EXPECT_TRUE(window->Action(TCommand::LanguageGerman)->isChecked());
    int changes = 0;
    // Counts how often the layer reports a language change: once per switch is expected.
    window->Layer().OnLanguageChanged = [&] { ++changes; };

    Choose(window->Action(TCommand::LanguageEnglish));
    const std::vector<std::pair<QString, std::string>> english = {
        {window->Button(TCommand::ReadHeader)->text(), "&Read"},
        {window->Button(TCommand::WriteHeader)->text(), "&Write"},
        {window->Button(TCommand::WriteToEEPROM)->text(), "Store in &EEPROM"},
        {window->Button(TCommand::ScanComPorts)->text(), "S&can"},
        {window->rgInputMode->title(), "Input"},
        {window->lbP->text(), "P term"},
        {window->Menu("menuHeader")->title(), "&Data"},
        {window->Action(TCommand::Load)->text(), "&Load ..."},
        {window->Action(TCommand::CompareDevice)->text(), "Compare with &device"},
        {window->ValueListEditor->horizontalHeaderItem(1)->text(), "Value: hex (dec)"},
        {window->Menu("menuLanguage")->title(), "&Sprache / Language"},
    };
    for (const auto& [shown, expected] : english) EXPECT_EQ(shown.toStdString(), expected);
    EXPECT_TRUE(window->Action(TCommand::LanguageEnglish)->isChecked());
    EXPECT_FALSE(window->Action(TCommand::LanguageGerman)->isChecked());
    // What the program set keeps its value (the ranges, the fields); the status line speaks
    // the new language.
    EXPECT_EQ(window->lbIMax_MinMax->text().toStdString(), "( 0 .. 3000 )");
    EXPECT_EQ(window->sbStatusBar->SimpleText().toStdString(), "Ready.");
    EXPECT_EQ(Text(window->seGain), "100");
    EXPECT_EQ(changes, 1);

    // The extras speak it too: the comparison, the sheet's dialog and the sheet itself.
    const TLanguage language = window->Layer().Texts().Language();
    EXPECT_EQ(ComparisonSummary(2, language), "2 words differ.");
    EXPECT_EQ(ValuesOriginText(std::nullopt, language), "edited in the window, not yet written");
    EXPECT_EQ(LineSettingsText(window->Layer().Device().Port(), language),
              "38400 baud, 8 data bits, parity None, 1 stop bit(s), flow control Hardware");
    // With empty notes the name holds only the word for sheet and the date.
    EXPECT_EQ(SheetFileName(TSheetNotes{}, {2026, 12, 13, 0, 0}, language), "Sheet_2026-12-13.pdf");

    Choose(window->Action(TCommand::LanguageGerman));
    // After switching back, every text matches the German snapshot exactly.
    EXPECT_EQ(ShownTexts(), german);
    EXPECT_EQ(ComparisonSummary(2, window->Layer().Texts().Language()), "2 Wörter unterscheiden sich.");
    EXPECT_EQ(changes, 2);
    EXPECT_TRUE(dialogs.errorBoxes.empty());
}

TEST_F(LanguageTest, TheChoiceIsRememberedForTheNextStart)
{
    Open();
    Choose(window->Action(TCommand::LanguageEnglish));
    // The choice is written at once into SettingsTool.ini in the fixture's folder, under section
    // "window", key "language".
    EXPECT_EQ(ReadTextFile(folder.Path() / "SettingsTool.ini"), "[window]\nlanguage=en\n");
    // Destroying the window and opening a new one makes the window read the stored choice again.
    window.reset();
    Open();
    EXPECT_EQ(window->Button(TCommand::ReadHeader)->text().toStdString(), "&Read");
    EXPECT_TRUE(window->Action(TCommand::LanguageEnglish)->isChecked());
    // The commands speak it too.
    SetComPortLister([] { return std::vector<std::string>{}; });
    QTest::mouseClick(window->Button(TCommand::ScanComPorts), Qt::LeftButton);
    SetComPortLister(nullptr);
    EXPECT_EQ(window->sbStatusBar->SimpleText().toStdString(), "Error: device not found!");
    ASSERT_EQ(dialogs.errorBoxes.size(), 1u);
    EXPECT_EQ(dialogs.errorBoxes[0].text, "No device found: the system lists no serial port. Is the adapter plugged in?");
}

TEST_F(LanguageTest, AChoiceThatCannotBeRememberedIsReportedAndStillApplies)
{
    // A folder stands where the settings file would be, so the choice cannot be written.
    std::filesystem::create_directory(folder.Path() / "SettingsTool.ini");
    Open();
    EXPECT_TRUE(dialogs.errorBoxes.empty()); // a folder there counts as no file
    Choose(window->Action(TCommand::LanguageEnglish));
    // Writing the choice fails with one error box naming the file, yet the buttons below already
    // speak English.
    ASSERT_EQ(dialogs.errorBoxes.size(), 1u);
    EXPECT_NE(dialogs.errorBoxes[0].text.find("SettingsTool.ini"), std::string::npos)
        << dialogs.errorBoxes[0].text;
    EXPECT_EQ(window->Button(TCommand::ReadHeader)->text().toStdString(), "&Read");
}

TEST_F(LanguageTest, AnUnreadableLanguageFileIsReportedAndTheWindowStartsInGerman)
{
    // The explicit length of 22 keeps the trailing NUL byte in the string. Built from a C string,
    // it would end before that byte.
    WriteTextFile(folder.Path() / "SettingsTool.ini", std::string("[window]\nlanguage=en\0", 22));
    Open();
    ASSERT_EQ(dialogs.errorBoxes.size(), 1u);
    // The reason given names the NUL byte, and the window falls back to German.
    EXPECT_NE(dialogs.errorBoxes[0].text.find("NUL"), std::string::npos);
    EXPECT_EQ(window->Button(TCommand::ReadHeader)->text().toStdString(), "&Auslesen");
    EXPECT_EQ(window->sbStatusBar->SimpleText().toStdString(), "Bereit.");
}

} // namespace
