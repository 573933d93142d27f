#include "player/ItemPlayer.h"

#include "audio/AudioEngine.h"
#include "loop/EventWait.h"
#include "common/WinColor.h"
#include "morse/MorseTable.h"
#include "morse/Timing.h"
#include "player/CapitalBytes.h"
#include "player/CharPlayer.h"
#include "player/SelectionList.h"
#include "player/SpokenSentence.h"
#include "player/StepScheduler.h"
#include "selftest/AnswerFlow.h"
#include "speech/Speech.h"
#include "widgets/Contrast.h"
#include "ui/Display.h"
#include "ui/FormMain.h"
#include "widgets/Messages.h"

#include <QLocale>

namespace ditmora::player {

ItemPlayer::ItemPlayer(ui::FormMain& form) : QObject(&form), form_(form)
{
    form.Timer2->onStart = [this] { form_.TimerDone = false; };
    connect(form.Timer2, &QTimer::timeout, this, [this] { form_.TimerDone = true; });
    connect(form.BtnPlayText, &QPushButton::clicked, this, &ItemPlayer::BtnPlayTextClick);
    connect(form.btnStop, &QPushButton::clicked, this, &ItemPlayer::BtnStopClick);
    SetPlayingState(false);
}

bool ItemPlayer::wholeTextMode() const
{
    return form_.RadioButtonRptTxt->isChecked();
}

void ItemPlayer::WaitUntilHeard()
{
    form_.charPlayer->waitUntilHeard();
}

bool ItemPlayer::speaksNames() const
{
    // The self test keeps the names to itself: saying them would give the answer.
    return form_.chkVoice->isChecked() && !form_.ToggleSelfTest->isChecked();
}

int ItemPlayer::unitNow() const
{
    return int(morse::UnitLength(form_.SpinEditSpeed->value()));
}

void ItemPlayer::PlayText(const QString& text)
{
    const int itemGap = 5 * unitNow();
    // Only a short text is shown whole. A long one (a loaded file may be tens of
    // megabytes) is never converted whole here: no character shrinks to less
    // than half as many UTF-16 units in capitals, so past kLongChars units its
    // UTF-8 is far beyond the 6 bytes of a whole display.
    constexpr qsizetype kLongChars = 64;
    const QString upper = text.size() <= kLongChars ? QLocale().toUpper(text) : QString();
    const bool shortText = text.size() <= kLongChars && upper.toUtf8().size() <= 6;
    for (int count = 0; count < form_.SpinEditRpt->value() && !form_.StopRequested; ++count) {
        const bool showWhole = shortText && !form_.RadioButtonRptChar->isChecked();
        if (showWhole && speaksNames() && wholeTextMode()) {
            const QString sentence = namesSentence(upper.toUtf8());
            pumpEvents();
            form_.speech->SpeakText(sentence);
        }
        if (!form_.StopRequested)
            PlayItem(text, showWhole);
        if (!wholeTextMode())
            break;  // Each Char mode repeats the characters, not the item
        // Standard timing spaces the repeats as words, so a repeated text runs
        // at the effective speed set; the classic keying pauses.
        if (form_.charPlayer->standardTiming().enabled)
            form_.charPlayer->PlayMorseChar(32, unitNow());
        else
            form_.charPlayer->pauseOnClock(itemGap);
        pumpEvents();
    }
}

void ItemPlayer::PlayItem(const QString& text, bool ShowWhole)
{
    if (text.isEmpty())
        return;
    ui::Display& display = *form_.display;
    // The player walks bytes: a multi-byte character is several uncoded bytes,
    // each one unit of silence. They are made as the walk goes, so that a long
    // text is never copied whole before its first character sounds.
    CapitalBytes bytes(text);
    // The whole text in capitals is only needed for a whole display (a short item).
    const QString upper = ShowWhole ? QLocale().toUpper(text) : QString();
    const int lengthBytes = ShowWhole ? int(upper.toUtf8().size()) : 0;

    display.clearCaption();
    if (!form_.StopRequested)
        display.revealDisplay();
    form_.Timer1->setEnabled(true);

    int pause = 0;
    while (!bytes.atEnd() && !form_.StopRequested) {
        pumpEvents();
        if (form_.ChkFullScreen->isChecked())
            display.collapsePanel();

        int ch = bytes.next();
        const bool lastByte = bytes.atEnd();
        if (ch != 32 && !morse::hasCode(ch))
            ch = 0;
        const bool eachChar = form_.RadioButtonRptChar->isChecked();
        const int reps = eachChar ? form_.SpinEditRpt->value() : 1;
        const int unit = unitNow();
        pause = int(morse::separationPauseMs(unit, eachChar, form_.SpinEditSeparation->value(),
                                             form_.charPlayer->standardTiming().enabled));
        display.resetFont();

        for (int r = 1; r <= reps && !form_.StopRequested; ++r) {
            display.showCharacter(upper, lengthBytes, ch, ShowWhole);
            if (form_.RadioButtonRptChar->isChecked() && speaksNames() && ch >= 33 && ch <= 90)
                form_.speech->SpeakText(characterName(ch));
            form_.charPlayer->PlayMorseChar(ch, unit);
            // In a test, the answer to the item is taken after its last character.
            if (form_.ToggleSelfTest->isChecked() && !form_.StopRequested && lastByte)
                form_.answerFlow->AnswerPhase(ShowWhole ? upper : QLocale().toUpper(text), ShowWhole);
            if (!ShowWhole)
                display.afterCharacter(ch);
            if (form_.RadioButtonRptChar->isChecked())
                TimedWait(pause);
            else
                pumpEvents();
        }
        display.clearCaption();
        if (ch == 32 && wholeTextMode())
            TimedWait(pause);  // the extra word pause
    }

    display.ShowMeaning(QString(), false);
    TimedWait(pause);
    if (form_.StopRequested)
        form_.Timer1->setEnabled(false);
    display.clearCaption();
}

void ItemPlayer::PlayPlain(const QString& text)
{
    const QByteArray bytes = QLocale().toUpper(text).toUtf8();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        pumpEvents();
        const int ch = static_cast<unsigned char>(bytes[i]);
        if (morse::hasCode(ch))
            form_.charPlayer->PlayMorseChar(ch, unitNow());
        if (form_.StopRequested)
            break;
    }
    // Whoever plays a plain text goes on with what follows it as heard (an answer
    // prompt, the next prompt of the custom manager).
    WaitUntilHeard();
}

void ItemPlayer::TimedWait(int ms)
{
    form_.TimerDone = true;
    form_.Timer2->setEnabled(false);
    if (ms > 0 && !form_.StopRequested) {
        // The pause is silence on the sound clock, exact to the sample; the wait
        // ends when it is time to place what follows it, a look-ahead before the
        // pause is over as heard.
        form_.audio().takeSpan(std::int64_t(ms) * audio::kSampleRate / 1000);
        const int untilTurn = form_.audio().tone().msUntilIdle();
        if (untilTurn > 0) {
            form_.Timer2->setInterval(untilTurn);
            form_.Timer2->setEnabled(true);
        }
    }
    while (!form_.TimerDone && !form_.StopRequested)
        waitForEvents();
    form_.Timer2->setEnabled(false);
}

void ItemPlayer::SetPlayingState(bool playing)
{
    form_.btnStop->setEnabled(playing);
    const QColor color = toQColor(form_.btnStop->isEnabled() ? kRed : kGrey);
    // The caption in whichever of black and white reads on the button's colour
    // (white on red is too faint to read well); a high-contrast desktop's own.
    form_.btnStop->setStyleSheet(ui::colouredButtonStyle(color));
}

void ItemPlayer::StopPlayback()
{
    form_.StopRequested = true;
    // Whatever was queued ahead goes, and with it the display steps that belonged
    // to it; the widgets below are reset at once.
    form_.steps->cancel();
    form_.LabelStatus->setText("Waiting...");
    form_.StaticTextShow->clear();
    form_.ChkCustom->setEnabled(true);
    form_.StaticTextShow->hide();
    form_.StaticTextDitDah->clear();
    form_.StaticTextDitDah->hide();
    SetPlayingState(form_.btnStop->isEnabled());
    form_.display->ShowMeaning(QString(), false);
    form_.GroupBoxRpt->setEnabled(true);
    form_.audio().tone().stop();
}

void ItemPlayer::BtnStopClick()
{
    runs_.cancelPending();
    StopPlayback();
    form_.BtnPlayText->setEnabled(true);
    form_.BtnPlaySelected->setEnabled(true);
    SetPlayingState(false);
}

void ItemPlayer::BtnPlayTextClick()
{
    if (form_.EditText->text().isEmpty()) {
        ui::showMessage(&form_, "Please type some text");
        form_.Setfocusontext();
        return;
    }
    runs_.start([this] { playTypedText(); });
}

void ItemPlayer::playTypedText()
{
    if (form_.selection->empty()) {
        form_.ChkCustom->setChecked(false);
        form_.ChkCustom->setEnabled(false);
    }
    form_.GroupBoxCusContainer->hide();

    form_.StopRequested = false;
    form_.LabelStatus->setText("Now Playing Text");
    SetPlayingState(true);
    PlayText(form_.EditText->text());
    WaitUntilHeard();
    SetPlayingState(false);
    StopPlayback();
    if (form_.display->panelHeight() < ui::FormMain::NormalPanelHeight)
        form_.display->setPanelHeight(ui::FormMain::NormalPanelHeight);
    form_.LabelStatus->setText("Waiting...");
}

}  // namespace ditmora::player
