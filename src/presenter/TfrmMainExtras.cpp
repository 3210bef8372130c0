// The window's menu "E&xtras": compare the window's header with a file's, the earlier states,
// the commissioning sheet and the language. None of this changes a word of the header by
// itself.

#include "TfrmMain.h"

#include "EarlierStates.h"
#include "FileAccess.h"
#include "HeaderWordTexts.h"
#include "LanguageSetting.h"
#include "StationDialog.h"
#include "Texts.h"

namespace {

// A word the view re-wrote, and why, in in_language.
std::string ViewChangeText(int32_t in_index, uint16_t in_before, uint16_t in_after, TLanguage in_language)
{
    TText key = TText::ViewChange;
    if (in_index == 6) key = TText::ViewChangeDitherFreq;
    if (in_index == 7) key = TText::ViewChangeLVDT;
    return FormatText(key, {HeaderWordKey(in_index, in_language), HeaderWordText(in_before), HeaderWordText(in_after)},
                      in_language);
}

} // namespace

void TfrmMain::SetReference(const TValuesOrigin& in_origin)
{
    m_reference.Set(m_header, in_origin);
    ShowChangeMarks();
    m_kept = m_header;
}

void TfrmMain::ShowChangeMarks()
{
    m_reference.MarkChangedWords(ValueListEditor, m_header, m_texts.Language());
    if (m_view)
        for (const auto& [control, changed] : m_reference.ChangedControls(m_header)) m_view->ShowChanged(control, changed);
}

void TfrmMain::TakeHeader(const TSettingsHeader& in_taken, const TSettingsHeader& in_other,
                          const TValuesOrigin& in_origin)
{
    for (int32_t index = 1; index <= TSettingsHeader::WordCount; ++index)
        m_header.setHeaderWord(index, in_taken.getHeaderWordAsSettingsValue(index));
    const bool whole = in_taken.ToBytes() == in_other.ToBytes();
    if (whole) SetReference(in_origin);
    RefreshView();
    if (whole) m_kept = m_header; // the view's re-writes are no edits of the user's
    SayFieldsOutsideLimits(false);
    std::string changes;
    for (int32_t index = 1; index <= TSettingsHeader::WordCount; ++index)
        if (m_header.getHeaderWord(index) != in_taken.getHeaderWord(index))
            changes += "\n" + ViewChangeText(index, in_taken.getHeaderWord(index), m_header.getHeaderWord(index),
                                          m_texts.Language());
    if (!changes.empty()) m_dialogs.ShowMessage(m_texts.Text(TText::ViewChanges) + changes);
}

void TfrmMain::ShowComparison(const std::string& in_title, const std::string& in_otherName,
                              const TSettingsHeader& in_other, const TValuesOrigin& in_otherOrigin,
                              const std::string& in_otherSource)
{
    if (const std::optional<TSettingsHeader> taken =
            m_dialogs.ShowComparison(in_title, in_otherName, m_header, in_other, in_otherSource))
        TakeHeader(*taken, in_other, in_otherOrigin);
}

void TfrmMain::menuCompareFileClick(TObject* /*Sender*/)
{
    const std::optional<std::string> fileName =
        PromptHeaderFileName(TFilePromptKind::Open, m_texts.Text(TText::PromptLoadTitle));
    if (!fileName) return;
    const TSettingsHeader fileHeader = LoadHeaderFile(*fileName);
    const TValuesOrigin origin = TChangeReference::FileOrigin(TValuesOrigin::TKind::Loaded, *fileName);
    ShowComparison(m_texts.Text(TText::CompareFileTitle), m_texts.Text(TText::CompareFileSide), fileHeader, origin,
                   m_texts.FormatText(TText::CompareFileSource, {origin.Place}));
}

void TfrmMain::menuEarlierStatesClick(TObject* /*Sender*/)
{
    // The list's buttons run in the list's own event loop while this handler waits for it.
    TEarlierStatesWindow window;
    window.ShowComparison = [this](const std::string& in_title, const std::string& in_otherName,
                                   const TSettingsHeader& in_window, const TSettingsHeader& in_other,
                                   const std::string& in_otherSource) {
        std::optional<TSettingsHeader> taken;
        m_guard.RunApart(
            [&] { taken = m_dialogs.ShowComparison(in_title, in_otherName, in_window, in_other, in_otherSource); });
        return taken;
    };
    // Taken whole as loading the entry's file would take it; the device gets it only with a write.
    window.TakeHeader = [this](const TSettingsHeader& in_taken, const TSettingsHeader& in_entryHeader,
                               const THistoryEntry& in_entry) {
        m_guard.RunApart([&] {
            TakeHeader(in_taken, in_entryHeader,
                       TChangeReference::FileOrigin(TValuesOrigin::TKind::Loaded, PathToUtf8(in_entry.file)));
        });
    };
    window.Port = m_device.Port().Port();
    window.Language = m_texts.Language();
    TEarlierStates states(m_device.History(), m_header, window);
    m_dialogs.ShowEarlierStates(states);
}

void TfrmMain::menuStationClick(TObject* /*Sender*/)
{
    // The units get the window's words as they are now, with the window's port settings; the
    // window's own port is not used (it may be one of the units').
    TStationWindow window;
    window.WindowHeader = m_header;
    window.LinePort = &m_device.Port();
    window.Timeouts = m_device.Timeouts();
    window.History = &m_device.History();
    window.Limits = m_limits;
    window.Places = m_configPlaces;
    window.Language = m_texts.Language();
    window.PromptRecipeFile = [this] {
        std::optional<std::string> fileName;
        m_guard.RunApart([&] { fileName = PromptHeaderFileName(TFilePromptKind::Open, m_texts.Text(TText::PromptLoadTitle)); });
        return fileName;
    };
    TStationDialog station(window);
    m_dialogs.ShowStation(station);
}

void TfrmMain::menuSheetPdfClick(TObject* /*Sender*/)
{
    if (!m_dialogs.ShowSheetDialog(m_sheetNotes)) return;
    const TLocalTime now = TLocalTime::Now();
    if (m_view->PrintsSheets()) {
        // Cancelled in the print dialog: nothing happened, as with a cancelled file prompt.
        switch (m_view->PrintSheet(SheetContent(now))) {
        case TSheetPrinting::Printed: m_status.Show(TText::SheetPrinted); break;
        case TSheetPrinting::NoPrinter: m_status.Show(TText::SheetNoPrinter); break;
        case TSheetPrinting::Cancelled: break;
        }
        return;
    }
    const std::optional<std::string> fileName =
        m_dialogs.PromptFileName(TFilePromptKind::Save, m_texts.Text(TText::SheetPromptTitle),
                                 m_texts.Text(TText::SheetFileFilter), ".pdf",
                                 SheetFileName(m_sheetNotes, now, m_texts.Language()),
                                 PathToUtf8(FilePromptFolder(m_configPlaces)));
    if (!fileName) return;
    m_view->SaveSheet(*fileName, SheetContent(now));
    m_status.Show(TText::SheetSaved, {NativePath(*fileName)});
}

TSheetContent TfrmMain::SheetContent(const TLocalTime& in_created) const
{
    TSheetContent content;
    content.Caption = Caption();
    content.Created = in_created;
    content.Port = m_device.Port().Port();
    content.LineSettings = LineSettingsText(m_device.Port(), m_texts.Language());
    content.Origin = m_reference.ValuesOrigin(m_header, m_texts.Language());
    content.Header = m_header;
    content.Limits = m_limits;
    content.Notes = m_sheetNotes;
    content.Language = m_texts.Language();
    return content;
}

void TfrmMain::menuLanguageClick(TLanguage in_language)
{
    // Applied at once and for this run also when it cannot be remembered (then the error
    // box says why).
    m_texts.SetLanguage(in_language);
    ApplyTexts();
    if (OnLanguageChanged) OnLanguageChanged();
    StoreLanguage(m_configPlaces, in_language);
}
