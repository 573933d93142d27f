// The main window's side of the narrow interfaces its flows take: what each
// reads and calls, answered from the window's own controls and subsystems.
#include "ui/FormMain.h"

#include "practice/CourseMenu.h"
#include "player/ItemPlayer.h"
#include "player/SelectionList.h"
#include "player/SetDispatcher.h"
#include "speech/Speech.h"
#include "ui/Display.h"
#include "ui/FrmUpdate.h"
#include "practice/PracticeMenu.h"
#include "ui/selftest/ScoreBoard.h"

#include <QMessageBox>

namespace ditmora::ui {

player::SelectionList& FormMain::selectionList()
{
    return *selection;
}

void FormMain::playPlain(const QString& text)
{
    itemPlayer->PlayPlain(text);
}

void FormMain::waitUntilToneHeard()
{
    itemPlayer->WaitUntilHeard();
}

QList<QCheckBox*> FormMain::randomSetChecks()
{
    return {ChkLtr, ChkNum, ChkSpc, ChkGroup, ChkSerial, ChkQcode, ChkAbv, ChkCall, ChkPrefix, ChkConj, ChkCustom};
}

QMenu* FormMain::spokenResultsMenu()
{
    return practiceMenu ? practiceMenu->menu() : nullptr;
}

course::CourseEvents* FormMain::courseMenu()
{
    return practiceMenu ? practiceMenu->course() : nullptr;
}

void FormMain::setPanelHeight(int px)
{
    display->setPanelHeight(px);
}

void FormMain::playSelectedSet()
{
    setDispatcher->PlaySelectedSet();
}

void FormMain::speakText(const QString& text)
{
    speech->SpeakText(text);
}

const selftest::ScoreCount& FormMain::testScoreCount()
{
    return *scoreBoard;
}

void FormMain::showOutputDevice(bool headset, const QString& deviceName)
{
    imgHeadP->setVisible(headset);
    imgHeadP1->setVisible(!headset);
    imgHeadP->setToolTip(deviceName);
    imgHeadP1->setToolTip(deviceName);
}

bool FormMain::offerUpdate(const QString& latest)
{
    // The server's text goes into captions only, which never read markup.
    QMessageBox box(QMessageBox::Question, tr("New version %1 avalaible").arg(latest), tr("Do you wish to download it now?"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Ignore, this);
    box.setObjectName("MessageBox");
    box.setTextFormat(Qt::PlainText);
    return box.exec() == QMessageBox::Yes;
}

void FormMain::installUpdate(const QString& latest)
{
    // A window made without its dialogs (app/Dialogs) has no installer to open.
    if (!frmUpdate)
        return;
    frmUpdate->setWindowTitle(tr("Version %1 install").arg(latest));
    frmUpdate->exec();
}

void FormMain::bindVoiceBox()
{
    connect(chkVoice, &QCheckBox::toggled, speech.get(), &speech::Speech::chkVoiceClick);
    if (!speech->available()) {
        chkVoice->setEnabled(false);
        chkVoice->setToolTip(tr("No speech engine found"));
    }
}

}  // namespace ditmora::ui
