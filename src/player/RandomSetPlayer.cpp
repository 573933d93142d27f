#include "player/RandomSetPlayer.h"

#include "common/EventWait.h"
#include "common/Random.h"
#include "morse/MorseTable.h"
#include "player/ItemPlayer.h"
#include "player/RandomCycle.h"
#include "player/SelectionList.h"
#include "player/SetDispatcher.h"
#include "player/SetRules.h"
#include "player/SetShared.h"
#include "player/Vocabulary.h"
#include "stats/LearnerHistory.h"
#include "ui/Display.h"
#include "ui/FormMain.h"
#include "ui/Messages.h"

namespace ditmora::player {

namespace {

QString fromView(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// The characters with a code between two codes: what a category can sound.
QString codedBetween(int first, int last)
{
    QString set;
    for (int code = first; code <= last; ++code)
        if (morse::hasCode(code))
            set += QChar(code);
    return set;
}

// What each character category can sound, for drawing weak characters first.
struct CategorySets {
    QString letters = codedBetween('A', 'Z');
    QString digits = codedBetween('0', '9');
    QString specials1 = codedBetween('!', '/');
    QString specials2 = codedBetween(':', '@');
    QString group = digits + letters;
};

const CategorySets& categorySets()
{
    static const CategorySets sets;
    return sets;
}

}  // namespace

RandomSetPlayer::RandomSetPlayer(ui::FormMain& form) : QObject(&form), form_(form) {}

RandomCategories RandomSetPlayer::checkedCategories() const
{
    RandomCategories c;
    c.letters = form_.ChkLtr->isChecked();
    c.numbers = form_.ChkNum->isChecked();
    c.specials = form_.ChkSpc->isChecked();
    c.group = form_.ChkGroup->isChecked();
    c.serial = form_.ChkSerial->isChecked();
    c.qcode = form_.ChkQcode->isChecked();
    c.abv = form_.ChkAbv->isChecked();
    c.call = form_.ChkCall->isChecked();
    c.prefix = form_.ChkPrefix->isChecked();
    c.conj = form_.ChkConj->isChecked();
    c.custom = form_.ChkCustom->isChecked();
    return c;
}

void RandomSetPlayer::playCharacter(int code, bool withMeaning)
{
    if (withMeaning)
        form_.display->ShowMeaning(spokenNameCaps(code), true);
    form_.itemPlayer->PlayItem(QString(QChar(code)), false);
}

bool RandomSetPlayer::wordStep(bool wanted)
{
    if (!wanted || form_.StopRequested)
        return false;
    form_.RadioButtonRptTxt->setChecked(true);
    return true;
}

void RandomSetPlayer::PlayRandomSets()
{
    ItemPlayer& player = *form_.itemPlayer;
    ui::Display& display = *form_.display;
    Random& rng = Random::shared();

    // Neither the custom switch nor the repeat mode may change under the player:
    // it picks the repeat mode per item itself.
    form_.ChkCustom->setEnabled(false);
    form_.GroupBoxRpt->setEnabled(false);
    rng.seedFromTicks();

    while (!form_.StopRequested) {
        if (!checkedCategories().any()) {
            form_.ToggleBoxStartTest->setChecked(false);
            ui::showMessage(&form_, "Please choose a random character set");
            player.StopPlayback();
            player.SetPlayingState(false);
            return;
        }
        pumpEvents();

        CycleDraws draw = DrawCycle(checkedCategories(), rng);
        weighDraws(draw, rng);
        form_.RadioButtonRptChar->setChecked(true);
        if (draw.letter >= 0 && LetterPlays(draw.letter))
            playCharacter(draw.letter, true);
        if (draw.digit >= 0 && DigitPlays(draw.digit))
            playCharacter(draw.digit, false);
        if (draw.special1 >= 0 && Special1Plays(draw.special1))
            playCharacter(draw.special1, true);
        if (draw.special2 >= 0 && Special2Plays(draw.special2))
            playCharacter(draw.special2, true);

        if (wordStep(form_.ChkGroup->isChecked())) {
            QString group = weakFirst() ? weakGroup(form_.SpinEditGroupLen->value(), rng)
                                        : QString::fromStdString(DrawGroup(form_.SpinEditGroupLen->value(), rng));
            player.PlayText(group);
            group.clear();
        }
        if (wordStep(form_.ChkSerial->isChecked()))
            player.PlayText(QString::fromStdString(ThreeDigits(DrawSerial(rng))));
        if (wordStep(draw.qcode >= 0)) {
            display.ShowMeaning(fromView(QcodeMeaningTable[std::size_t(draw.qcode)]), true);
            player.PlayText(fromView(QcodeTable[std::size_t(draw.qcode)]));
        }
        if (wordStep(draw.abv >= 0)) {
            // An empty meaning leaves the line blank for this item.
            display.ShowMeaning(fromView(AbvMeaningTable[std::size_t(draw.abv)]), true);
            player.PlayText(fromView(AbvTable[std::size_t(draw.abv)]));
        }
        if (wordStep(draw.call >= 0))
            player.PlayText(fromView(CallTable[std::size_t(draw.call)]));
        if (wordStep(draw.prefix >= 0))
            player.PlayText(QString::fromStdString(PrefixOfCall(std::string(CallTable[std::size_t(draw.prefix)]))));
        if (wordStep(draw.conj >= 0))
            player.PlayText(fromView(ConjTable[std::size_t(draw.conj)]));

        if (!form_.StopRequested && form_.ChkCustom->isChecked())
            playCustomDraws();
    }
    form_.ChkCustom->setEnabled(true);
}

bool RandomSetPlayer::weakFirst() const
{
    return form_.history && form_.history->weakFirst();
}

void RandomSetPlayer::weighDraws(CycleDraws& draw, Random& rng)
{
    if (!weakFirst())
        return;
    // A category still leaves a cycle out as often as before; when it plays, its
    // character is the weighted one.
    stats::LearnerHistory& history = *form_.history;
    const CategorySets& sets = categorySets();
    if (draw.letter >= 0 && LetterPlays(draw.letter))
        draw.letter = history.drawWeak(sets.letters, rng).unicode();
    if (draw.digit >= 0 && DigitPlays(draw.digit))
        draw.digit = history.drawWeak(sets.digits, rng).unicode();
    if (draw.special1 >= 0 && Special1Plays(draw.special1))
        draw.special1 = history.drawWeak(sets.specials1, rng).unicode();
    if (draw.special2 >= 0 && Special2Plays(draw.special2))
        draw.special2 = history.drawWeak(sets.specials2, rng).unicode();
}

QString RandomSetPlayer::weakGroup(int length, Random& rng)
{
    QString group;
    for (int i = 0; i < length; ++i)
        group += form_.history->drawWeak(categorySets().group, rng);
    return group;
}

void RandomSetPlayer::playCustomDraws()
{
    const int n = form_.selection->size();
    if (n == 0) {
        form_.ChkCustom->setChecked(false);
        return;
    }
    Random& rng = Random::shared();
    // As many draws as there are entries; an entry may come more than once.
    for (int k = 0; k < n && !form_.StopRequested; ++k) {
        pumpEvents();
        CustomItem item;
        if (!takeCustomItem(form_, rng(n), item))
            break;
        if (!item.isCharacter) {
            if (confuseChecked(form_))
                form_.setDispatcher->PlayConfusion(QString());
            form_.RadioButtonRptTxt->setChecked(true);
            form_.display->ShowMeaning(item.meaning, true);
            form_.itemPlayer->PlayText(item.text);
        } else {
            form_.RadioButtonRptChar->setChecked(true);
            if (confuseChecked(form_))
                form_.setDispatcher->PlayConfusion(item.text);
            form_.itemPlayer->PlayItem(item.text, false);
        }
    }
}

}  // namespace ditmora::player
