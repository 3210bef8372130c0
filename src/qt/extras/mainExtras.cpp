// The window's menu "E&xtras": compare the window's header with the device's or a file's,
// and the commissioning sheet as PDF. Also the reference that the word table's change marks
// are measured against. None of this changes a word of the header by itself.

#include "main.h"

#include "CommissioningSheet.h"
#include "QtTexts.h"
#include "presenter/LanguageSetting.h"
#include "WordTexts.h"
#include "controls/HandlerGuard.h"
#include "controls/TValueListEditor.h"

#include <QAction>
#include <QActionGroup>
#include <QDateTime>
#include <QDir>
#include <QMenuBar>

// The read command's texts (mainCommands.cpp): comparing with the device reads it as
// "&Auslesen" does, and reports as that command does.
struct TDeviceCommandTexts;
// The struct stays incomplete here, so this file can only pass the object on by reference, as
// menuCompareDeviceClick does to RunDeviceCommand.
extern const TDeviceCommandTexts ReadTexts;

void TfrmMain::CreateExtrasMenu()
{
    // Menus and actions start without text; ApplyTexts fills them later. ShowControlText and
    // ShowChecked find them by these object names, so each name must stay unique in the window.
    menuExtras = menuBar()->addMenu(QString());
    menuExtras->setObjectName(QStringLiteral("menuExtras"));
    menuCompareDevice = menuExtras->addAction(QString());
    menuCompareDevice->setObjectName(QStringLiteral("menuCompareDevice"));
    menuCompareFile = menuExtras->addAction(QString());
    menuCompareFile->setObjectName(QStringLiteral("menuCompareFile"));
    menuExtras->addSeparator();
    menuSheetPdf = menuExtras->addAction(QString());
    menuSheetPdf->setObjectName(QStringLiteral("menuSheetPdf"));
    menuExtras->addSeparator();
    menuLanguage = menuExtras->addMenu(QString());
    menuLanguage->setObjectName(QStringLiteral("menuLanguage"));
    // A QActionGroup is exclusive by default, so checking one language unchecks the other.
    auto* languages = new QActionGroup(menuLanguage);
    menuLanguageGerman = menuLanguage->addAction(QString());
    menuLanguageGerman->setObjectName(QStringLiteral("menuLanguageGerman"));
    menuLanguageEnglish = menuLanguage->addAction(QString());
    menuLanguageEnglish->setObjectName(QStringLiteral("menuLanguageEnglish"));
    for (QAction* language : {menuLanguageGerman, menuLanguageEnglish}) {
        language->setCheckable(true);
        languages->addAction(language);
    }
}

void TfrmMain::BindExtrasHandlers()
{
    // Each trigger runs its handler inside RunGuarded and passes the action as Sender.
    // menuLanguageClick relies on this to tell the two language items apart.
    auto onTriggered = [this](QAction* in_action, void (TfrmMain::*in_handler)(QObject*)) {
        connect(in_action, &QAction::triggered, this,
                [this, in_action, in_handler] { RunGuarded([&] { (this->*in_handler)(in_action); }); });
    };
    onTriggered(menuCompareDevice, &TfrmMain::menuCompareDeviceClick);
    onTriggered(menuCompareFile, &TfrmMain::menuCompareFileClick);
    onTriggered(menuSheetPdf, &TfrmMain::menuSheetPdfClick);
    onTriggered(menuLanguageGerman, &TfrmMain::menuLanguageClick);
    onTriggered(menuLanguageEnglish, &TfrmMain::menuLanguageClick);
}

// Copies the whole current header as the new baseline, so right after this no row is marked.
void TfrmMain::SetReference(const TValuesOrigin& in_origin)
{
    m_reference = *theSettingsHeader;
    m_referenceOrigin = in_origin;
    MarkChangedWords();
}

TValuesOrigin TfrmMain::DeviceOrigin(TValuesOrigin::TKind in_kind) const
{
    return {in_kind, theComPort.Port(), TLocalTime::Now()};
}

// The place is stored with the platform's separators, so the sheet and the comparison show the
// path as the user knows it.
TValuesOrigin TfrmMain::FileOrigin(TValuesOrigin::TKind in_kind, const QString& in_fileName)
{
    return {in_kind, QDir::toNativeSeparators(in_fileName).toStdString(), TLocalTime::Now()};
}

// The values keep their origin only while a reference exists and the header's bytes equal it.
// Before the first load or read, the origin text is the one given for no origin.
QString TfrmMain::ValuesOrigin() const
{
    // Any word edited since (the view's own re-stores included) makes the values the window's.
    const bool unchanged = m_reference && m_reference->ToBytes() == theSettingsHeader->ToBytes();
    return QString::fromStdString(
        ValuesOriginText(unchanged ? std::optional<TValuesOrigin>(m_referenceOrigin) : std::nullopt));
}

void TfrmMain::MarkChangedWords()
{
    // Row r shows word r + 1, because header words count from 1. A row is marked only when a
    // reference exists and its word differs, and the mark carries the reference's value as table
    // text.
    for (int row = 0; row < ValueListEditor->RowCount(); ++row) {
        const int32_t index = row + 1;
        const bool changed = m_reference && m_reference->getHeaderWord(index) != theSettingsHeader->getHeaderWord(index);
        ValueListEditor->SetRowMarked(
            row, changed,
            changed ? QtFormat(TText::ReferenceValue, {WordTableText(m_reference->getHeaderWord(index)).toStdString()})
                    : QString());
    }
}

void TfrmMain::TakeHeader(const TSettingsHeader& in_other, const TValuesOrigin& in_origin)
{
    // All words from 1 to WordCount are copied. SetReference comes before RefreshView, so the
    // rebuild's marks are measured against the values just taken and none show.
    for (int32_t index = 1; index <= TSettingsHeader::WordCount; ++index)
        theSettingsHeader->setHeaderWord(index, in_other.getHeaderWordAsSettingsValue(index));
    SetReference(in_origin);
    RefreshView();
}

void TfrmMain::ShowComparison(const std::string& in_title, const std::string& in_otherName,
                              const TSettingsHeader& in_other, const TValuesOrigin& in_otherOrigin,
                              const std::string& in_otherSource)
{
    // The other side replaces the window's header only when the dialog returns true; otherwise the
    // header and the reference stay as they were.
    if (m_dialogs.ShowComparison(in_title, in_otherName, *theSettingsHeader, in_other, in_otherSource))
        TakeHeader(in_other, in_otherOrigin);
}

void TfrmMain::menuCompareDeviceClick(QObject* /*Sender*/)
{
    TSettingsHeader deviceHeader;
    std::optional<TValuesOrigin> read;
    // read is set only by the command's last callback, so when that callback does not run, read
    // stays empty and no comparison is shown.
    RunDeviceCommand(
        ReadTexts, [&] { return m_theDisplayComPort->ReadDisplayHeader(deviceHeader); }, false,
        [&] { read = DeviceOrigin(TValuesOrigin::TKind::Read); });
    // The port is closed again before the dialog waits for the user.
    if (read) ShowComparison(Text(TText::CompareDeviceTitle), Text(TText::CompareDeviceSide), deviceHeader, *read);
}

void TfrmMain::menuCompareFileClick(QObject* /*Sender*/)
{
    const std::optional<std::string> fileName =
        PromptHeaderFileName(TFilePromptKind::Open, Text(TText::PromptLoadTitle));
    // A cancelled prompt ends the command with nothing changed.
    if (!fileName) return;
    TSettingsHeader fileHeader;
    fileHeader.LoadFromFile(*fileName);
    const TValuesOrigin origin = FileOrigin(TValuesOrigin::TKind::Loaded, QString::fromStdString(*fileName));
    // The file's origin is taken before the dialog opens, so its time is the moment of loading,
    // not the moment of taking the values.
    ShowComparison(Text(TText::CompareFileTitle), Text(TText::CompareFileSide), fileHeader, origin,
                   FormatText(TText::CompareFileSource, {origin.Place}));
}

void TfrmMain::menuSheetPdfClick(QObject* /*Sender*/)
{
    // Cancelling the notes dialog ends the command before any file prompt.
    if (!m_dialogs.ShowSheetDialog(m_sheetNotes)) return;
    // One time stamp serves both the offered file name and the sheet's Created field, so they
    // agree.
    const TLocalTime now = TLocalTime::Now();
    const std::optional<std::string> chosen =
        m_dialogs.PromptFileName(TFilePromptKind::Save, Text(TText::SheetPromptTitle), Text(TText::SheetFileFilter),
                                 ".pdf", SheetFileName(m_sheetNotes, now));
    if (!chosen) return;
    const QString fileName = QString::fromStdString(*chosen);
    TSheetContent content;
    content.Caption = windowTitle().toStdString();
    content.Created = now;
    content.Port = theComPort.Port();
    content.LineSettings = LineSettingsText(theComPort);
    // The origin text names where the values came from only while they still equal the reference;
    // otherwise it says they are the window's.
    content.Origin = ValuesOrigin().toStdString();
    content.Header = *theSettingsHeader;
    content.Limits = theLimits;
    content.Notes = m_sheetNotes;
    // The status message is set only once SaveCommissioningSheet has returned.
    SaveCommissioningSheet(fileName, content);
    SetStatusMessage(QtFormat(TText::SheetSaved, {QDir::toNativeSeparators(fileName).toStdString()}));
}

void TfrmMain::menuLanguageClick(QObject* Sender)
{
    // Applied at once and for this run also when it cannot be remembered (then the error
    // box says why).
    SetLanguage(Sender == menuLanguageEnglish ? TLanguage::English : TLanguage::German);
    // Texts switch before the language is stored, so a store that fails leaves this run in the new
    // language. OnLanguageChanged is optional and is called only when set.
    ApplyTexts();
    if (OnLanguageChanged) OnLanguageChanged();
    StoreLanguage(m_configPlaces, Language());
}
