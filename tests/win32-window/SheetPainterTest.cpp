// The commissioning sheet painted with GDI: into an enhanced metafile whose text and line
// records are read back, as a printer would receive them. Runs under Wine with its null
// graphics driver.

#include "GdiSheetPainter.h"
#include "Utf16.h"

#include "presenter/SheetLayout.h"

#include "SampleSheet.h"

#include <winspool.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct TTextRecord {
    std::string Text;
    POINTL Reference;  // where the text was placed
    UINT Align;        // the text alignment in force
    LONG FontHeight;   // of the font in force (negative: character height)
    LONG FontWeight;
};

struct TRecords {
    std::vector<TTextRecord> Texts;
    std::vector<std::pair<POINTL, POINTL>> Lines;
    // What the records set, as the device would follow it.
    std::vector<LOGFONTW> Fonts = std::vector<LOGFONTW>(256);
    LOGFONTW Font{};
    UINT Align = 0;
    POINTL Position{};
};

int CALLBACK Collect(HDC, HANDLETABLE*, const ENHMETARECORD* in_record, int, LPARAM in_records)
{
    auto& records = *reinterpret_cast<TRecords*>(in_records);
    switch (in_record->iType) {
    case EMR_EXTCREATEFONTINDIRECTW: {
        const auto& font = *reinterpret_cast<const EMREXTCREATEFONTINDIRECTW*>(in_record);
        if (font.ihFont < records.Fonts.size()) records.Fonts[font.ihFont] = font.elfw.elfLogFont;
        break;
    }
    case EMR_SELECTOBJECT: {
        const DWORD object = reinterpret_cast<const EMRSELECTOBJECT*>(in_record)->ihObject;
        if (object < records.Fonts.size() && records.Fonts[object].lfHeight != 0) records.Font = records.Fonts[object];
        break;
    }
    case EMR_SETTEXTALIGN: records.Align = reinterpret_cast<const EMRSETTEXTALIGN*>(in_record)->iMode; break;
    case EMR_EXTTEXTOUTW: {
        const auto& text = *reinterpret_cast<const EMREXTTEXTOUTW*>(in_record);
        const auto* characters =
            reinterpret_cast<const wchar_t*>(reinterpret_cast<const BYTE*>(in_record) + text.emrtext.offString);
        records.Texts.push_back({Utf8FromUtf16(std::wstring_view(characters, text.emrtext.nChars)),
                                 text.emrtext.ptlReference, records.Align, records.Font.lfHeight,
                                 records.Font.lfWeight});
        break;
    }
    case EMR_MOVETOEX: records.Position = reinterpret_cast<const EMRMOVETOEX*>(in_record)->ptl; break;
    case EMR_LINETO: {
        const POINTL end = reinterpret_cast<const EMRLINETO*>(in_record)->ptl;
        records.Lines.push_back({records.Position, end});
        break;
    }
    default: break;
    }
    return 1;
}

// The sheet painted into a metafile on the screen's reference, and the device's millimetre.
struct TPaintedSheet {
    TRecords Records;
    double DotsPerMmX = 0;
    double DotsPerMmY = 0;
};

TPaintedSheet Paint(const TSheetContent& in_content)
{
    const RECT frame{0, 0, 21000, 29700}; // A4 in 0.01 mm
    const HDC dc = ::CreateEnhMetaFileW(nullptr, nullptr, &frame, L"sheet\0\0");
    EXPECT_NE(dc, nullptr);
    TPaintedSheet sheet;
    sheet.DotsPerMmX = ::GetDeviceCaps(dc, LOGPIXELSX) / 25.4;
    sheet.DotsPerMmY = ::GetDeviceCaps(dc, LOGPIXELSY) / 25.4;
    PaintCommissioningSheet(dc, in_content);
    const HENHMETAFILE metafile = ::CloseEnhMetaFile(dc);
    EXPECT_NE(metafile, nullptr);
    ::EnumEnhMetaFile(nullptr, metafile, Collect, &sheet.Records, nullptr);
    ::DeleteEnhMetaFile(metafile);
    return sheet;
}

TSheetContent Content() { return SampleSheetContent("COM6"); }

const TTextRecord* Find(const TRecords& in_records, const std::string& in_text)
{
    for (const TTextRecord& record : in_records.Texts)
        if (record.Text == in_text) return &record;
    return nullptr;
}

TEST(GdiSheetPainter, PaintsEveryTextOfTheSheetInReadingOrder)
{
    std::string reading;
    for (const TTextRecord& record : Paint(Content()).Records.Texts) reading += record.Text + ' ';
    EXPECT_TRUE(ReadsInOrder(reading, SampleSheetReading("COM6")));
}

TEST(GdiSheetPainter, PlacesTheTextsAndRulesOnTheA4PageInTheLayoutsFonts)
{
    const TPaintedSheet sheet = Paint(Content());
    const auto mmX = [&](LONG in_dots) { return in_dots / sheet.DotsPerMmX; };
    const auto mmY = [&](LONG in_dots) { return in_dots / sheet.DotsPerMmY; };

    const TTextRecord* title = Find(sheet.Records, "Inbetriebnahme-Datenblatt");
    const TTextRecord* created = Find(sheet.Records, "Erstellt: 13.12.2026 09:30");
    const TTextRecord* signature = Find(sheet.Records, "Unterschrift");
    ASSERT_TRUE(title && created && signature);
    // The title at the top left margin, big and bold; the date ends at the right margin.
    EXPECT_NEAR(mmX(title->Reference.x), TSheetLayout::MarginLeft, 0.5);
    EXPECT_NEAR(mmY(title->Reference.y), TSheetLayout::MarginTop + 1.5, 1.5);
    EXPECT_EQ(title->Align & (TA_RIGHT | TA_CENTER), UINT(TA_LEFT));
    EXPECT_EQ(title->FontWeight, FW_BOLD);
    EXPECT_NEAR(-title->FontHeight / sheet.DotsPerMmY, 16 * 25.4 / 72, 0.5);
    EXPECT_EQ(created->Align & TA_RIGHT, UINT(TA_RIGHT));
    EXPECT_NEAR(mmX(created->Reference.x), TSheetLayout::PageWidth - TSheetLayout::MarginRight, 0.5);
    EXPECT_EQ(created->FontWeight, FW_NORMAL);
    // The signature's caption in the right half near the foot of the page.
    EXPECT_NEAR(mmX(signature->Reference.x), TSheetLayout::PageWidth / 2, 1.0);
    EXPECT_GT(mmY(signature->Reference.y), TSheetLayout::PageHeight - 40);
    EXPECT_LT(mmY(signature->Reference.y), TSheetLayout::PageHeight - TSheetLayout::MarginBottom);
    // Every text inside the margins, top-down row by row.
    LONG lastY = 0;
    for (const TTextRecord& record : sheet.Records.Texts) {
        SCOPED_TRACE(record.Text);
        EXPECT_GE(mmX(record.Reference.x), TSheetLayout::MarginLeft - 0.5);
        EXPECT_LE(mmX(record.Reference.x), TSheetLayout::PageWidth - TSheetLayout::MarginRight + 0.5);
        EXPECT_GE(mmY(record.Reference.y), TSheetLayout::MarginTop - 0.5);
        EXPECT_LE(mmY(record.Reference.y), TSheetLayout::PageHeight - TSheetLayout::MarginBottom);
        // Only the second column of words starts higher up again.
        if (record.Text != "Word 9") {
            EXPECT_GE(record.Reference.y, lastY);
        }
        lastY = record.Reference.y;
    }
    // The rules: under the title, under each of four sections, two to sign on.
    ASSERT_EQ(sheet.Records.Lines.size(), 7u);
    for (const auto& [start, end] : sheet.Records.Lines) {
        EXPECT_EQ(start.y, end.y);
        EXPECT_GE(mmX(start.x), TSheetLayout::MarginLeft - 0.5);
        EXPECT_LE(mmX(end.x), TSheetLayout::PageWidth - TSheetLayout::MarginRight + 0.5);
    }
}

TEST(GdiSheetPainter, WrapsALongPortNameAsTheDeviceMeasuresIt)
{
    TSheetContent content = Content();
    const std::string port = "\\\\.\\USB-Seriell-Adapter-am-Prüfstand-hinter-der-Presse-in-Halle-drei-des-zweiten-"
                             "Werks-Anschluss-links-oben-Nummer-17";
    content.Port = port;
    const TPaintedSheet sheet = Paint(content);
    const TTextRecord* label = Find(sheet.Records, "Port");
    const TTextRecord* next = Find(sheet.Records, "Leitung");
    ASSERT_TRUE(label && next);
    std::string joined;
    int lines = 0;
    for (const TTextRecord* record = label + 1; record != next; ++record, ++lines) joined += record->Text;
    EXPECT_EQ(joined, port);
    EXPECT_GE(lines, 2);
    EXPECT_GT(next->Reference.y - label->Reference.y, (lines - 1) * sheet.DotsPerMmY * 3);
}

} // namespace

namespace {

// The titles of the dialogs closed from a timer, as a user cancels them.
std::vector<std::wstring> g_cancelledDialogs;

BOOL CALLBACK CancelDialog(HWND in_window, LPARAM)
{
    wchar_t className[64] = {};
    ::GetClassNameW(in_window, className, 64);
    if (std::wstring(className) != L"#32770" || !::IsWindowVisible(in_window)) return TRUE;
    wchar_t title[256] = {};
    ::GetWindowTextW(in_window, title, 256);
    g_cancelledDialogs.push_back(title);
    ::PostMessageW(in_window, WM_COMMAND, IDCANCEL, 0);
    return TRUE;
}

void CALLBACK CancelDialogs(HWND, UINT, UINT_PTR, DWORD) { ::EnumThreadWindows(::GetCurrentThreadId(), CancelDialog, 0); }

// Wine has no printer here, so the page itself is tested through the metafile above.
TEST(PrintCommissioningSheet, AsksForAPrinterAndPrintsNothingWhenCancelledOrWithoutAPrinter)
{
    const HWND owner = ::CreateWindowExW(0, L"STATIC", L"owner", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                                        ::GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(owner, nullptr);
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 100, CancelDialogs);
    const TSheetPrinting printing = PrintCommissioningSheet(owner, Content());
    ::KillTimer(nullptr, timer);
    DWORD length = 0;
    const bool printerInstalled = ::GetDefaultPrinterW(nullptr, &length) || ::GetLastError() == ERROR_INSUFFICIENT_BUFFER;
    EXPECT_EQ(printing, printerInstalled ? TSheetPrinting::Cancelled : TSheetPrinting::NoPrinter);
    ::DestroyWindow(owner);
    ASSERT_EQ(g_cancelledDialogs.size(), 1u);
    EXPECT_FALSE(g_cancelledDialogs[0].empty());
}

} // namespace
