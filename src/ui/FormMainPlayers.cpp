// The main window's side of the players: the narrow interfaces they read and
// call, answered from the window's own controls, and the wiring of the
// controls that start and stop them.
#include "ui/FormMainPlayers.h"

#include "common/WinColor.h"
#include "player/CharPlayer.h"
#include "player/ItemPlayer.h"
#include "player/RandomSetPlayer.h"
#include "player/SelectionList.h"
#include "player/SequencePlayer.h"
#include "player/SetDispatcher.h"
#include "player/TextSources.h"
#include "ui/selftest/AnswerFlow.h"
#include "speech/Speech.h"
#include "widgets/Contrast.h"
#include "ui/Display.h"
#include "ui/FormMain.h"
#include "widgets/Messages.h"
#include "ui/TextSourceWidgets.h"

#include <QPlainTextDocumentLayout>
#include <QPointer>
#include <QTextCursor>
#include <QTextDocument>

namespace ditmora::ui {

namespace {

// A text filled into a document of its own that no view lays out, then handed
// to the memo whole. The document is the memo's child, so it goes with the memo
// should the window close while the text loads.
class WindowMemoDraft : public player::MemoDraft {
public:
    // The draft document is parented to the memo, and the end_ cursor is bound to it for every
    // append. Both pointers are QPointers, so they read null once the memo or the document is
    // destroyed.
    explicit WindowMemoDraft(QPlainTextEdit* memo) : memo_(memo), document_(new QTextDocument(memo)), end_(document_)
    {
        document_->setUndoRedoEnabled(false);  // read-only: an undo history is only weight
    }
    // Deletes the draft only while it is still the draft's own. After show() document_ is null,
    // and if the memo has already been destroyed along with its child the QPointer is null, so
    // delete of null then does nothing.
    ~WindowMemoDraft() override { delete document_.data(); }

    void append(const QString& text) override
    {
        // Once the memo has taken the document, or the document has gone with its parent, appended
        // text is dropped.
        if (!document_)
            return;
        // Moving to the end before each insert makes every piece land after the text already
        // there.
        end_.movePosition(QTextCursor::End);
        end_.insertText(text);
    }

    void show() override
    {
        if (!document_ || !memo_)
            return;
        // QPlainTextEdit takes only a document laid out by QPlainTextDocumentLayout. The layout is
        // added only now, so filling the draft cost no layout work.
        document_->setDocumentLayout(new QPlainTextDocumentLayout(document_));
        // The memo's previous document is its child and goes with the switch.
        memo_->setDocument(document_);
        // Clearing the pointer makes later append() and show() calls do nothing and keeps the
        // destructor from deleting the document the memo now shows.
        document_ = nullptr;  // the memo's now
    }

private:
    QPointer<QPlainTextEdit> memo_;
    QPointer<QTextDocument> document_;
    // One cursor kept for the draft's whole life, so each append reuses it instead of making a new
    // one.
    QTextCursor end_;
};

}  // namespace

// Parented to the form, so it is deleted with the window.
FormMainPlayers::FormMainPlayers(FormMain& form) : QObject(&form), form_(form), inputs_(form) {}

audio::AudioEngine& FormMainPlayers::engine()
{
    return form_.audio();
}

player::StepScheduler& FormMainPlayers::steps()
{
    // Dereferences form_.steps, so the form's scheduler must exist before any player asks for it.
    return *form_.steps;
}

bool FormMainPlayers::stopRequested() const
{
    // StopRequested lives on the form; players set and poll it only through these two methods.
    return form_.StopRequested;
}

void FormMainPlayers::setStopRequested(bool stop)
{
    form_.StopRequested = stop;
}

int FormMainPlayers::speedWpm() const
{
    return form_.SpinEditSpeed->value();
}

const player::SelectionList& FormMainPlayers::customList() const
{
    return *form_.selection;
}

void FormMainPlayers::setRandomCustomChecked(bool checked)
{
    form_.ChkCustom->setChecked(checked);
}

void FormMainPlayers::setRandomCustomEnabled(bool enabled)
{
    form_.ChkCustom->setEnabled(enabled);
}

void FormMainPlayers::hideCustomPanel()
{
    form_.GroupBoxCusContainer->hide();
}

void FormMainPlayers::showStatus(const QString& text)
{
    form_.LabelStatus->setText(text);
}

void FormMainPlayers::showMessage(const QString& text)
{
    ui::showMessage(&form_, text);
}

void FormMainPlayers::showMeaning(const QString& text, bool show)
{
    form_.display->ShowMeaning(text, show);
}

void FormMainPlayers::focusAnswerBox()
{
    form_.Setfocusontext();
}

void FormMainPlayers::setStartTestOn(bool on)
{
    form_.ToggleBoxStartTest->setChecked(on);
}

int FormMainPlayers::toneFrequency() const
{
    return form_.ToneFrequency;
}

double FormMainPlayers::noiseGain() const
{
    return form_.NoiseGain;
}

int FormMainPlayers::straightKeyWeight() const
{
    return form_.TrackBarStraight->value();
}

int FormMainPlayers::noiseLevel() const
{
    return form_.SpinEditQRN->value();
}

bool FormMainPlayers::ditDahWanted() const
{
    // A box that is checked but disabled counts as off.
    return form_.ChkDitDah->isChecked() && form_.ChkDitDah->isEnabled();
}

void FormMainPlayers::showDitDah(const QString& caption, bool visible)
{
    form_.StaticTextDitDah->setText(caption);
    form_.StaticTextDitDah->setVisible(visible);
}

void FormMainPlayers::hideDitDah()
{
    form_.StaticTextDitDah->hide();
}

int FormMainPlayers::repeatCount() const
{
    return form_.SpinEditRpt->value();
}

bool FormMainPlayers::repeatEachChar() const
{
    return form_.RadioButtonRptChar->isChecked();
}

bool FormMainPlayers::repeatWholeText() const
{
    return form_.RadioButtonRptTxt->isChecked();
}

int FormMainPlayers::separation() const
{
    return form_.SpinEditSeparation->value();
}

bool FormMainPlayers::voiceOn() const
{
    return form_.chkVoice->isChecked();
}

bool FormMainPlayers::selfTestOn() const
{
    return form_.ToggleSelfTest->isChecked();
}

bool FormMainPlayers::fullScreen() const
{
    return form_.ChkFullScreen->isChecked();
}

QString FormMainPlayers::typedText() const
{
    return form_.EditText->text();
}

void FormMainPlayers::clearCaption()
{
    form_.display->clearCaption();
}

void FormMainPlayers::revealDisplay()
{
    form_.display->revealDisplay();
}

void FormMainPlayers::collapsePanel()
{
    form_.display->collapsePanel();
}

void FormMainPlayers::resetFont()
{
    form_.display->resetFont();
}

void FormMainPlayers::showCharacter(const QString& upper, int lengthBytes, int ch, bool showWhole)
{
    form_.display->showCharacter(upper, lengthBytes, ch, showWhole);
}

void FormMainPlayers::afterCharacter(int ch)
{
    form_.display->afterCharacter(ch);
}

void FormMainPlayers::restorePanel()
{
    // Only ever grows the panel back to NormalPanelHeight; a panel already that tall or taller is
    // left alone.
    if (form_.display->panelHeight() < FormMain::NormalPanelHeight)
        form_.display->setPanelHeight(FormMain::NormalPanelHeight);
}

bool FormMainPlayers::pauseDone() const
{
    // TimerDone is set false when Timer2 starts and true on its timeout by the wiring in
    // FormMain::buildPlayers, so this reads whether the current pause has run out.
    return form_.TimerDone;
}

void FormMainPlayers::setPauseDone(bool done)
{
    form_.TimerDone = done;
}

// Sets only the length of the pause; starting and stopping it is left to setPauseTimerRunning.
void FormMainPlayers::setPauseTimeout(int ms)
{
    form_.Timer2->setInterval(ms);
}

void FormMainPlayers::setPauseTimerRunning(bool on)
{
    form_.Timer2->setEnabled(on);
}

void FormMainPlayers::setPitchTimerRunning(bool on)
{
    form_.Timer1->setEnabled(on);
}

void FormMainPlayers::speak(const QString& text)
{
    form_.speech->SpeakText(text);
}

void FormMainPlayers::takeAnswer(const QString& item, bool shownWhole)
{
    form_.answerFlow->AnswerPhase(item, shownWhole);
}

bool FormMainPlayers::stopEnabled() const
{
    return form_.btnStop->isEnabled();
}

void FormMainPlayers::setStopEnabled(bool enabled)
{
    form_.btnStop->setEnabled(enabled);
    // Reads isEnabled() back rather than using the argument, so the colour follows the button's
    // real state; it stays grey if a disabled parent keeps the button disabled.
    const QColor color = toQColor(form_.btnStop->isEnabled() ? kRed : kGrey);
    // The caption in whichever of black and white reads on the button's colour
    // (white on red is too faint to read well); a high-contrast desktop's own.
    form_.btnStop->setStyleSheet(colouredButtonStyle(color));
}

void FormMainPlayers::setPlayButtonsEnabled(bool enabled)
{
    form_.BtnPlayText->setEnabled(enabled);
    form_.BtnPlaySelected->setEnabled(enabled);
}

void FormMainPlayers::clearAfterStop()
{
    form_.StaticTextShow->clear();
    form_.ChkCustom->setEnabled(true);
    form_.StaticTextShow->hide();
    form_.StaticTextDitDah->clear();
    form_.StaticTextDitDah->hide();
    // Re-applies the stop button's colour for its present enabled state without changing that
    // state.
    setStopEnabled(stopEnabled());
    form_.display->ShowMeaning(QString(), false);
    form_.GroupBoxRpt->setEnabled(true);
}

// Random and sequence are checked first; any other state, including no button checked, counts as
// the file source.
player::SetSource FormMainPlayers::setSource() const
{
    if (form_.RadioButtonRndTest->isChecked())
        return player::SetSource::Random;
    if (form_.RadioButtonSeqTest->isChecked())
        return player::SetSource::Sequence;
    return player::SetSource::File;
}

void FormMainPlayers::showSetPanel(player::SetSource source)
{
    // Shows exactly one of the three set panels, the one matching source, and hides the other two.
    form_.GroupBoxRnd->setVisible(source == player::SetSource::Random);
    form_.GroupBoxSeq->setVisible(source == player::SetSource::Sequence);
    form_.GroupBoxFile->setVisible(source == player::SetSource::File);
}

void FormMainPlayers::setSourceHints(const QString& startTest, const QString& playSet)
{
    form_.ToggleBoxStartTest->setToolTip(startTest);
    form_.BtnPlaySelected->setToolTip(playSet);
}

bool FormMainPlayers::startTestOn() const
{
    return form_.ToggleBoxStartTest->isChecked();
}

void FormMainPlayers::setRepeatModeEnabled(bool enabled)
{
    form_.GroupBoxRpt->setEnabled(enabled);
}

// Only ever checks a button: passing false checks the whole-text button rather than unchecking the
// per-character one.
void FormMainPlayers::setRepeatEachChar(bool eachChar)
{
    (eachChar ? form_.RadioButtonRptChar : form_.RadioButtonRptTxt)->setChecked(true);
}

void FormMainPlayers::setHideText(bool hide)
{
    form_.ChkHideText->setChecked(hide);
}

void FormMainPlayers::clearBigText()
{
    form_.StaticTextShow->clear();
}

void FormMainPlayers::clearMemo()
{
    form_.Memo1->clear();
}

bool FormMainPlayers::memoEmpty() const
{
    // True only when the memo's document holds no characters at all.
    return form_.Memo1->document()->isEmpty();
}

std::unique_ptr<player::MemoDraft> FormMainPlayers::draftMemo()
{
    // Nothing shows in Memo1 until the draft's show() is called; text appended before then stays
    // in the draft's own document.
    return std::make_unique<WindowMemoDraft>(form_.Memo1);
}

bool FormMainPlayers::splitWords() const
{
    return form_.ChkSplitFile->isChecked();
}

void FormMainPlayers::setSplitEnabled(bool enabled)
{
    form_.ChkSplitFile->setEnabled(enabled);
}

}  // namespace ditmora::ui
