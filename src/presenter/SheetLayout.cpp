#include "SheetLayout.h"

#include "HeaderWordTexts.h"
#include "Texts.h"
#include "Utf8Text.h"

#include "SettingsFields.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace {

constexpr double Width = TSheetLayout::PageWidth - TSheetLayout::MarginLeft - TSheetLayout::MarginRight;
constexpr double Bottom = TSheetLayout::PageHeight - TSheetLayout::MarginBottom;
constexpr double PointMm = 25.4 / 72;
// What keeps the page one: a row's text takes three lines at most, the remark shrinks to
// leave room to sign above the signature line.
constexpr std::size_t MaxRowLines = 3;
constexpr double RemarkBox = 22;
constexpr double SigningSpace = 12;
constexpr double SignatureLine = Bottom - 20;

// ref_text without its last character, all of its bytes.
void DropLastCharacter(std::string& ref_text)
{
    std::size_t start = 0;
    for (std::size_t pos = 0; pos < ref_text.size();) {
        start = pos;
        NextCodePoint(ref_text, pos);
    }
    ref_text.erase(start);
}

// Lays the page out top-down; m_y is where the next row starts.
class TSheetBuilder {
public:
    TSheetBuilder(const TSheetContent& in_content, const ISheetMeasurer& in_measurer)
        : m_content(in_content), m_measurer(in_measurer)
    {
        m_layout.Title = Text(TText::SheetTitle, m_content.Language);
    }

    TSheetLayout Build()
    {
        Title();
        Port();
        Fields();
        Words();
        Notes();
        Signature();
        return std::move(m_layout);
    }

private:
    void SetFont(double in_points, double in_lineMm, bool in_bold = false)
    {
        m_font = {in_points, in_bold};
        m_lineMm = in_lineMm;
    }

    double LineHeight() const { return m_measurer.LineHeight(m_font); }

    void Add(double in_left, double in_top, double in_width, const std::string& in_text,
             TSheetAlign in_align = TSheetAlign::Left)
    {
        m_layout.Texts.push_back({TSheetLayout::MarginLeft + in_left, in_top, in_width, m_font, in_align, in_text});
    }

    // One line of text at column in_left (from the left margin), in_width wide, in the
    // middle of the row's height.
    void Cell(double in_left, double in_width, const std::string& in_text, TSheetAlign in_align = TSheetAlign::Left)
    {
        Add(in_left, m_y + std::max(0.0, (m_lineMm - LineHeight()) / 2), in_width, in_text, in_align);
    }

    // Lines of in_text from in_top down in the column from in_left to the right margin,
    // at most in_maxLines of them; a text cut short ends in "…".
    double Paragraph(double in_left, double in_top, const std::string& in_text, std::size_t in_maxLines = 0)
    {
        const double width = Width - in_left;
        std::vector<std::string> lines = WrapSheetText(in_text, m_font, width, m_measurer);
        if (in_maxLines != 0 && lines.size() > in_maxLines) {
            lines.resize(in_maxLines);
            std::string& last = lines.back();
            const std::string ellipsis = "\u2026";
            while (!last.empty() && m_measurer.TextWidth(m_font, last + ellipsis) > width) DropLastCharacter(last);
            last += ellipsis;
        }
        double top = in_top;
        for (const std::string& line : lines) {
            Add(in_left, top, width, line);
            top += LineHeight();
        }
        return top;
    }

    // A label and its text in the column from in_textLeft to the right margin. A long text
    // (a port's path, a file name) wraps within the column and the next row starts below it.
    void Row(double in_textLeft, const std::string& in_label, const std::string& in_text, double in_gap = 0)
    {
        Cell(0, in_textLeft, in_label);
        // The first line sits where a single one would.
        const double end =
            Paragraph(in_textLeft, m_y + std::max(0.0, (m_lineMm - LineHeight()) / 2), in_text, MaxRowLines);
        m_y = std::max(m_y + m_lineMm, end) + in_gap;
    }

    void Rule(double in_left, double in_right, double in_points)
    {
        m_layout.Rules.push_back({TSheetLayout::MarginLeft + in_left, m_y, TSheetLayout::MarginLeft + in_right, m_y,
                                  in_points * PointMm});
    }

    void Section(TText in_title)
    {
        m_y += 3;
        SetFont(11, 7, true);
        Cell(0, Width, Text(in_title, m_content.Language));
        m_y += m_lineMm;
        Rule(0, Width, 0.5);
        m_y += 1;
        SetFont(9, 5);
    }

    void Title()
    {
        SetFont(16, 10, true);
        Cell(0, Width, Text(TText::SheetTitle, m_content.Language));
        m_y += m_lineMm;
        SetFont(9, 5);
        Cell(0, Width, m_content.Caption);
        const std::string created = FormatLocalTime(Text(TText::SheetTimeFormat, m_content.Language), m_content.Created);
        Cell(0, Width, FormatText(TText::SheetCreated, {created}, m_content.Language), TSheetAlign::Right);
        m_y += m_lineMm + 1;
        Rule(0, Width, 1.0);
    }

    void Port()
    {
        Section(TText::SheetInterface);
        Row(40, Text(TText::SheetPort, m_content.Language), m_content.Port);
        Row(40, Text(TText::SheetLine, m_content.Language), m_content.LineSettings);
    }

    void Fields()
    {
        Section(TText::SheetSettings);
        Row(40, Text(TText::SheetOrigin, m_content.Language), m_content.Origin, 1);
        const double columns[] = {0, 50, 90, 120, 160};
        const double widths[] = {50, 40, 30, 40, Width - 160};
        SetFont(9, 5, true);
        const TText titles[] = {TText::SheetField, TText::SheetValue, TText::SheetWord, TText::SheetLimits,
                                TText::SheetStep};
        for (std::size_t column = 0; column < std::size(titles); ++column)
            Cell(columns[column], widths[column], Text(titles[column], m_content.Language));
        m_y += m_lineMm;
        SetFont(9, 5);
        for (const TSettingsField& field : SettingsFields()) {
            Cell(columns[0], widths[0], HeaderWordFieldLabel(field.WordNumber, m_content.Language));
            Cell(columns[1], widths[1], FieldValueText(field, m_content.Header));
            Cell(columns[2], widths[2], HeaderWordText(m_content.Header.getHeaderWord(field.WordNumber)));
            if (field.Limits) {
                const TValueLimits& limits = m_content.Limits.*field.Limits;
                std::string range = std::to_string(limits.min) + " .. " + std::to_string(limits.max);
                if (*field.Unit != '\0') range += std::string(" ") + field.Unit;
                Cell(columns[3], widths[3], range);
                Cell(columns[4], widths[4], std::to_string(limits.inc));
            } else if (field.Kind == TFieldKind::Switch) {
                Cell(columns[3], widths[3],
                     Text(m_content.Limits.EnableLVDT ? TText::SheetEnabled : TText::SheetDisabled, m_content.Language));
            }
            m_y += m_lineMm;
        }
    }

    void Words()
    {
        Section(TText::SheetWords);
        constexpr int32_t perColumn = TSettingsHeader::WordCount / 2;
        const double top = m_y;
        for (int32_t index = 1; index <= TSettingsHeader::WordCount; ++index) {
            const double left = index <= perColumn ? 0 : Width / 2;
            if (index == perColumn + 1) m_y = top;
            Cell(left, 25, HeaderWordKey(index, m_content.Language));
            Cell(left + 25, 50, HeaderWordText(m_content.Header.getHeaderWord(index)));
            m_y += m_lineMm;
        }
    }

    void Notes()
    {
        Section(TText::SheetDetails);
        const std::pair<TText, const std::string*> rows[] = {
            {TText::SheetDevice, &m_content.Notes.Device},
            {TText::SheetPlace, &m_content.Notes.Place},
            {TText::SheetName, &m_content.Notes.Name},
        };
        for (const auto& [label, value] : rows) Row(45, Text(label, m_content.Language), *value, 1);
        Cell(0, 45, Text(TText::SheetRemark, m_content.Language));
        // The remark may run over several lines; it keeps to its box so the page stays one.
        const double box = std::min(RemarkBox, SignatureLine - SigningSpace - (m_y + 1));
        const auto lines = static_cast<std::size_t>(std::max(1.0, std::floor(box / LineHeight())));
        m_y = std::max(Paragraph(45, m_y + 1, m_content.Notes.Remark, lines), m_y + 1 + box);
    }

    void Signature()
    {
        // At the foot of the page: two lines to sign on, with what goes on them below.
        m_y = std::max(m_y + SigningSpace, SignatureLine);
        Rule(0, Width / 2 - 10, 0.5);
        Rule(Width / 2, Width, 0.5);
        m_y += 1;
        SetFont(8, 5);
        Cell(0, Width / 2, Text(TText::SheetPlaceAndDate, m_content.Language));
        Cell(Width / 2, Width / 2, Text(TText::SheetSignature, m_content.Language));
    }

    const TSheetContent& m_content;
    const ISheetMeasurer& m_measurer;
    TSheetLayout m_layout;
    TSheetFont m_font;
    double m_lineMm = 5;
    double m_y = TSheetLayout::MarginTop;
};

} // namespace

std::vector<std::string> WrapSheetText(const std::string& in_text, const TSheetFont& in_font, double in_width,
                                       const ISheetMeasurer& in_measurer)
{
    const auto fits = [&](const std::string& in_line) { return in_measurer.TextWidth(in_font, in_line) <= in_width; };
    // A line may also end after a hyphen or a path separator, unless a digit follows ("-5").
    const auto pieceEnd = [&](std::size_t in_from) {
        for (std::size_t at = in_from; at < in_text.size(); ++at) {
            if (in_text[at] == ' ') return at;
            const bool separator = in_text[at] == '-' || in_text[at] == '/' || in_text[at] == '\\';
            if (separator && at + 1 < in_text.size() && in_text[at + 1] != ' '
                && !std::isdigit(static_cast<unsigned char>(in_text[at + 1])))
                return at + 1;
        }
        return in_text.size();
    };
    std::vector<std::string> lines;
    std::string line;
    std::size_t pos = 0;
    while (pos < in_text.size()) {
        // The blanks before the next piece, and the piece.
        const std::size_t start = std::min(in_text.find_first_not_of(' ', pos), in_text.size());
        const std::size_t end = pieceEnd(start);
        const std::string blanks = in_text.substr(pos, start - pos);
        const std::string piece = in_text.substr(start, end - start);
        pos = end;
        if (fits(line + blanks + piece)) {
            line += blanks + piece;
            continue;
        }
        if (!line.empty()) lines.push_back(std::move(line));
        line.clear();
        if (fits(piece)) {
            line = piece;
            continue;
        }
        // Longer than a line: broken between characters, as many on each line as fit.
        for (std::size_t at = 0; at < piece.size();) {
            const std::size_t from = at;
            NextCodePoint(piece, at);
            const std::string character = piece.substr(from, at - from);
            if (!line.empty() && !fits(line + character)) {
                lines.push_back(std::move(line));
                line.clear();
            }
            line += character;
        }
    }
    if (!line.empty() || lines.empty()) lines.push_back(line);
    return lines;
}

TSheetLayout LayOutSheet(const TSheetContent& in_content, const ISheetMeasurer& in_measurer)
{
    return TSheetBuilder(in_content, in_measurer).Build();
}
