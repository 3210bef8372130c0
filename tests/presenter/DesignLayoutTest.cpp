// The window's design: a layout both front ends can follow, and its scaling.

#include "presenter/DesignLayout.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

TEST(DesignLayout, EveryControlHasOneNameSitsInsideItsParentAndTabStopsDoNotRepeat)
{
    // The empty name stands for the client area, so top-level controls are checked against its
    // size. Each rect is relative to its parent and is bounded only by the parent's width and
    // height, which is why a parent must come before its children in the design.
    std::map<std::string, TDesignRect> placed = {{"", {0, 0, DesignClientWidth, DesignClientHeight}}};
    std::map<std::string, std::set<int>> tabStops;
    for (const TControlDesign& control : MainWindowDesign()) {
        SCOPED_TRACE(control.Name);
        ASSERT_TRUE(placed.count(control.Parent)) << "parent after its child";
        const TDesignRect& parent = placed[control.Parent];
        const TDesignRect& rect = control.Rect;
        EXPECT_GE(rect.Left, 0);
        EXPECT_GE(rect.Top, 0);
        EXPECT_LE(rect.Left + rect.Width, parent.Width);
        EXPECT_LE(rect.Top + rect.Height, parent.Height);
        EXPECT_TRUE(placed.emplace(control.Name, rect).second) << "named twice";
        // A negative TabOrder marks a control that Tab skips. The other numbers must be unique
        // among the controls that share a parent, not across the whole window.
        if (control.TabOrder >= 0) {
            EXPECT_TRUE(tabStops[control.Parent].insert(control.TabOrder).second);
        }
    }
    // The design's Tab order: the five buttons, then the panel with the group, the box and
    // the nine fields.
    EXPECT_EQ(tabStops[""], (std::set<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(tabStops["panelSettings"].size(), 11u);
    // seD comes last in the walk, and the panel has eleven distinct non-negative stops, so its 10
    // means the panel's stops run from 0 to 10.
    EXPECT_EQ(DesignOf("seD").TabOrder, 10);
    EXPECT_EQ(DesignOf("seIMax").Rect, (TDesignRect{290, 6, 82, 26}));
    // An unknown name throws std::out_of_range rather than returning an empty design.
    EXPECT_THROW(DesignOf("seNothing"), std::out_of_range);
}

TEST(DesignLayout, TabVisitsTheButtonsThenThePanelsControlsInTheirOrder)
{
    std::vector<std::string> walk;
    // DesignTabWalk yields pointers to the stops in the order Tab visits them, which here means
    // the window's buttons before the panel's controls.
    for (const TControlDesign* stop : DesignTabWalk()) walk.push_back(stop->Name);
    EXPECT_EQ(walk, (std::vector<std::string>{"btnComPortSettings", "btnScanComPorts", "btnReadHeader",
                                              "btnWriteHeader", "btnWriteToEEPROM", "rgInputMode", "cbLVDT", "seIMax",
                                              "seOffset", "seGain", "seDitherAmp", "seDitherFreq", "seLVDTOffset",
                                              "seP", "seI", "seD"}));
}

TEST(DesignLayout, ScalingFollowsTheScreenButNeverShrinks)
{
    // The scale is dpi over 96 with 1.0 as its floor: 120 gives 1.25, while 72 would give 0.75 and
    // so stays at 1.0.
    const std::pair<double, double> scales[] = {{96, 1.0}, {72, 1.0}, {120, 1.25}, {144, 1.5}, {192, 2.0}};
    for (const auto& [dpi, scale] : scales) EXPECT_DOUBLE_EQ(DesignScale(dpi), scale) << dpi;
    struct TCase {
        int pixels;
        double scale;
        int scaled;
    };
    // Scaled sizes round to the nearest pixel, halves up: 137 x 1.25 = 171.25 gives 171, 25 x 1.5
    // = 37.5 gives 38, 19 x 1.25 = 23.75 gives 24, and a single pixel at 1.5 becomes 2.
    const TCase cases[] = {{137, 1.0, 137}, {137, 1.25, 171}, {25, 1.5, 38}, {1, 1.5, 2}, {0, 2.0, 0}, {19, 1.25, 24}};
    for (const TCase& c : cases) EXPECT_EQ(ScaledPixels(c.pixels, c.scale), c.scaled) << c.pixels << " x " << c.scale;
}

TEST(DesignLayout, TheWordTableKeepsItsDistanceToAllFourEdges)
{
    const TControlDesign& table = DesignOf("ValueListEditor");
    const auto place = [&](int in_width, int in_height, double in_scale) {
        return AnchoredRect(table, in_width, in_height, DesignClientWidth, DesignClientHeight, in_scale);
    };
    // Left and top stay put while width and height absorb the window's growth, so 100 more pixels
    // of width and 50 more of height add exactly that to the table. At 1.5, 1131 by 578 is 754 by
    // 385 scaled, 503 x 1.5 = 754.5 rounds to 755, and that leaves 1131 - 755 = 376 of width.
    EXPECT_EQ(place(754, 385, 1.0), (TDesignRect{503, 31, 251, 331}));
    EXPECT_EQ(place(854, 435, 1.0), (TDesignRect{503, 31, 351, 381}));
    EXPECT_EQ(place(1131, 578, 1.5), (TDesignRect{755, 47, 376, 496}));
    EXPECT_EQ(place(300, 40, 1.0), (TDesignRect{503, 31, 0, 0})); // never a negative size
    // A control anchored at its top left keeps its scaled place and size.
    EXPECT_EQ(AnchoredRect(DesignOf("btnScanComPorts"), 2000, 2000, DesignClientWidth, DesignClientHeight, 1.5),
              (TDesignRect{215, 0, 51, 38}));
}

} // namespace
