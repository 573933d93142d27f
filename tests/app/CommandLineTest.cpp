// The command line: --help and --version answer without starting anything,
// every other argument starts the trainer.
#include "app/CommandLine.h"

#include <gtest/gtest.h>

using namespace ditmora::app;

namespace {

TEST(CommandLine, ActionByArguments)
{
    using A = CommandLineAction;
    struct Case {
        std::vector<std::string> args;
        A expected;
    } cases[] = {
        {{}, A::Run},
        {{"--version"}, A::Version},
        {{"-V"}, A::Version},
        {{"--help"}, A::Help},
        {{"-h"}, A::Help},
        {{"--version", "--help"}, A::Help},  // help wins wherever it stands
        {{"-platform", "offscreen", "--version"}, A::Version},
        {{"--unknown"}, A::Run},            // unknown ones start the trainer as before
        {{"-style", "fusion"}, A::Run},     // Qt's own options pass through
        {{"--", "--version"}, A::Run},      // after "--" nothing is an option
        {{"--versions"}, A::Run},
        {{"-v"}, A::Run},
        {{"--VERSION"}, A::Run},
        {{"render", "--help"}, A::Render},  // the renderer answers its own --help
        {{"render"}, A::Render},
        {{"--help", "render"}, A::Help},     // only as the first argument
    };
    for (const Case& c : cases) {
        std::string joined;
        for (const std::string& a : c.args)
            joined += a + " ";
        EXPECT_EQ(commandLineAction(c.args), c.expected) << joined;
    }
}

TEST(CommandLine, TextsPrinted)
{
    EXPECT_EQ(versionText(), "Ditmora v1.0.0.1b\n");
    const std::string help = helpText();
    EXPECT_EQ(help.rfind("Usage: ditmora", 0), 0u);
    EXPECT_NE(help.find("--version"), std::string::npos);
    EXPECT_EQ(help.back(), '\n');
}

}  // namespace
