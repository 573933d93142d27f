/*
 * Speaks self test verdicts and scores, and course and drill results, through the host window.
 * Both options are read from the program's settings file when the object is built and written back
 * on each change. Verdicts are spoken at once. Course and drill results go through speakLater,
 * which waits past the audio engine's last scheduled sound plus a pause and then speaks from a
 * timer.
 */
#include "selftest/SpokenResults.h"

#include "settings/DataFolder.h"
#include "audio/AudioEngine.h"
#include "course/CourseResult.h"
#include "selftest/ScoreRules.h"
#include "selftest/SpokenVerdict.h"
#include "settings/Catalogue.h"
#include "settings/SettingsFile.h"

#include <QTimer>

namespace ditmora::selftest {

SpokenResults::SpokenResults(SpokenResultsHost& host, QObject* parent) : QObject(parent), host_(host)
{
    load();
}

bool SpokenResults::speaksVerdict() const
{
    return verdict_;
}

bool SpokenResults::speaksScore() const
{
    return verdict_ && score_;
}

void SpokenResults::setSpeaksVerdict(bool on)
{
    // An unchanged value writes nothing and emits no signal.
    if (on == verdict_)
        return;
    verdict_ = on;
    save();
    emit optionsChanged();
}

void SpokenResults::setSpeaksScore(bool on)
{
    if (on == score_)
        return;
    score_ = on;
    save();
    emit optionsChanged();
}

void SpokenResults::speakVerdict(selftest::Verdict verdict, const QString& item)
{
    if (!speaksVerdict())
        return;
    host_.speakText(VerdictSentence(verdict, item));
    // Said before the score board counts the answer in: a right one is added here.
    const ScoreCount& score = host_.testScoreCount();
    // With 2 correct out of 3 attempts counted, a right answer is said as "score 3 of 3"; the
    // attempt count is used as it stands.
    if (speaksScore())
        host_.speakText(ScoreSentence(score.CorrectCount + (verdict == selftest::Verdict::Correct ? 1 : 0),
                                      score.AttemptCount));
}

void SpokenResults::SayScore()
{
    host_.speakText(scoreSentence());
}

void SpokenResults::speakCourseResult(const course::CourseResult& result)
{
    const course::Judgement& j = result.judgement;
    // The session counts as judged when its judgement lists any characters.
    speakLater(CourseSentence(result.lesson, j.accuracy, !j.characters.empty()));
}

void SpokenResults::speakDrillResult(int correct, int answers, int meanReactionMs)
{
    speakLater(DrillSentence(correct, answers, meanReactionMs));
}

void SpokenResults::speakLater(const QString& sentence)
{
    if (!speaksVerdict() || sentence.isEmpty())
        return;
    // A pause after the last sound first: the learner is still writing the
    // last character heard, and a voice at once would talk over it.
    const audio::AudioEngine& engine = host_.audio();
    const auto now = std::chrono::steady_clock::now();
    const std::int64_t end = engine.timelineEnd();
    // With no timeline end above 0, or a sound already heard, this is now, so the wait is never
    // below the pause. A sound heard 300 ms ahead gives a wait of 1300 ms.
    const auto lastSound = end > 0 ? std::max(now, engine.heardTime(end)) : now;
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(lastSound - now).count() + kResultPauseMs;
    // The sentence is captured by value, and with this object as context the call is dropped if
    // the object is destroyed first.
    QTimer::singleShot(int(wait), this, [this, sentence] { host_.speakText(sentence); });
}

QString SpokenResults::scoreSentence() const
{
    const ScoreCount& score = host_.testScoreCount();
    return ScoreSentence(score.CorrectCount, score.AttemptCount);
}

void SpokenResults::load()
{
    const settings::SettingsFile file(app::programSettingsFile());
    // Without a settings file, both options keep their off defaults.
    if (!file.keeps())
        return;
    const settings::IniFile ini = file.read();
    verdict_ = settings::read(ini, settings::spoken::kVerdict);
    score_ = settings::read(ini, settings::spoken::kScore);
}

void SpokenResults::save() const
{
    settings::SettingsFile(app::programSettingsFile()).update([this](settings::IniFile& ini) {
        settings::write(ini, settings::spoken::kVerdict, verdict_);
        settings::write(ini, settings::spoken::kScore, score_);
    });
}

}  // namespace ditmora::selftest
