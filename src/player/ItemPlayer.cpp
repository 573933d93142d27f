#include "player/ItemPlayer.h"

#include "audio/AudioEngine.h"
#include "common/EventWait.h"
#include "common/WinColor.h"
#include "morse/MorseTable.h"
#include "morse/Timing.h"
#include "player/CharPlayer.h"
#include "player/SelectionList.h"
#include "ui/Display.h"
#include "ui/FormMain.h"
#include "ui/Messages.h"

#include <QLocale>
#include <QThread>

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
    form_.charPlayer->waitWhileToneBusy();
}

int ItemPlayer::unitNow() const
{
    return int(morse::UnitLength(form_.SpinEditSpeed->value()));
}

void ItemPlayer::PlayText(const QString& text)
{
    const int itemGap = 5 * unitNow();
    const QString upper = QLocale().toUpper(text);
    const int length = int(upper.toUtf8().size());
    for (int count = 0; count < form_.SpinEditRpt->value() && !form_.StopRequested; ++count) {
        const bool showWhole = length <= 6 && !form_.RadioButtonRptChar->isChecked();
        if (!form_.StopRequested)
            PlayItem(upper, showWhole);
        if (!wholeTextMode())
            break;  // Each Char mode repeats the characters, not the item
        QThread::msleep(itemGap);
        pumpEvents();
    }
}

void ItemPlayer::PlayItem(const QString& text, bool ShowWhole)
{
    if (text.isEmpty())
        return;
    ui::Display& display = *form_.display;
    const QString upper = QLocale().toUpper(text);
    // The player walks bytes: a multi-byte character is several uncoded bytes,
    // each one unit of silence.
    const QByteArray bytes = upper.toUtf8();

    form_.StaticTextShow->clear();
    if (form_.StaticTextShow->isHidden() && !form_.StopRequested)
        form_.StaticTextShow->show();
    form_.Timer1->setEnabled(true);

    int pause = 0;
    for (qsizetype pos = 0; pos < bytes.size() && !form_.StopRequested; ++pos) {
        pumpEvents();
        if (form_.ChkFullScreen->isChecked())
            display.setPanelHeight(1);

        int ch = static_cast<unsigned char>(bytes[pos]);
        if (ch != 32 && !morse::hasCode(ch))
            ch = 0;
        const bool eachChar = form_.RadioButtonRptChar->isChecked();
        const int reps = eachChar ? form_.SpinEditRpt->value() : 1;
        const int unit = unitNow();
        pause = unit * (eachChar ? 2 : 7) * form_.SpinEditSeparation->value();
        display.resetFont();

        for (int r = 1; r <= reps && !form_.StopRequested; ++r) {
            display.showCharacter(upper, int(bytes.size()), ch, ShowWhole);
            form_.charPlayer->PlayMorseChar(ch, unit);
            if (!ShowWhole)
                display.afterCharacter(ch);
            if (form_.RadioButtonRptChar->isChecked())
                TimedWait(pause);
            else
                pumpEvents();
        }
        form_.StaticTextShow->clear();
        if (ch == 32 && wholeTextMode())
            TimedWait(pause);  // the extra word pause
    }

    display.ShowMeaning(QString(), false);
    TimedWait(pause);
    if (form_.StopRequested)
        form_.Timer1->setEnabled(false);
    form_.StaticTextShow->clear();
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
}

void ItemPlayer::TimedWait(int ms)
{
    form_.TimerDone = true;
    form_.Timer2->setEnabled(false);
    if (ms > 0) {
        form_.Timer2->setInterval(ms);
        form_.Timer2->setEnabled(true);
    }
    while (!form_.TimerDone && !form_.StopRequested)
        waitForEvents();
    form_.Timer2->setEnabled(false);
}

void ItemPlayer::SetPlayingState(bool playing)
{
    form_.btnStop->setEnabled(playing);
    const WinColor color = form_.btnStop->isEnabled() ? kRed : kGrey;
    form_.btnStop->setStyleSheet(QStringLiteral("background-color: %1; color: white;").arg(toQColor(color).name()));
}

void ItemPlayer::StopPlayback()
{
    form_.StopRequested = true;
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
    SetPlayingState(false);
    StopPlayback();
    if (form_.display->panelHeight() < ui::FormMain::NormalPanelHeight)
        form_.display->setPanelHeight(ui::FormMain::NormalPanelHeight);
    form_.LabelStatus->setText("Waiting...");
}

}  // namespace ditmora::player
