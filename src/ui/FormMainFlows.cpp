// The main window's side of the narrow interfaces its flows take: what each
// reads and calls, answered from the window's own controls and subsystems.
#include "ui/FormMain.h"

#include "practice/CourseMenu.h"
#include "player/ItemPlayer.h"
#include "player/SelectionList.h"
#include "player/SetDispatcher.h"
#include "speech/Speech.h"
#include "ui/Display.h"
#include "practice/PracticeMenu.h"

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

}  // namespace ditmora::ui
