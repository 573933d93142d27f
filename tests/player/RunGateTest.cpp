#include "player/RunGate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using ditmora::player::RunGate;

namespace {

// A run that, while it "plays", lets further presses arrive inside it, as the
// window's event handling inside a playing loop does.
struct Recorder {
    std::vector<std::string> log;
    int depth = 0;
    int deepest = 0;
    int stops = 0;
};

}  // namespace

TEST(RunGate, APressDuringARunWaitsAndOnlyTheLastOnePlays)
{
    Recorder r;
    RunGate gate([&r] { ++r.stops; });
    auto run = [&](const std::string& name, std::function<void()> inside = {}) {
        return [&r, name, inside] {
            r.deepest = std::max(r.deepest, ++r.depth);
            r.log.push_back(name);
            if (inside)
                inside();
            --r.depth;
        };
    };
    gate.start(run("first", [&] {
        for (int i = 0; i < 10000; ++i)
            gate.start(run("press " + std::to_string(i)));
    }));

    EXPECT_EQ(r.log, (std::vector<std::string>{"first", "press 9999"}));
    EXPECT_EQ(r.deepest, 1);
    EXPECT_EQ(r.stops, 10000);
    EXPECT_FALSE(gate.running());
}

TEST(RunGate, PressesInsideAKeptPressAreKeptInTurn)
{
    std::vector<int> order;
    RunGate gate([] {});
    gate.start([&] {
        order.push_back(1);
        gate.start([&] {
            order.push_back(2);
            gate.start([&] { order.push_back(3); });
        });
    });
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(RunGate, AStopDropsTheKeptPress)
{
    std::vector<int> order;
    RunGate gate([] {});
    gate.start([&] {
        order.push_back(1);
        gate.start([&] { order.push_back(2); });
        gate.cancelPending();
    });
    gate.start([&] { order.push_back(3); });
    EXPECT_EQ(order, (std::vector<int>{1, 3}));
}
