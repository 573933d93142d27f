/*
 * Checks two device-choice functions against tables of cases, each traced by its name. scanDevices
 * keeps the reported output names up to and including the first headset, which the cases show
 * found in any letter case and under "Headphones" too, blanks every name after it and reports
 * whether one was found. matchOutput returns the index of the first non-empty name contained in
 * the output's name, comparing letter case exactly, or -1 when none fits.
 */
#include "speech/DeviceChoice.h"

#include <gtest/gtest.h>

using namespace ditmora::speech;

namespace {

TEST(DeviceChoice, ScanStopsAtTheFirstHeadsetAndLeavesTheRestEmpty)
{
    struct Case {
        const char* name;
        QStringList reported;
        QStringList names;
        bool headset;
    };
    // Blanked names keep their place, so the scanned list has the reported length and an index
    // still points at the same device.
    const Case cases[] = {
        {"no devices", {}, {}, false},
        {"speakers only", {"Built-in Audio", "HDMI"}, {"Built-in Audio", "HDMI"}, false},
        {"headset in the middle", {"Built-in", "USB HEADSET", "HDMI"}, {"Built-in", "USB HEADSET", ""}, true},
        {"any letter case", {"Jabra Headphones"}, {"Jabra Headphones"}, true},
        {"first of two headsets", {"Headset A", "headset B"}, {"Headset A", ""}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DeviceScan scan = scanDevices(c.reported);
        EXPECT_EQ(scan.names, c.names);
        EXPECT_EQ(scan.headset, c.headset);
    }
}

TEST(DeviceChoice, MatchesTheFirstNameTheOutputNameContains)
{
    struct Case {
        const char* name;
        QStringList names;
        QString output;
        int index;
    };
    // In "first that fits", "Audio" at index 0 is already contained in the output name, so 0 wins
    // although index 1 matches exactly.
    const Case cases[] = {
        {"exact", {"Built-in", "HDMI"}, "HDMI", 1},
        {"contained", {"Built-in Audio", "HDMI"}, "Speakers (Built-in Audio Analog Stereo)", 0},
        {"first that fits", {"Audio", "Built-in Audio"}, "Built-in Audio", 0},
        {"empty entries never match", {"", "HDMI"}, "Built-in", -1},
        {"unknown output", {"Built-in"}, "", -1},
        {"no devices", {}, "Built-in", -1},
        {"case matters", {"hdmi"}, "HDMI", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(matchOutput(c.names, c.output), c.index);
    }
}

}  // namespace
