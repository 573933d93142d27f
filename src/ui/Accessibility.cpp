/*
 * Sets up the main window for keyboard and screen-reader use. makeAccessible names the controls
 * and result areas from the tables below, chains the tab order and creates the spoken results and
 * their menu. It then installs a window-level key filter and a key hint on each bound control.
 * Every control is looked up by objectName, and a name that finds nothing is skipped, so an absent
 * control only drops out of naming, order or keys. mainWindowKeys is the one list that both the
 * key filter and the hints read, so a key and its shown hint agree.
 */
#include "ui/Accessibility.h"

#include "selftest/SpokenResults.h"
#include "widgets/AccessibleResult.h"
#include "ui/FormMain.h"
#include "ui/selftest/SpokenResultsMenu.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QCoreApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QToolTip>

namespace ditmora::ui {

namespace {

// What a control is, where its caption does not say it (or Qt would guess it
// from the group box around it), and a description where it has no tooltip.
struct ControlName {
    // The objectName looked up with findChild.
    const char* control;
    // Source text marked with QT_TRANSLATE_NOOP in the context "Accessibility"; it is translated
    // only when applied, so it must stay a literal in that context.
    const char* name;
    // Null leaves the control's own description untouched.
    const char* description;
};

const ControlName kNames[] = {
    {"SpinEditSpeed", QT_TRANSLATE_NOOP("Accessibility", "Wpm"), nullptr},
    {"SpinEditRpt", QT_TRANSLATE_NOOP("Accessibility", "Repeat"), QT_TRANSLATE_NOOP("Accessibility", "How many times each text or character is played")},
    {"SpinEditSeparation", QT_TRANSLATE_NOOP("Accessibility", "Separation"), QT_TRANSLATE_NOOP("Accessibility", "Pause between the items")},
    {"EditText", QT_TRANSLATE_NOOP("Accessibility", "Text to play"), nullptr},
    {"SpinEditGroupLen", QT_TRANSLATE_NOOP("Accessibility", "Group length"), QT_TRANSLATE_NOOP("Accessibility", "Characters in each random group")},
    {"RadioButtonFile", QT_TRANSLATE_NOOP("Accessibility", "Text file"), QT_TRANSLATE_NOOP("Accessibility", "Select a text file set")},
    {"Memo1", QT_TRANSLATE_NOOP("Accessibility", "Loaded text"), QT_TRANSLATE_NOOP("Accessibility", "The text file's contents")},
    {"imgHeadP", QT_TRANSLATE_NOOP("Accessibility", "Output device: headphones"), nullptr},
    {"imgHeadP1", QT_TRANSLATE_NOOP("Accessibility", "Output device: loudspeaker"), nullptr},
    {"TrackBarStraight", QT_TRANSLATE_NOOP("Accessibility", "Straight key simulation"), nullptr},
    {"SpinEditQRN", QT_TRANSLATE_NOOP("Accessibility", "QRN noise level"), nullptr},
    {"TrackBarPitch", QT_TRANSLATE_NOOP("Accessibility", "Pitch"), nullptr},
    {"TrackBarVolume", QT_TRANSLATE_NOOP("Accessibility", "Volume"), nullptr},
    {"chkVoice", QT_TRANSLATE_NOOP("Accessibility", "Voice"), QT_TRANSLATE_NOOP("Accessibility", "Speak the name of each item after it")},
    {"ChkDitDah", QT_TRANSLATE_NOOP("Accessibility", "Show Dit Dah"), QT_TRANSLATE_NOOP("Accessibility", "Show the dots and dashes of what plays")},
    {"ColorBtnFont", QT_TRANSLATE_NOOP("Accessibility", "Font colour"), nullptr},
    {"ColorBtnBackG", QT_TRANSLATE_NOOP("Accessibility", "Background colour"), nullptr},
    {"BtnInfo", QT_TRANSLATE_NOOP("Accessibility", "About"), QT_TRANSLATE_NOOP("Accessibility", "About the program")},
    {"ToggleBoxStartTest", QT_TRANSLATE_NOOP("Accessibility", "Go"), nullptr},
    {"EditSelfTest", QT_TRANSLATE_NOOP("Accessibility", "Answer"), nullptr},
    {"SpinEditTestWait", QT_TRANSLATE_NOOP("Accessibility", "Timer"), nullptr},
    {"BtnF7", QT_TRANSLATE_NOOP("Accessibility", "Repeat the item"), nullptr},
    {"StringGrid1", QT_TRANSLATE_NOOP("Accessibility", "Results list"), QT_TRANSLATE_NOOP("Accessibility", "Number, sent and received, one row per answer")},
    {"CmbCustomManager", QT_TRANSLATE_NOOP("Accessibility", "Custom list"), QT_TRANSLATE_NOOP("Accessibility", "The kind of items the page offers")},
    {"Arrow1", QT_TRANSLATE_NOOP("Accessibility", "Scroll backward"), nullptr},
    {"Arrow2", QT_TRANSLATE_NOOP("Accessibility", "Scroll forward"), nullptr},
    {"ChkConfused", QT_TRANSLATE_NOOP("Accessibility", "Confuse"), QT_TRANSLATE_NOOP("Accessibility", "Mix the picked items up with similar ones")},
    {"BtnSelectDone", QT_TRANSLATE_NOOP("Accessibility", "Done"), QT_TRANSLATE_NOOP("Accessibility", "Close the custom manager")},
    {"CheckGroupCustom", QT_TRANSLATE_NOOP("Accessibility", "Custom select"), nullptr},
    {"CheckGroupSelected", QT_TRANSLATE_NOOP("Accessibility", "Items selected"), nullptr},
    {"RadioButtonRptTxt", QT_TRANSLATE_NOOP("Accessibility", "Whole Text"), QT_TRANSLATE_NOOP("Accessibility", "Repeat the whole text")},
    {"RadioButtonRptChar", QT_TRANSLATE_NOOP("Accessibility", "Each Char"), QT_TRANSLATE_NOOP("Accessibility", "Repeat each character")},
    {"ChkPreLsn", QT_TRANSLATE_NOOP("Accessibility", "Prelisten"), nullptr},
};

// Areas that show a result: read as "what: shown text", each new text announced.
struct ResultArea {
    const char* control;
    const char* what;
    // The accessible role the area reports, for example StatusBar for the status line.
    QAccessible::Role role;
};

const ResultArea kResults[] = {
    {"LabelStatus", QT_TRANSLATE_NOOP("Accessibility", "Status"), QAccessible::StatusBar},
    {"PanelScore", QT_TRANSLATE_NOOP("Accessibility", "Score"), QAccessible::StaticText},
    {"PanelTestResult", QT_TRANSLATE_NOOP("Accessibility", "Result"), QAccessible::StaticText},
    {"StaticTextShow", QT_TRANSLATE_NOOP("Accessibility", "Display"), QAccessible::StaticText},
    {"StaticTextDitDah", QT_TRANSLATE_NOOP("Accessibility", "Dit dah"), QAccessible::StaticText},
    {"StaticDescText", QT_TRANSLATE_NOOP("Accessibility", "Description"), QAccessible::StaticText},
};

// Tab runs down each column of the panel in turn, then along the command
// buttons and the self test; the custom manager, drawn over the top of the
// window, comes first while it shows.
const char* const kFocusOrder[] = {
    "CmbCustomManager", "ChkShowSelected", "ChkPreLsn", "Arrow1", "Arrow2", "BtnClearSelected", "ChkConfused",
    "BtnSelectDone",
    "SpinEditSpeed", "SpinEditRpt", "SpinEditSeparation", "RadioButtonRptTxt", "RadioButtonRptChar", "EditText",
    "BtnPlayText",
    "ChkLtr", "ChkNum", "ChkSpc", "ChkGroup", "ChkSerial", "ChkQcode", "ChkAbv", "ChkCall", "ChkPrefix", "ChkConj",
    "ChkCustom", "SpinEditGroupLen",
    "ChkSeq1", "ChkSeq2", "ChkSeq3", "ChkSeq4", "ChkSeq5", "ChkSeq6", "ChkSeq7", "ChkSeq8", "ChkAlphabet",
    "ChkSeqNumber", "ChkSeqSpc", "ChkSeqCustom",
    "BtnFile", "ChkSplitFile", "Memo1",
    "RadioButtonRndTest", "RadioButtonSeqTest", "RadioButtonFile", "BtnPlaySelected",
    "TrackBarStraight", "SpinEditQRN", "TrackBarPitch", "ChkRndTone", "TrackBarVolume", "chkVoice",
    "ColorBtnFont", "ColorBtnBackG", "ChkFullScreen", "ChkHideText", "ChkHypnotic", "ChkSynesthetic", "ChkDitDah",
    "btnStop", "ToggleSelfTest", "BtnInfo", "BtnExit",
    "ToggleBoxStartTest", "EditSelfTest", "SpinEditTestWait", "BtnF7", "BtnResetScore",
    "ChkShowResults", "ChkListenError", "ChkRetry", "ChkAutoEnter", "ChkBigDisplay", "ChkQuestionMark",
};

// NativeText gives the platform's spelling of the key as a user sees it in menus, for example
// "F5".
QString keyText(const QKeySequence& key)
{
    return key.toString(QKeySequence::NativeText);
}

// Shows a control's key with its tooltip and in what a screen reader reads as its
// description, whatever tooltip the program gives it at the time; the tooltip
// itself stays as the program sets it.
class KeyHint : public QObject {
public:
    // Parented to the control, so the hint is deleted with it; describing at once gives the
    // description its key before any tooltip change arrives.
    KeyHint(QWidget* control, QString key) : QObject(control), key_(std::move(key))
    {
        control->installEventFilter(this);
        describe(control);
    }

protected:
    // A ToolTipChange refreshes the description and still passes on. A ToolTip event is answered
    // here with the tooltip plus the key and then consumed, so Qt's own tooltip showing the bare
    // text does not appear as well.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* control = static_cast<QWidget*>(watched);
        if (event->type() == QEvent::ToolTipChange)
            describe(control);
        if (event->type() == QEvent::ToolTip) {
            const auto* help = static_cast<QHelpEvent*>(event);
            QToolTip::showText(help->globalPos(), withKey(control->toolTip()), control);
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QString withKey(const QString& tip) const
    {
        const QString line = QCoreApplication::translate("Accessibility", "Key: %1").arg(key_);
        // For example, the tip "Play" and the key F5 give "Play", then a new line with "Key: F5";
        // with no tooltip, only the key line shows.
        return tip.isEmpty() ? line : tip + QLatin1Char('\n') + line;
    }
    void describe(QWidget* control) const
    {
        // simplified turns line breaks into single spaces, so a multi-line tooltip reads as one
        // sentence followed by "(F5)".
        const QString tip = control->toolTip().simplified();
        const QString key = QCoreApplication::translate("Accessibility", "(%1)").arg(key_);
        control->setAccessibleDescription(tip.isEmpty() ? key : tip + QLatin1Char(' ') + key);
    }

    QString key_;
};

// The window's keys. They act on the key presses that no control used: a text
// field keeps every key it types with, the answer field keeps F7 and Escape for
// itself, and the noise box keeps Escape for its quick reset.
class WindowKeys : public QObject {
public:
    // Filters the form alone, so only key presses that reach the form itself are matched.
    explicit WindowKeys(FormMain& form) : QObject(&form), form_(form) { form.installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != &form_ || event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        // Built from the whole combination, modifiers included, so Shift+F5 does not match the
        // plain F5 binding.
        const QKeySequence pressed(key->keyCombination());
        for (const KeyBinding& b : mainWindowKeys()) {
            if (b.key != pressed)
                continue;
            // The score panel is a label, not a button, so its key speaks the score instead of
            // clicking anything.
            if (qstrcmp(b.control, "PanelScore") == 0) {
                form_.spokenResults->SayScore();
                return true;
            }
            auto* button = form_.findChild<QAbstractButton*>(QLatin1String(b.control));
            // A hidden or disabled button ignores the key, yet the key is still consumed, so it
            // does not travel on to the base handling.
            if (button && button->isVisible() && button->isEnabled())
                button->click();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    FormMain& form_;
};

// Applies both tables; translation happens here, at run time, with the same context the marks
// used.
void nameControls(FormMain& form)
{
    for (const ControlName& c : kNames) {
        auto* w = form.findChild<QWidget*>(QLatin1String(c.control));
        if (!w)
            continue;
        w->setAccessibleName(QCoreApplication::translate("Accessibility", c.name));
        if (c.description)
            w->setAccessibleDescription(QCoreApplication::translate("Accessibility", c.description));
    }
    // Result areas are looked up as QLabel, so a control of another type with that name is not
    // marked.
    for (const ResultArea& r : kResults)
        if (auto* label = form.findChild<QLabel*>(QLatin1String(r.control)))
            markResultArea(label, QCoreApplication::translate("Accessibility", r.what), r.role);
}

// Links each found control to the previous found one, so a missing name is bridged: if Arrow1 were
// absent, ChkPreLsn would lead straight to Arrow2.
void orderFocus(FormMain& form)
{
    QWidget* previous = nullptr;
    for (const char* name : kFocusOrder) {
        auto* w = form.findChild<QWidget*>(QLatin1String(name));
        if (!w)
            continue;
        if (previous)
            QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

}  // namespace

// Built once on the first call and returned by reference. Both the window filter and
// makeAccessible read it. The filter returns on the first match, so entry order matters only if
// two entries shared a key.
const std::vector<KeyBinding>& mainWindowKeys()
{
    static const std::vector<KeyBinding> keys{
        {"BtnPlayText", QKeySequence(Qt::Key_F5), QT_TRANSLATE_NOOP("Accessibility", "Play text")},
        {"BtnPlaySelected", QKeySequence(Qt::Key_F6), QT_TRANSLATE_NOOP("Accessibility", "Play set")},
        {"BtnF7", QKeySequence(Qt::Key_F7), QT_TRANSLATE_NOOP("Accessibility", "Repeat the item (self test)")},
        {"ToggleSelfTest", QKeySequence(Qt::Key_F8), QT_TRANSLATE_NOOP("Accessibility", "Self Test on or off")},
        {"ToggleBoxStartTest", QKeySequence(Qt::Key_F9), QT_TRANSLATE_NOOP("Accessibility", "Go: start or stop the test")},
        {"PanelScore", QKeySequence(Qt::Key_F3), QT_TRANSLATE_NOOP("Accessibility", "Say the score")},
        {"btnStop", QKeySequence(Qt::Key_Escape), QT_TRANSLATE_NOOP("Accessibility", "Stop")},
    };
    return keys;
}

void makeAccessible(FormMain& form)
{
    // KeyHint runs last and replaces the accessible description of each bound control with its
    // tooltip and key, overriding any description nameControls gave it.
    nameControls(form);
    // Reset is taken by Tab like every other button; a click still leaves the
    // typing where it was (the score board gives the answer field its focus back).
    form.BtnResetScore->setFocusPolicy(Qt::StrongFocus);
    orderFocus(form);
    // Created before WindowKeys is installed, because the F3 handling dereferences
    // form.spokenResults; the form owns it as its parent.
    form.spokenResults = new selftest::SpokenResults(form, &form);
    // Owned by the form through its parent; no pointer is kept.
    new selftest::SpokenResultsMenu(*form.spokenResults, form.spokenResultsMenu(), form.courseMenu(), &form);
    // Its constructor installs it on the form, which also owns it.
    new WindowKeys(form);
    // Every bound control that is found gets a hint, the score label included, since KeyHint takes
    // any QWidget.
    for (const KeyBinding& b : mainWindowKeys())
        if (auto* w = form.findChild<QWidget*>(QLatin1String(b.control)))
            new KeyHint(w, keyText(b.key));
}

}  // namespace ditmora::ui
