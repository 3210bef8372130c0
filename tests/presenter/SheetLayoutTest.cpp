// The commissioning sheet's page as the layout places it, measured by a fake painter whose
// characters all have one width: long names wrap within the page, nothing overlaps or leaves
// the page, every text is there in reading order.

#include "presenter/SheetLayout.h"
#include "presenter/Texts.h"
#include "Utf8Text.h"

#include "SampleSheet.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Every character is a fifth of its point size wide in millimetres (bold a tenth wider), a
// line 0.4 of it high: a 9 pt line holds 74 characters in the column of a row's text.
class TFixedWidthMeasurer : public ISheetMeasurer {
public:
    double TextWidth(const TSheetFont& in_font, const std::string& in_text) const override
    {
        std::size_t characters = 0;
        for (std::size_t pos = 0; pos < in_text.size(); ++characters) NextCodePoint(in_text, pos);
        return static_cast<double>(characters) * in_font.Points * (in_font.Bold ? 0.22 : 0.2);
    }
    double LineHeight(const TSheetFont& in_font) const override { return in_font.Points * 0.4; }
};

const TFixedWidthMeasurer Measurer;

struct TBox {
    double Left, Top, Right, Bottom;
};

TBox InkOf(const TSheetText& in_text)
{
    const double width = Measurer.TextWidth(in_text.Font, in_text.Text);
    const double left = in_text.Align == TSheetAlign::Right ? in_text.Left + in_text.Width - width : in_text.Left;
    return {left, in_text.Top, left + width, in_text.Top + Measurer.LineHeight(in_text.Font)};
}

// The page's texts joined in their order, with a blank between two.
std::string Reading(const TSheetLayout& in_layout)
{
    std::string text;
    for (const TSheetText& line : in_layout.Texts) text += line.Text + ' ';
    return text;
}

TSheetContent Ordinary() { return SampleSheetContent("/dev/ttyUSB0"); }

// As long as each text can get: a port path and a file name far longer than a line, the
// dialog's longest notes, one word longer than a line, blanks only.
TSheetContent Longest()
{
    TSheetContent content = Ordinary();
    content.Port = "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0-on-the-test-bench-behind-the-"
                   "press-in-hall-three-of-the-second-works";
    content.Origin = ValuesOriginText(TValuesOrigin{
        TValuesOrigin::TKind::Loaded,
        "/home/techniker/Inbetriebnahmen/2026/Werk 2/Halle 3/Presse 7/"
        "Einheit_17_nach_dem_Ventiltausch_und_der_neuen_Justierung_des_LVDT_und_der_Regelparameter.hdr",
        {}}, TLanguage::German);
    content.Notes.Device = std::string(80, 'X');
    content.Notes.Place = std::string(80, ' ');
    content.Notes.Name = "Ä" + std::string(78, 'W') + "Ö";
    std::string remark;
    while (remark.size() < 300) remark += "Übergabe an Schicht B nach Probelauf; ";
    content.Notes.Remark = remark;
    return content;
}

// Names no window offers: a port and a file of a thousand characters, notes longer than the
// dialog takes.
TSheetContent Excessive()
{
    TSheetContent content = Longest();
    std::string path;
    while (path.size() < 1000) path += "/Ordner-mit-langem-Namen";
    content.Port = path;
    content.Origin = ValuesOriginText(TValuesOrigin{TValuesOrigin::TKind::Saved, path + ".hdr", {}}, TLanguage::German);
    content.Notes.Device = content.Notes.Place = content.Notes.Name = path;
    content.Notes.Remark += content.Notes.Remark;
    return content;
}

TEST(SheetLayout, KeepsEveryTextOnThePageInsideTheMarginsAndNoTwoTextsOverlap)
{
    TSheetContent empty;
    const std::pair<const char*, TSheetContent> cases[] = {
        {"ordinary", Ordinary()}, {"longest", Longest()}, {"excessive", Excessive()}, {"empty", empty}};
    for (const auto& [what, content] : cases) {
        SCOPED_TRACE(what);
        const TSheetLayout layout = LayOutSheet(content, Measurer);
        std::vector<TBox> boxes;
        for (const TSheetText& text : layout.Texts) {
            SCOPED_TRACE(text.Text);
            const TBox box = InkOf(text);
            EXPECT_GE(box.Left, TSheetLayout::MarginLeft - 1e-9);
            EXPECT_LE(box.Right, TSheetLayout::PageWidth - TSheetLayout::MarginRight + 1e-9);
            EXPECT_GE(box.Top, TSheetLayout::MarginTop - 1e-9);
            EXPECT_LE(box.Bottom, TSheetLayout::PageHeight - TSheetLayout::MarginBottom + 1e-9);
            for (const TBox& other : boxes) {
                const bool apart = box.Right <= other.Left || other.Right <= box.Left || box.Bottom <= other.Top
                                   || other.Bottom <= box.Top;
                EXPECT_TRUE(apart) << "overlaps a text at " << other.Left << ", " << other.Top;
            }
            boxes.push_back(box);
        }
        for (const TSheetRule& rule : layout.Rules) {
            EXPECT_GE(std::min(rule.X1, rule.X2), TSheetLayout::MarginLeft);
            EXPECT_LE(std::max(rule.X1, rule.X2), TSheetLayout::PageWidth - TSheetLayout::MarginRight + 1e-9);
            EXPECT_LE(std::max(rule.Y1, rule.Y2), TSheetLayout::PageHeight - TSheetLayout::MarginBottom);
            EXPECT_GT(rule.Thickness, 0);
        }
    }
}

TEST(SheetLayout, SaysEverythingInReadingOrder)
{
    EXPECT_TRUE(ReadsInOrder(Reading(LayOutSheet(Ordinary(), Measurer)), SampleSheetReading("/dev/ttyUSB0")));
}

TEST(SheetLayout, WrapsLongNamesWithinTheColumnAndTheRowsBelowMoveDown)
{
    const TSheetContent content = Longest();
    const TSheetLayout layout = LayOutSheet(content, Measurer);
    // A wrapped text reads as one again when its lines are joined (no character lost).
    std::string joined;
    for (const TSheetText& text : layout.Texts) joined += text.Text;
    for (const std::string* name : {&content.Port, &content.Notes.Device, &content.Notes.Name})
        EXPECT_NE(joined.find(*name), std::string::npos) << *name;
    const std::string file = "/home/techniker/Inbetriebnahmen/2026/Werk2/Halle3/Presse7/Einheit_17";
    std::string withoutBlanks = joined;
    withoutBlanks.erase(std::remove(withoutBlanks.begin(), withoutBlanks.end(), ' '), withoutBlanks.end());
    EXPECT_NE(withoutBlanks.find(file), std::string::npos);

    const auto find = [&](const std::string& in_text) {
        return std::find_if(layout.Texts.begin(), layout.Texts.end(),
                            [&](const TSheetText& in_line) { return in_line.Text == in_text; });
    };
    const auto port = find("Port");
    const auto line = find("Leitung");
    ASSERT_NE(port, layout.Texts.end());
    ASSERT_NE(line, layout.Texts.end());
    // The port takes two lines of the column beside its label; the next row starts below both.
    const auto portLines = std::count_if(layout.Texts.begin(), layout.Texts.end(), [&](const TSheetText& in_line) {
        return in_line.Left > port->Left && in_line.Top >= port->Top && in_line.Top < line->Top;
    });
    EXPECT_EQ(portLines, 2);
    EXPECT_GE(line->Top - port->Top, 2 * Measurer.LineHeight(port->Font));
    // The path broke after a separator, not inside a name.
    const auto first = std::find_if(port + 1, layout.Texts.end(), [&](const TSheetText& in_line) {
        return in_line.Text.rfind("/dev/", 0) == 0;
    });
    ASSERT_NE(first, layout.Texts.end());
    EXPECT_TRUE(first->Text.back() == '-' || first->Text.back() == '/') << first->Text;
}

TEST(SheetLayout, ATextTooLongForItsPlaceEndsInAnEllipsis)
{
    const TSheetLayout layout = LayOutSheet(Excessive(), Measurer);
    const auto label = std::find_if(layout.Texts.begin(), layout.Texts.end(),
                                    [](const TSheetText& in_text) { return in_text.Text == "Leitung"; });
    ASSERT_NE(label, layout.Texts.end());
    // Port, then three lines of its path, the last one cut short.
    EXPECT_EQ((label - 4)->Text, "Port");
    EXPECT_EQ((label - 1)->Text.substr((label - 1)->Text.size() - 3), "\u2026") << (label - 1)->Text;
}

TEST(SheetLayout, ARemarkTooLongForItsBoxEndsInAnEllipsisAboveTheSignature)
{
    TSheetContent content = Ordinary();
    content.Notes.Remark.clear();
    for (int i = 0; i < 200; ++i) content.Notes.Remark += "Messwert " + std::to_string(i) + " notiert. ";
    const TSheetLayout layout = LayOutSheet(content, Measurer);
    const auto signature = std::find_if(layout.Texts.begin(), layout.Texts.end(),
                                        [](const TSheetText& in_text) { return in_text.Text == "Unterschrift"; });
    ASSERT_NE(signature, layout.Texts.end());
    const TSheetText& last = *(signature - 2); // before "Ort, Datum" and "Unterschrift"
    EXPECT_EQ(last.Text.substr(last.Text.size() - 3), "\u2026") << last.Text;
    EXPECT_LE(InkOf(last).Right, TSheetLayout::PageWidth - TSheetLayout::MarginRight);
    double lowestRule = 0;
    for (const TSheetRule& rule : layout.Rules) lowestRule = std::max(lowestRule, rule.Y1);
    EXPECT_LT(InkOf(last).Bottom, lowestRule);
}

TEST(SheetLayout, SpeaksTheChosenLanguage)
{
    TSheetContent content = Ordinary();
    content.Language = TLanguage::English;
    const std::string text = Reading(LayOutSheet(content, Measurer));
    for (const char* expected : {"Commissioning sheet", "Created: 2026-12-13 09:30", "Where the values come from",
                                 "Header words (hex and decimal)", "Signature"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
}

TEST(WrapSheetText, BreaksBetweenWordsAfterSeparatorsAndInsideWordsOnlyWhenItMust)
{
    const TSheetFont font{10, false}; // 2 mm a character
    struct TCase {
        const char* text;
        double width;
        std::vector<std::string> lines;
    };
    const TCase cases[] = {
        {"", 20, {""}},
        {"short", 20, {"short"}},
        {"one two three", 16, {"one two", "three"}},
        {"one   two", 12, {"one", "two"}},                 // blanks at the break go
        {"  indented", 40, {"  indented"}},                // but not at the start
        {"/dev/serial/by-id", 24, {"/dev/serial/", "by-id"}},
        {"range -5 .. 5", 14, {"range", "-5 .. 5"}},     // no break between "-" and a digit
        {"ABCDEFGHIJ", 8, {"ABCD", "EFGH", "IJ"}},
        {"ÄÖÜäöüß", 6, {"ÄÖÜ", "äöü", "ß"}},              // whole characters only
        {"a verylongwordhere b", 12, {"a", "verylo", "ngword", "here b"}},
    };
    for (const TCase& wrapCase : cases)
        EXPECT_EQ(WrapSheetText(wrapCase.text, font, wrapCase.width, Measurer), wrapCase.lines) << wrapCase.text;
}

} // namespace
