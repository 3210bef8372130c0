// The window as it first opens: controls, texts, layout, tab order and the header state
// that the first clamping of the fields leaves.

#include "FileAccess.h"
#include "FrontEndCases.h"
#include "WindowFixture.h"
#include "presenter/AccessibleNames.h"
#include "presenter/Commands.h"
#include "presenter/DesignLayout.h"

#include <QAbstractButton>
#include <QAction>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTableWidgetItem>

#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

class StartUpTest : public WindowFixture {
protected:
    // The text a control of the window shows, the control by its name.
    std::string Shown(const char* in_name) const
    {
        const QWidget* control = window->findChild<QWidget*>(QString::fromLatin1(in_name));
        if (const auto* button = qobject_cast<const QAbstractButton*>(control)) return button->text().toStdString();
        if (const auto* label = qobject_cast<const QLabel*>(control)) return label->text().toStdString();
        if (const auto* box = qobject_cast<const QGroupBox*>(control)) return box->title().toStdString();
        if (const auto* field = qobject_cast<const QLineEdit*>(control)) return field->text().toStdString();
        return "(no control " + std::string(in_name) + ")";
    }
};

TEST_F(StartUpTest, DefaultLimitsWithoutDeviceGiveTheFirstHeaderAndFields)
{
    Open();
    for (int32_t index = 1; index <= 16; ++index) {
        const uint16_t expected = index == 4 || index == 5 ? 100 : index == 6 ? 6665 : 0;
        EXPECT_EQ(Word(index), expected) << "word " << index;
    }
    // The fields and their ranges both front ends show (FrontEndCases.h).
    for (const auto& [name, text] : front_end_cases::StartTexts) EXPECT_EQ(Shown(name), text) << name;

    EXPECT_EQ(window->rgInputMode->ItemIndex(), -1);
    EXPECT_FALSE(window->cbLVDT->Checked());
    EXPECT_TRUE(window->cbLVDT->isEnabled());
    EXPECT_FALSE(window->ValueListEditor->isVisible());
    ASSERT_EQ(window->ValueListEditor->RowCount(), 16);
    EXPECT_EQ(window->ValueListEditor->Key(0).toStdString(), "Word 1");
    EXPECT_EQ(window->ValueListEditor->Key(15).toStdString(), "Word 16");
    EXPECT_EQ(TableValue(4), "0x0064 (100)");
    EXPECT_EQ(TableValue(5), "0x0064 (100)");
    EXPECT_EQ(TableValue(6), "0x1A09 (6665)");
    EXPECT_EQ(window->sbStatusBar->SimpleText().toStdString(), "Bereit.");
    EXPECT_TRUE(dialogs.errorBoxes.empty());
}

TEST_F(StartUpTest, TextsAreTheWindowsOwn)
{
    Open();
    EXPECT_EQ(window->windowTitle().toStdString(),
              std::string("Mivan K-Serie - Settingstool | v0.7.0") + front_end_cases::StartTitleEnd);
    // The texts both front ends show (FrontEndCases.h), then what only this one names.
    for (const auto& [name, text] : front_end_cases::WindowTexts) EXPECT_EQ(Shown(name), text) << name;
    const std::vector<std::pair<QString, std::string>> texts = {
        {window->lbLinkHomepage->text(), SETTINGSTOOL_HOMEPAGE},
        {window->rgInputMode->Button(0)->text(), "+ - 10 V"},
        {window->rgInputMode->Button(1)->text(), "+ - 10 mA"},
        {window->rgInputMode->Button(2)->text(), " 4.. 20 mA"},
        {window->ValueListEditor->horizontalHeaderItem(0)->text(), "Word"},
        {window->ValueListEditor->horizontalHeaderItem(1)->text(), "Wert: Hex (Dez)"},
        {window->Menu("menuHeader")->title(), "&Daten"},
        {window->Action(TCommand::Load)->text(), "&Laden ..."},
        {window->Action(TCommand::SaveAs)->text(), "&Speichern als ..."},
    };
    for (const auto& [shown, expected] : texts) EXPECT_EQ(shown.toStdString(), expected);
    EXPECT_TRUE(window->lbLinkHomepage->font().underline());
    EXPECT_EQ(window->lbLinkHomepage->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_FALSE(window->windowIcon().isNull());
}

TEST_F(StartUpTest, ControlsSitWhereTheDesignPutsThem)
{
    Open();
    if (window->logicalDpiX() != 96) GTEST_SKIP() << "positions are checked at 96 dpi";
    struct TPlace {
        QWidget* control;
        QRect place;
    };
    const std::vector<TPlace> places = {
        {window->Button(TCommand::ComPortSettings), {0, 0, 137, 25}},  {window->Button(TCommand::ScanComPorts), {143, 0, 34, 25}},
        {window->Button(TCommand::ReadHeader), {0, 31, 177, 25}},      {window->Button(TCommand::WriteHeader), {0, 62, 177, 26}},
        {window->Button(TCommand::WriteToEEPROM), {0, 94, 177, 26}},   {window->imgLogo, {183, 2, 314, 75}},
        {window->lbLinkHomepage, {183, 83, 314, 16}},   {window->lbSupportedType, {184, 104, 313, 16}},
        {window->panelSettings, {0, 126, 497, 259}},    {window->rgInputMode, {8, 6, 89, 75}},
        {window->cbLVDT, {16, 93, 81, 17}},             {window->seIMax, {290, 6, 82, 26}},
        {window->seOffset, {290, 32, 82, 26}},          {window->seGain, {290, 58, 82, 26}},
        {window->seDitherAmp, {290, 84, 82, 26}},       {window->seDitherFreq, {290, 110, 82, 26}},
        {window->seLVDTOffset, {290, 136, 82, 26}},     {window->seP, {290, 162, 82, 26}},
        {window->seI, {290, 188, 82, 26}},              {window->seD, {290, 214, 82, 26}},
        {window->ValueListEditor, {503, 31, 251, 331}},
    };
    for (const TPlace& place : places)
        EXPECT_EQ(place.control->geometry(), place.place) << place.control->objectName().toStdString();
    for (QLabel* name : {window->lbIMax, window->lbD}) EXPECT_EQ(name->geometry().right() + 1, 284);
    EXPECT_EQ(window->ValueListEditor->columnWidth(0), 82);

    // The word table hangs on all four sides.
    window->resize(window->width() + 100, window->height() + 50);
    QApplication::processEvents();
    EXPECT_EQ(window->ValueListEditor->geometry(), QRect(503, 31, 351, 381));
}

// At 100, 150 and 200 % every text fits the design's rectangle of its control, scaled, in the
// window's font at that size, in both languages: fonts do not grow in step with the pixels
// (hinting rounds each size its own way), so a text that fits at 100 % may be cut at 150 %.
TEST_F(StartUpTest, EveryTextFitsItsControlAtEachScaleInBothLanguages)
{
    Open();
    struct TShown {
        std::string control; // as the design names it
        QString text;
        int chrome; // pixels beside the text: a button's frame, a box's or item's mark
        int frame;  // pixels of the control that do not grow with the scale (the group's margins)
    };
    const QStyle* style = window->style();
    const int buttonMargins = 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth);
    const int boxMark = style->pixelMetric(QStyle::PM_IndicatorWidth) + style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing);
    const int itemMark =
        style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth) + style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing);
    const auto texts = [&] {
        const auto plain = [](const QString& in_text) { return QString::fromStdString(NameFromText(in_text.toStdString())); };
        std::vector<TShown> shown;
        for (const TCommandDesign& command : MainWindowCommands())
            if (command.Place == TCommandPlace::Button)
                shown.push_back({command.Name, plain(window->Button(command.Id)->text()), buttonMargins, 0});
        for (const TControlDesign& design : MainWindowDesign())
            if (auto* label = window->findChild<QLabel*>(QString::fromLatin1(design.Name)); label && !label->text().isEmpty())
                shown.push_back({design.Name, label->text(), 0, 0});
        shown.push_back({"cbLVDT", plain(window->cbLVDT->text()), boxMark, 0});
        // The items lie inside the group's frame, each after its round mark.
        for (int item = 0; QRadioButton* button = window->rgInputMode->Button(item); ++item)
            shown.push_back({"rgInputMode", plain(button->text()), itemMark, window->rgInputMode->width() - button->width()});
        return shown;
    };
    for (const TLanguage language : {TLanguage::German, TLanguage::English}) {
        window->Action(language == TLanguage::German ? TCommand::LanguageGerman : TCommand::LanguageEnglish)->trigger();
        for (const double scale : {1.0, 1.5, 2.0})
            for (const TShown& shown : texts()) {
                const TControlDesign& design = DesignOf(shown.control);
                QFont font = window->font();
                font.setPixelSize(static_cast<int>(design.FontPoints * 96 * scale / 72 + 0.5));
                const int needed = QFontMetrics(font).horizontalAdvance(shown.text) + shown.chrome;
                const int room = ScaledPixels(design.Rect.Width, scale) - shown.frame;
                EXPECT_LE(needed, room) << "\"" << shown.text.toStdString() << "\" at " << scale * 100 << " %";
            }
    }
}

// As in the other front end, nothing edits the word table: it only shows the header.
TEST_F(StartUpTest, TheWordTableTakesNoTyping)
{
    Open("[others]\nshow_table=1\n");
    TValueListEditor* table = window->ValueListEditor;
    QTableWidgetItem* cell = table->item(2, 1);
    ASSERT_NE(cell, nullptr);
    const QString shown = cell->text();
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, table->visualItemRect(cell).center());
    QTest::keyClicks(table, QStringLiteral("7"));
    QTest::keyClick(table, Qt::Key_F2);
    EXPECT_TRUE(table->viewport()->findChildren<QLineEdit*>().isEmpty()) << "an editor opened";
    EXPECT_EQ(cell->text(), shown);
}

// The Tab walk both front ends run (FrontEndCases.h).
TEST_F(StartUpTest, TabVisitsTheControlsInTheirOrderAndShiftTabBack)
{
    using front_end_cases::TabWalk;
    Open();
    // The focus by its design name; the radio group's buttons carry no names of their own.
    const auto focused = [] {
        QWidget* widget = QApplication::focusWidget();
        if (qobject_cast<QRadioButton*>(widget) && widget->objectName().isEmpty()) widget = widget->parentWidget();
        return widget ? widget->objectName().toStdString() : std::string();
    };
    const std::size_t stops = std::size(TabWalk);
    window->Button(TCommand::ComPortSettings)->setFocus(Qt::TabFocusReason);
    for (std::size_t step = 0; step < stops; ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(focused(), TabWalk[step]) << "after Tab " << step + 1;
    }
    for (std::size_t step = stops - 1; step-- > 0;) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
        EXPECT_EQ(focused(), TabWalk[step]) << "Shift+Tab to " << step;
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(focused(), TabWalk[stops - 1]) << "Shift+Tab round to the start";
}

// A technician starts typing at once: the first field has the focus, entered as from the
// keyboard, and the field rules take what is typed there.
TEST_F(StartUpTest, TheFirstFieldHasTheFocusAtStartWithItsTextHighlighted)
{
    Open();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), window->seIMax);
    EXPECT_EQ(window->seIMax->selectedText().toStdString(), "0");
    QTest::keyClicks(window->seIMax, QStringLiteral("3500"));
    QTest::keyClick(window->seIMax, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), window->seOffset);
    EXPECT_EQ(Text(window->seIMax), "3000") << "clamped to the limit as the field was left";
    EXPECT_EQ(Word(2), 3000);
}

TEST_F(StartUpTest, PortStartsWithTheDesignSettings)
{
    Open();
    EXPECT_EQ(window->Layer().Device().Port().Name(), "theComPort");
    EXPECT_EQ(window->Layer().Device().Port().Port(), "COM10");
    EXPECT_EQ(window->Layer().Device().Port().BaudRate(), br38400);
    EXPECT_EQ(window->Layer().Device().Port().DataBits(), dbEight);
    EXPECT_EQ(window->Layer().Device().Port().StopBits(), sbOneStopBit);
    EXPECT_TRUE(window->Layer().Device().Port().FlowControl.OutCTSFlow);
    EXPECT_EQ(window->Layer().Device().Port().FlowControl.ControlDTR, dtrDisable);
    EXPECT_EQ(window->Layer().Device().Port().FlowControl.ControlRTS, rtsHandshake);
}

TEST_F(StartUpTest, PortSettingsFileBesideTheProgramOverridesThem)
{
    WriteTextFile(folder.Path() / "ComPort.ini", "[theComPort]\nPort=/dev/ttyUSB3\n");
    Open();
    EXPECT_EQ(window->Layer().Device().Port().Port(), "/dev/ttyUSB3");
    EXPECT_EQ(window->sbStatusBar->SimpleText().toStdString(), "Bereit.");
}

TEST_F(StartUpTest, FoldersWhereTheSettingsFilesShouldBeCountAsNoFiles)
{
    std::filesystem::create_directory(folder.Path() / "ComPort.ini");
    std::filesystem::create_directory(folder.Path() / "settings.ini");
    Open();
    EXPECT_TRUE(dialogs.errorBoxes.empty());
    EXPECT_EQ(window->sbStatusBar->SimpleText().toStdString(), "Bereit.");
    EXPECT_EQ(window->Layer().Device().Port().Port(), "COM10");
    EXPECT_EQ(window->lbIMax_MinMax->text().toStdString(), "( 0 .. 3000 )");
}

TEST_F(StartUpTest, UnreadablePortSettingsEndTheSetUpButTheWindowOpens)
{
    // A NUL byte cannot be read as settings.
    WriteTextFile(folder.Path() / "ComPort.ini", std::string("[theComPort]\nPort=COM1\0", 23));
    Open();
    ASSERT_EQ(dialogs.errorBoxes.size(), 1u);
    EXPECT_EQ(dialogs.errorBoxes[0].text, "Failed to load settings.");
    // Below it, the file and why it could not be read.
    EXPECT_EQ(dialogs.errorBoxes[0].detail, AbsolutePathText(folder.Path() / "ComPort.ini") + ": "
                                                + SystemErrorText(make_error_code(TFileProblem::HoldsNulByte)));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->sbStatusBar->SimpleText().toStdString(), "Lade Einstellungen ...");
    EXPECT_EQ(window->lbIMax_MinMax->text().toStdString(), "(MIN .. MAX)");
    EXPECT_EQ(window->windowTitle().toStdString(), "Mivan K-Serie - Settingstool | v0.7.0 | Port COM10");
}

TEST_F(StartUpTest, TheBackgroundIsTheSystemsWindowColourNotTheButtonFace)
{
    // Distinct colours for the two roles (on Windows, Qt's Window role is the button face).
    const QColor windowColour(0x20, 0xc0, 0x40), buttonFace(0xc0, 0x20, 0x40);
    struct TPaletteForTheTest {
        const QPalette system = QApplication::palette();
        ~TPaletteForTheTest() { QApplication::setPalette(system); }
    } restore;
    QPalette palette = restore.system;
    palette.setColor(QPalette::Base, windowColour);
    palette.setColor(QPalette::Window, buttonFace);
    palette.setColor(QPalette::Button, buttonFace);
    QApplication::setPalette(palette);
    Open();
    const QImage shot = window->grab().toImage();
    // The gap between the command buttons and the logo.
    const QRect buttons = window->Button(TCommand::ReadHeader)->geometry();
    const QPoint gap((buttons.right() + window->imgLogo->geometry().left()) / 2, buttons.center().y());
    const QPointF pixel = QPointF(window->centralWidget()->mapTo(window.get(), gap)) * shot.devicePixelRatio();
    EXPECT_EQ(shot.pixelColor(pixel.toPoint()).name().toStdString(), windowColour.name().toStdString());
}

// A high-contrast scheme chosen while the window is open: what the window painted in the
// palette's colours when it filled the word table, and the link, take the new ones.
TEST_F(StartUpTest, ANewPaletteReachesTheWordTablesKeysAndMarks)
{
    struct TPaletteForTheTest {
        const QPalette system = QApplication::palette();
        ~TPaletteForTheTest() { QApplication::setPalette(system); }
    } restore;
    Open("[others]\nshow_table=1\n");
    TValueListEditor* table = window->ValueListEditor;
    table->SetRowMarked(3, true);
    QPalette contrast = restore.system;
    for (const auto& [role, colour] : {std::pair{QPalette::Window, QColor(Qt::black)}, {QPalette::Base, QColor(Qt::black)},
                                       {QPalette::Button, QColor(Qt::darkBlue)}, {QPalette::Text, QColor(Qt::yellow)},
                                       {QPalette::WindowText, QColor(Qt::white)}, {QPalette::ButtonText, QColor(Qt::white)},
                                       {QPalette::Highlight, QColor(Qt::green)}})
        contrast.setColor(role, colour);
    QApplication::setPalette(contrast);
    QApplication::processEvents();
    EXPECT_EQ(table->item(0, 0)->background().color().name().toStdString(), QColor(Qt::darkBlue).name().toStdString());
    const QImage mark = table->item(3, 0)->icon().pixmap(8, 8).toImage();
    EXPECT_EQ(mark.pixelColor(mark.width() / 2, mark.height() / 2).name().toStdString(),
              QColor(Qt::yellow).name().toStdString());
    const QLabel* link = window->lbLinkHomepage;
    EXPECT_EQ(link->palette().color(link->foregroundRole()).name().toStdString(), QColor(Qt::green).name().toStdString());
}

} // namespace
