#include "selftest/SpokenResults.h"

#include "settings/DataFolder.h"
#include "audio/AudioEngine.h"
#include "course/CourseEvents.h"
#include "course/CourseResult.h"
#include "selftest/ScoreBoard.h"
#include "selftest/SelfTestControls.h"
#include "selftest/SpokenVerdict.h"
#include "settings/Catalogue.h"
#include "settings/SettingsFile.h"

#include <QAction>
#include <QMenu>
#include <QTimer>

namespace ditmora::selftest {

SpokenResults::SpokenResults(SelfTestControls& controls, QObject* parent) : QObject(parent), controls_(controls)
{
    verdictAction_ = new QAction(tr("Speak &results"), this);
    verdictAction_->setObjectName("ActSpeakResults");
    verdictAction_->setCheckable(true);
    verdictAction_->setToolTip(
        tr("After each answer of a self test, say whether it was right; after a course session or a drill, its result"));
    scoreAction_ = new QAction(tr("Speak the s&core too"), this);
    scoreAction_->setObjectName("ActSpeakScore");
    scoreAction_->setCheckable(true);
    scoreAction_->setToolTip(tr("After each spoken result, say the score (F3 says it at any time)"));
    load();
    scoreAction_->setEnabled(speaksVerdict());
    if (QMenu* menu = controls.spokenResultsMenu()) {
        menu->addSeparator();
        menu->addAction(verdictAction_);
        menu->addAction(scoreAction_);
        connect(controls.courseMenu(), &course::CourseEvents::sessionJudged, this,
                &SpokenResults::speakCourseResult);
    }
    connect(verdictAction_, &QAction::toggled, this, [this](bool on) {
        scoreAction_->setEnabled(on);
        save();
    });
    connect(scoreAction_, &QAction::toggled, this, [this] { save(); });
}

bool SpokenResults::speaksVerdict() const
{
    return verdictAction_->isChecked();
}

bool SpokenResults::speaksScore() const
{
    return speaksVerdict() && scoreAction_->isChecked();
}

void SpokenResults::setSpeaksVerdict(bool on)
{
    verdictAction_->setChecked(on);
}

void SpokenResults::setSpeaksScore(bool on)
{
    scoreAction_->setChecked(on);
}

void SpokenResults::speakVerdict(selftest::Verdict verdict, const QString& item)
{
    if (!speaksVerdict())
        return;
    controls_.speakText(VerdictSentence(verdict, item));
    // Said before the score board counts the answer in: a right one is added here.
    const ScoreBoard& score = controls_.testScore();
    if (speaksScore())
        controls_.speakText(ScoreSentence(score.CorrectCount + (verdict == selftest::Verdict::Correct ? 1 : 0),
                                              score.AttemptCount));
}

void SpokenResults::SayScore()
{
    controls_.speakText(scoreSentence());
}

void SpokenResults::speakCourseResult(const course::CourseResult& result)
{
    const course::Judgement& j = result.judgement;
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
    const audio::AudioEngine& engine = controls_.audio();
    const auto now = std::chrono::steady_clock::now();
    const std::int64_t end = engine.timelineEnd();
    const auto lastSound = end > 0 ? std::max(now, engine.heardTime(end)) : now;
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(lastSound - now).count() + kResultPauseMs;
    QTimer::singleShot(int(wait), this, [this, sentence] { controls_.speakText(sentence); });
}

QString SpokenResults::scoreSentence() const
{
    const ScoreBoard& score = controls_.testScore();
    return ScoreSentence(score.CorrectCount, score.AttemptCount);
}

void SpokenResults::load()
{
    const settings::SettingsFile file(app::programSettingsFile());
    if (!file.keeps())
        return;
    const settings::IniFile ini = file.read();
    verdictAction_->setChecked(settings::read(ini, settings::spoken::kVerdict));
    scoreAction_->setChecked(settings::read(ini, settings::spoken::kScore));
}

void SpokenResults::save() const
{
    settings::SettingsFile(app::programSettingsFile()).update([this](settings::IniFile& ini) {
        settings::write(ini, settings::spoken::kVerdict, verdictAction_->isChecked());
        settings::write(ini, settings::spoken::kScore, scoreAction_->isChecked());
    });
}

}  // namespace ditmora::selftest
