#pragma once

// The main window (offscreen, real audio engine on the dummy driver) with the
// learning windows opened from its Practice menu. The course starts at lesson 2
// (K and M) at 40 WPM, so that a session has something to hear within a second.
#include "settings/DataFolder.h"
#include "practice/CourseMenu.h"
#include "practice/CourseWindow.h"
#include "practice/SendingWindow.h"
#include "player/FlowFixture.h"
#include "settings/IniFile.h"
#include "practice/DrillWindow.h"
#include "practice/StatsWindow.h"
#include "support/TestSupport.h"
#include "practice/ExportAudioWindow.h"
#include "practice/PracticeMenu.h"

#include <QApplication>
#include <QTest>

namespace ditmora::test {

class PracticeFixture : public FlowFixture {
protected:
    void SetUp() override
    {
        writeCourseSettings();
        FlowFixture::SetUp();
    }

    void TearDown() override
    {
        // The windows the menu made are closed before the main window goes.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != form.get() && w->isVisible())
                w->close();
        FlowFixture::TearDown();
    }

    static void writeCourseSettings()
    {
        const QString path = app::settingsPath(app::ProgramFolder());
        settings::IniFile ini;
        ini.load(path);
        const std::pair<const char*, const char*> values[] = {
            {"Lesson", "2"},         {"CharacterWpm", "40"}, {"EffectiveWpm", "40"},     {"Voice", "0"},
            {"GroupLength", "3"},    {"RiseMs", "5"},        {"SessionMinutes", "0.5"}, {"Spacing", "farnsworth"},
            {"AutoAdvance", "0"},    {"Order", "lcwo"},
        };
        for (const auto& [key, value] : values)
            ini.setValue("KochCourse", key, value);
        ini.save(path);
    }

    course::CourseWindow* openCourse()
    {
        form->practiceMenu->course()->openCourse();
        return form->practiceMenu->course()->window();
    }

    template <typename W>
    W* topLevel()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* found = qobject_cast<W*>(w))
                return found;
        return nullptr;
    }

    stats::StatsWindow* openStatistics()
    {
        form->practiceMenu->showStatistics();
        return topLevel<stats::StatsWindow>();
    }

    stats::DrillWindow* openDrill()
    {
        form->practiceMenu->showDrill();
        return topLevel<stats::DrillWindow>();
    }

    keying::SendingWindow* openSending()
    {
        form->practiceMenu->showSending();
        return topLevel<keying::SendingWindow>();
    }
};

}  // namespace ditmora::test
