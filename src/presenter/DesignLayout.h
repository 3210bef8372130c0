#pragma once
// The main window's design, as both front ends lay it out: each control's rectangle in
// pixels at 96 dpi (relative to its parent), its font size, its place in the Tab order and
// the window edges it keeps its distance to; and the one scaling to a denser screen.

#include <string>
#include <vector>

struct TDesignRect {
    int Left, Top, Width, Height;
    bool operator==(const TDesignRect& in_other) const
    {
        return Left == in_other.Left && Top == in_other.Top && Width == in_other.Width && Height == in_other.Height;
    }
};

// The edges a control keeps its design distance to when the window is resized.
enum TAnchor : unsigned { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };

struct TControlDesign {
    const char* Name;
    const char* Parent; // "" for the window's client area
    TDesignRect Rect;
    int FontPoints;      // the window's font is 8 pt
    int TabOrder;        // within its parent; -1: no Tab stop
    unsigned Anchors;    // TAnchor bits
};

// The client area at design size: the controls reach x 754 and y 385; the status bar, one
// line along the bottom edge, lies below them.
inline constexpr int DesignClientWidth = 754;
inline constexpr int DesignClientHeight = 385;
inline constexpr int DesignStatusBarHeight = 19;
inline constexpr int DesignFontPoints = 8;
// The control that has the focus when the window opens: the first field, where a technician
// starts typing.
inline constexpr const char* DesignStartFocus = "seIMax";
// The word table's two columns.
inline constexpr int DesignKeyColumnWidth = 82;
inline constexpr int DesignValueColumnWidth = 163;

// Every placed control of the main window, parents before their children.
const std::vector<TControlDesign>& MainWindowDesign();
// The controls Tab visits, in order: the window's Tab stops by their Tab order, a stop that
// holds controls (the panel) replaced by its own stops.
std::vector<const TControlDesign*> DesignTabWalk();
// The control of that name; throws std::out_of_range for a name the design does not have.
const TControlDesign& DesignOf(const std::string& in_name);

// The factor from design pixels to a screen of in_dotsPerInch; never below 1.
double DesignScale(double in_dotsPerInch);
// Design pixels on the screen, rounded to the nearest pixel.
int ScaledPixels(int in_designPixels, double in_scale);

// Where an anchored control goes in a parent of in_parentWidth × in_parentHeight (screen
// pixels): each anchored edge keeps its scaled design distance to the parent's edge.
TDesignRect AnchoredRect(const TControlDesign& in_control, int in_parentWidth, int in_parentHeight,
                         int in_designParentWidth, int in_designParentHeight, double in_scale);
