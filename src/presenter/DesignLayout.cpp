/*
 * Holds the main window's design as one table, built on first use, and derives from it the Tab
 * walk, lookups by name and the placement on a real screen. MakeDesign lists the fixed controls,
 * then adds three controls for each settings row of the panel. AnchoredRect scales design pixels
 * by the DesignScale factor and places each axis through AnchoredSpan.
 */
#include "DesignLayout.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

constexpr unsigned TopLeft = akLeft | akTop;

// Name labels are right-aligned and end at x 284; range labels reach the panel's edge, as
// labels that size themselves to their text would.
constexpr int NameLeft = 100, NameWidth = 184, SpinLeft = 290, RangeLeft = 378, RangeWidth = 117, LabelHeight = 18;

std::vector<TControlDesign> MakeDesign()
{
    std::vector<TControlDesign> design = {
        {"btnComPortSettings", "", {0, 0, 137, 25}, 8, 1, TopLeft},
        {"btnScanComPorts", "", {143, 0, 34, 25}, 8, 2, TopLeft},
        {"btnReadHeader", "", {0, 31, 177, 25}, 8, 3, TopLeft},
        {"btnWriteHeader", "", {0, 62, 177, 26}, 8, 4, TopLeft},
        {"btnWriteToEEPROM", "", {0, 94, 177, 26}, 8, 5, TopLeft},
        {"imgLogo", "", {183, 2, 314, 75}, 8, -1, TopLeft},
        {"lbLinkHomepage", "", {183, 83, 314, 16}, 10, -1, TopLeft},
        {"lbSupportedType", "", {184, 104, 313, 16}, 10, -1, TopLeft},
        {"panelSettings", "", {0, 126, 497, 259}, 10, 6, TopLeft},
        {"ValueListEditor", "", {503, 31, 251, 331}, 8, -1, akLeft | akTop | akRight | akBottom},
        {"rgInputMode", "panelSettings", {8, 6, 89, 75}, 10, 0, TopLeft},
        {"cbLVDT", "panelSettings", {16, 93, 81, 17}, 10, 1, TopLeft},
    };
    struct TRow {
        const char* name;
        int nameTop;
        const char* spin;
        int spinTop;
        const char* range;
        int rangeTop;
    };
    const TRow rows[] = {
        {"lbIMax", 10, "seIMax", 6, "lbIMax_MinMax", 10},
        {"lbOffset", 36, "seOffset", 32, "lbOffset_MinMax", 36},
        {"lbGain", 62, "seGain", 58, "lbGain_MinMax", 62},
        {"lbDitherAmp", 88, "seDitherAmp", 84, "lbDitherAmp_MinMax", 88},
        {"lbDitherFreq", 114, "seDitherFreq", 110, "lbDitherFreq_MinMax", 114},
        {"lbLVDTOffset", 142, "seLVDTOffset", 136, "lbLVDTOffset_MinMax", 140},
        {"lbP", 168, "seP", 162, "lbP_MinMax", 166},
        {"lbI", 192, "seI", 188, "lbI_MinMax", 192},
        {"lbD", 220, "seD", 214, "lbD_MinMax", 220},
    };
    // Within panelSettings, rgInputMode and cbLVDT hold Tab orders 0 and 1, so the nine spin edits
    // take 2 to 10 in row order; labels get -1 and are no Tab stops.
    int tabOrder = 2;
    for (const TRow& row : rows) {
        // Spin edits are 26 high and labels 18, so in most rows a label 4 pixels below its spin
        // sits centred beside it, as in the first row (10 against 6).
        design.push_back({row.name, "panelSettings", {NameLeft, row.nameTop, NameWidth, LabelHeight}, 10, -1, TopLeft});
        design.push_back({row.spin, "panelSettings", {SpinLeft, row.spinTop, 82, 26}, 10, tabOrder++, TopLeft});
        design.push_back(
            {row.range, "panelSettings", {RangeLeft, row.rangeTop, RangeWidth, LabelHeight}, 10, -1, TopLeft});
    }
    return design;
}

// One axis: the start and the length.
std::pair<int, int> AnchoredSpan(bool in_start, bool in_end, int in_position, int in_length, int in_parentLength,
                                 int in_designParentLength, double in_scale)
{
    const int start = ScaledPixels(in_position, in_scale);
    const int endDistance = ScaledPixels(in_designParentLength - in_position - in_length, in_scale);
    const int length = ScaledPixels(in_length, in_scale);
    // With both edges anchored, the length stretches with the parent. At scale 1 in a client 900
    // pixels wide, ValueListEditor (left 503, width 251, gap 754 − 503 − 251 = 0) gets 900 − 503 −
    // 0 = 397. A parent that is too small gives length 0, not a negative one.
    if (in_start && in_end) return {start, std::max(0, in_parentLength - start - endDistance)};
    // With only the far edge anchored, the control keeps its length and moves with that edge.
    if (in_end) return {in_parentLength - endDistance - length, length};
    // With only the start anchored, or no anchor on this axis, the control keeps its scaled
    // position and length.
    return {start, length};
}

} // namespace

const std::vector<TControlDesign>& MainWindowDesign()
{
    // Built once, on the first call; the pointers and references that DesignTabWalk and DesignOf
    // hand out point into this table for the rest of the program.
    static const std::vector<TControlDesign> design = MakeDesign();
    return design;
}

namespace {

void AppendTabStops(const std::string& in_parent, std::vector<const TControlDesign*>& ref_walk)
{
    std::vector<const TControlDesign*> stops;
    for (const TControlDesign& control : MainWindowDesign())
        if (control.TabOrder >= 0 && in_parent == control.Parent) stops.push_back(&control);
    // stable_sort keeps design order among stops of equal Tab order.
    std::stable_sort(stops.begin(), stops.end(), [](const TControlDesign* in_a, const TControlDesign* in_b) {
        return in_a->TabOrder < in_b->TabOrder;
    });
    for (const TControlDesign* stop : stops) {
        // A stop that is any control's parent is replaced by its own stops. So panelSettings
        // (order 6) yields rgInputMode, cbLVDT and seIMax to seD after btnWriteToEEPROM.
        const bool holdsControls =
            std::any_of(MainWindowDesign().begin(), MainWindowDesign().end(),
                        [&](const TControlDesign& in_control) { return stop->Name == std::string(in_control.Parent); });
        if (holdsControls)
            AppendTabStops(stop->Name, ref_walk);
        else
            ref_walk.push_back(stop);
    }
}

} // namespace

std::vector<const TControlDesign*> DesignTabWalk()
{
    std::vector<const TControlDesign*> walk;
    AppendTabStops("", walk);
    return walk;
}

const TControlDesign& DesignOf(const std::string& in_name)
{
    for (const TControlDesign& control : MainWindowDesign())
        if (in_name == control.Name) return control;
    throw std::out_of_range("no control " + in_name + " in the window's design");
}

// 96 dpi gives 1.0 and 144 gives 1.5; a screen below 96 dpi, such as 72, still gets 1.0.
double DesignScale(double in_dotsPerInch) { return std::max(1.0, in_dotsPerInch / 96.0); }

int ScaledPixels(int in_designPixels, double in_scale)
{
    // lround rounds halves away from zero: 137 at scale 1.5 is 205.5 and gives 206.
    return static_cast<int>(std::lround(in_designPixels * in_scale));
}

TDesignRect AnchoredRect(const TControlDesign& in_control, int in_parentWidth, int in_parentHeight,
                         int in_designParentWidth, int in_designParentHeight, double in_scale)
{
    const TDesignRect& rect = in_control.Rect;
    const auto [left, width] = AnchoredSpan(in_control.Anchors & akLeft, in_control.Anchors & akRight, rect.Left,
                                            rect.Width, in_parentWidth, in_designParentWidth, in_scale);
    const auto [top, height] = AnchoredSpan(in_control.Anchors & akTop, in_control.Anchors & akBottom, rect.Top,
                                            rect.Height, in_parentHeight, in_designParentHeight, in_scale);
    return {left, top, width, height};
}
