// A rendered Koch lesson equals, sample for sample, what the course window
// hands the sound device when it plays the lesson: the introduction, then the same groups
// for the same seed, at the same Farnsworth speed and rise time.
#include "audio/AudioEngine.h"
#include "practice/CourseWindow.h"
#include "course/KochOrder.h"
#include "render/RenderFixture.h"
#include "render/TapRecorder.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ditmora;

namespace {

TEST(KochCourseWindow, TheRenderIsWhatTheCourseWindowPlays)
{
    audio::AudioEngine engine;
    engine.open();
    QTemporaryDir dir;
    const QString settingsPath = dir.filePath("ditmora.ini");
    {
        QFile file(settingsPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The name is left out: the engine's speech ends when the speech thread
        // says so, which no file can copy to the sample.
        file.write("[KochCourse]\nOrder=second\nLesson=5\nCharacterWpm=25\nEffectiveWpm=12\nSpacing=farnsworth\n"
                   "Voice=0\nGroupLength=4\nSessionMinutes=0.5\nRiseMs=4\n");
    }
    course::CourseWindow window({&engine, settingsPath, [] { return 700; }, [] { return false; }});
    window.setSeed(77);

    render::RenderSource source;
    source.kind = render::RenderSource::Kind::Koch;
    source.kochOrder = course::builtInOrder(course::OrderKind::Second).characters;
    source.kochLesson = 5;
    source.kochGroupLength = 4;
    source.kochSayName = false;
    source.seconds = 30;
    render::RenderSettings settings;
    settings.standardKeying = true;
    settings.wpm = 25;
    settings.effectiveWpm = 12;
    settings.riseMs = 4;
    settings.frequency = 700;
    settings.seed = 77;
    const std::vector<std::int16_t> rendered = test::renderSamples(source, settings);
    const std::int64_t lead = test::firstSoundFrame(rendered);
    ASSERT_GE(lead, 0);

    // The introduction and the first groups: enough to show both, short enough
    // not to wait for the whole lesson.
    constexpr std::int64_t kCompared = 7 * 22050;
    ASSERT_GE(std::int64_t(rendered.size()), 2 * kCompared);
    test::TapRecorder tap(engine);
    window.startSession();
    std::int64_t start = -1;
    ASSERT_TRUE(test::waitUntil(
        [&] {
            const std::int64_t sound = test::firstSoundFrame(tap.samples());
            start = sound - lead;
            return sound >= 0 && tap.recordedFrames() >= start + kCompared;
        },
        30000));
    window.stopSession();
    ASSERT_GE(start, 0);
    const std::vector<std::int16_t> heard = tap.samples();
    std::size_t firstDiff = 0;
    while (firstDiff < std::size_t(2 * kCompared) && heard[std::size_t(2 * start) + firstDiff] == rendered[firstDiff])
        ++firstDiff;
    EXPECT_EQ(firstDiff, std::size_t(2 * kCompared)) << "first difference at frame " << firstDiff / 2;
}

}  // namespace
