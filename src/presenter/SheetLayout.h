#pragma once
// The commissioning sheet's page, laid out once for every painter: each line of text with
// its place, font and alignment, and the rules, in millimetres from the top left corner of
// an A4 page. The painter measures text (its fonts are what counts); the layout wraps long
// texts, places the rows below one another and keeps everything on the one page.

#include "SheetContent.h"

#include <string>
#include <vector>

// A font of the sheet. The family is the painter's: one plain sans-serif face for the page.
struct TSheetFont {
    double Points = 9;
    bool Bold = false;
    bool operator==(const TSheetFont& in_other) const { return Points == in_other.Points && Bold == in_other.Bold; }
};

// How the painter measures a text in a font, in millimetres on the page.
class ISheetMeasurer {
public:
    virtual ~ISheetMeasurer() = default;
    // The advance width of in_text (UTF-8) on one line.
    virtual double TextWidth(const TSheetFont& in_font, const std::string& in_text) const = 0;
    // The height of one line: ascent plus descent.
    virtual double LineHeight(const TSheetFont& in_font) const = 0;
};

enum class TSheetAlign { Left, Right };

// One line of text. Its box starts at Top, one line high (the glyphs' ascent from there);
// a right-aligned text ends at Left + Width, a left-aligned one starts at Left. The layout
// has made it fit its width.
struct TSheetText {
    double Left = 0;
    double Top = 0;
    double Width = 0;
    TSheetFont Font;
    TSheetAlign Align = TSheetAlign::Left;
    std::string Text;
};

struct TSheetRule {
    double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    double Thickness = 0; // the pen's width
};

struct TSheetLayout {
    static constexpr double PageWidth = 210; // A4 portrait
    static constexpr double PageHeight = 297;
    // The margins the layout keeps to; a printer's unprintable edge is narrower.
    static constexpr double MarginLeft = 18, MarginRight = 18, MarginTop = 15, MarginBottom = 15;
    std::string Title; // the document's title
    std::vector<TSheetText> Texts; // top-down, left to right, as the page reads
    std::vector<TSheetRule> Rules;
};

TSheetLayout LayOutSheet(const TSheetContent& in_content, const ISheetMeasurer& in_measurer);

// The lines in_text breaks into within in_width: between words or after a hyphen or a path
// separator where it can, inside a word that is longer than a line where it must, never
// inside a character. Blanks at a break are dropped; an empty text is one empty line.
std::vector<std::string> WrapSheetText(const std::string& in_text, const TSheetFont& in_font, double in_width,
                                       const ISheetMeasurer& in_measurer);
