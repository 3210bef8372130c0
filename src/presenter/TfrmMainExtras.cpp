// The window's menu "E&xtras": compare the window's header with a file's, the commissioning
// sheet and the language; and the reference that the word table's change marks are measured
// against. None of this changes a word of the header by itself.

#include "TfrmMain.h"

#include "EarlierStates.h"
#include "FileAccess.h"
#include "HeaderWordTexts.h"
#include "LanguageSetting.h"
#include "Texts.h"

#include <algorithm>

namespace {

// A path as the system writes it (backslashes on Windows), for people.
std::string NativePath(std::string in_path)
{
#ifdef _WIN32
    std::replace(in_path.begin(), in_path.end(), '/', '\\');
#endif
    return in_path;
}

} // namespace

void TfrmMain::SetReference(const TValuesOrigin& in_origin)
{
    m_reference = m_header;
    m_referenceOrigin = in_origin;
    MarkChangedWords();
}

TValuesOrigin TfrmMain::DeviceOrigin(TValuesOrigin::TKind in_kind) const
{
    return {in_kind, theComPort.Port(), TLocalTime::Now()};
}

TValuesOrigin TfrmMain::FileOrigin(TValuesOrigin::TKind in_kind, const std::string& in_fileName)
{
    return {in_kind, NativePath(in_fileName), TLocalTime::Now()};
}

std::string TfrmMain::ValuesOrigin() const
{
    // Any word edited since (the view's own re-stores included) makes the values the window's.
    const bool unchanged = m_reference && m_reference->ToBytes() == m_header.ToBytes();
    return ValuesOriginText(unchanged ? std::optional<TValuesOrigin>(m_referenceOrigin) : std::nullopt);
}

void TfrmMain::MarkChangedWords()
{
    for (int row = 0; row < ValueListEditor.RowCount(); ++row) {
        const int32_t index = row + 1;
        const bool changed = m_reference && m_reference->getHeaderWord(index) != m_header.getHeaderWord(index);
        ValueListEditor.SetRowMarked(
            row, changed,
            changed ? FormatText(TText::ReferenceValue, {HeaderWordText(m_reference->getHeaderWord(index))})
                    : std::string());
    }
}

void TfrmMain::TakeHeader(const TSettingsHeader& in_other, const TValuesOrigin& in_origin)
{
    for (int32_t index = 1; index <= TSettingsHeader::WordCount; ++index)
        m_header.setHeaderWord(index, in_other.getHeaderWordAsSettingsValue(index));
    SetReference(in_origin);
    RefreshView();
}

void TfrmMain::ShowComparison(const std::string& in_title, const std::string& in_otherName,
                              const TSettingsHeader& in_other, const TValuesOrigin& in_otherOrigin,
                              const std::string& in_otherSource)
{
    if (m_dialogs.ShowComparison(in_title, in_otherName, m_header, in_other, in_otherSource))
        TakeHeader(in_other, in_otherOrigin);
}

void TfrmMain::menuCompareFileClick(TObject* /*Sender*/)
{
    const std::optional<std::string> fileName =
        PromptHeaderFileName(TFilePromptKind::Open, Text(TText::PromptLoadTitle));
    if (!fileName) return;
    TSettingsHeader fileHeader;
    fileHeader.LoadFromFile(*fileName);
    const TValuesOrigin origin = FileOrigin(TValuesOrigin::TKind::Loaded, *fileName);
    ShowComparison(Text(TText::CompareFileTitle), Text(TText::CompareFileSide), fileHeader, origin,
                   FormatText(TText::CompareFileSource, {origin.Place}));
}

void TfrmMain::menuEarlierStatesClick(TObject* /*Sender*/)
{
    // The list's buttons run in the list's own event loop while this handler waits for it.
    TEarlierStatesWindow window;
    window.ShowComparison = [this](const std::string& in_title, const std::string& in_otherName,
                                   const TSettingsHeader& in_window, const TSettingsHeader& in_other,
                                   const std::string& in_otherSource) {
        bool taken = false;
        m_guard.RunApart(
            [&] { taken = m_dialogs.ShowComparison(in_title, in_otherName, in_window, in_other, in_otherSource); });
        return taken;
    };
    // Taken as loading the entry's file would take it; the device gets it only with a write.
    window.TakeHeader = [this](const TSettingsHeader& in_header, const THistoryEntry& in_entry) {
        m_guard.RunApart(
            [&] { TakeHeader(in_header, FileOrigin(TValuesOrigin::TKind::Loaded, PathToUtf8(in_entry.file))); });
    };
    TEarlierStates states(m_history.History(), m_header, window);
    m_dialogs.ShowEarlierStates(states);
}

void TfrmMain::menuSheetPdfClick(TObject* /*Sender*/)
{
    if (!m_dialogs.ShowSheetDialog(m_sheetNotes)) return;
    const TLocalTime now = TLocalTime::Now();
    if (m_view->PrintsSheets()) {
        // Cancelled in the print dialog: nothing happened, as with a cancelled file prompt.
        switch (m_view->PrintSheet(SheetContent(now))) {
        case TSheetPrinting::Printed: ShowStatus(TText::SheetPrinted); break;
        case TSheetPrinting::NoPrinter: ShowStatus(TText::SheetNoPrinter); break;
        case TSheetPrinting::Cancelled: break;
        }
        return;
    }
    const std::optional<std::string> fileName =
        m_dialogs.PromptFileName(TFilePromptKind::Save, Text(TText::SheetPromptTitle), Text(TText::SheetFileFilter),
                                 ".pdf", SheetFileName(m_sheetNotes, now));
    if (!fileName) return;
    m_view->SaveSheet(*fileName, SheetContent(now));
    ShowStatus(TText::SheetSaved, {NativePath(*fileName)});
}

TSheetContent TfrmMain::SheetContent(const TLocalTime& in_created) const
{
    TSheetContent content;
    content.Caption = Caption();
    content.Created = in_created;
    content.Port = theComPort.Port();
    content.LineSettings = LineSettingsText(theComPort);
    content.Origin = ValuesOrigin();
    content.Header = m_header;
    content.Limits = m_limits;
    content.Notes = m_sheetNotes;
    return content;
}

void TfrmMain::menuLanguageClick(TLanguage in_language)
{
    // Applied at once and for this run also when it cannot be remembered (then the error
    // box says why).
    SetLanguage(in_language);
    ApplyTexts();
    if (OnLanguageChanged) OnLanguageChanged();
    StoreLanguage(m_configPlaces, Language());
}
