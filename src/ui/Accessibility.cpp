#include "ui/Accessibility.h"

#include "selftest/SpokenResults.h"
#include "widgets/AccessibleResult.h"
#include "ui/FormMain.h"
#include "ui/selftest/SpokenResultsMenu.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QToolTip>

namespace ditmora::ui {

namespace {

// What a control is, where its caption does not say it (or Qt would guess it
// from the group box around it), and a description where it has no tooltip.
struct ControlName {
    const char* control;
    const char* name;
    const char* description;
};

const ControlName kNames[] = {
    {"SpinEditSpeed", "Wpm", nullptr},
    {"SpinEditRpt", "Repeat", "How many times each text or character is played"},
    {"SpinEditSeparation", "Separation", "Pause between the items"},
    {"EditText", "Text to play", nullptr},
    {"SpinEditGroupLen", "Group length", "Characters in each random group"},
    {"RadioButtonFile", "Text file", "Select a text file set"},
    {"Memo1", "Loaded text", "The text file's contents"},
    {"imgHeadP", "Output device: headphones", nullptr},
    {"imgHeadP1", "Output device: loudspeaker", nullptr},
    {"TrackBarStraight", "Straight key simulation", nullptr},
    {"SpinEditQRN", "QRN noise level", nullptr},
    {"TrackBarPitch", "Pitch", nullptr},
    {"TrackBarVolume", "Volume", nullptr},
    {"chkVoice", "Voice", "Speak the name of each item after it"},
    {"ChkDitDah", "Show Dit Dah", "Show the dots and dashes of what plays"},
    {"ColorBtnFont", "Font colour", nullptr},
    {"ColorBtnBackG", "Background colour", nullptr},
    {"BtnInfo", "About", "About the program"},
    {"ToggleBoxStartTest", "Go", nullptr},
    {"EditSelfTest", "Answer", nullptr},
    {"SpinEditTestWait", "Timer", nullptr},
    {"BtnF7", "Repeat the item", nullptr},
    {"StringGrid1", "Results list", "Number, sent and received, one row per answer"},
    {"CmbCustomManager", "Custom list", "The kind of items the page offers"},
    {"Arrow1", "Scroll backward", nullptr},
    {"Arrow2", "Scroll forward", nullptr},
    {"ChkConfused", "Confuse", "Mix the picked items up with similar ones"},
    {"BtnSelectDone", "Done", "Close the custom manager"},
    {"CheckGroupCustom", "Custom select", nullptr},
    {"CheckGroupSelected", "Items selected", nullptr},
    {"RadioButtonRptTxt", "Whole Text", "Repeat the whole text"},
    {"RadioButtonRptChar", "Each Char", "Repeat each character"},
    {"ChkPreLsn", "Prelisten", nullptr},
};

// Areas that show a result: read as "what: shown text", each new text announced.
struct ResultArea {
    const char* control;
    const char* what;
    QAccessible::Role role;
};

const ResultArea kResults[] = {
    {"LabelStatus", "Status", QAccessible::StatusBar},
    {"PanelScore", "Score", QAccessible::StaticText},
    {"PanelTestResult", "Result", QAccessible::StaticText},
    {"StaticTextShow", "Display", QAccessible::StaticText},
    {"StaticTextDitDah", "Dit dah", QAccessible::StaticText},
    {"StaticDescText", "Description", QAccessible::StaticText},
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

QString keyText(const QKeySequence& key)
{
    return key.toString(QKeySequence::NativeText);
}

// Shows a control's key with its tooltip and in what a screen reader reads as its
// description, whatever tooltip the program gives it at the time; the tooltip
// itself stays as the program sets it.
class KeyHint : public QObject {
public:
    KeyHint(QWidget* control, QString key) : QObject(control), key_(std::move(key))
    {
        control->installEventFilter(this);
        describe(control);
    }

protected:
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
        const QString line = QStringLiteral("Key: ") + key_;
        return tip.isEmpty() ? line : tip + QLatin1Char('\n') + line;
    }
    void describe(QWidget* control) const
    {
        const QString tip = control->toolTip().simplified();
        const QString key = QStringLiteral("(") + key_ + QStringLiteral(")");
        control->setAccessibleDescription(tip.isEmpty() ? key : tip + QLatin1Char(' ') + key);
    }

    QString key_;
};

// The window's keys. They act on the key presses that no control used: a text
// field keeps every key it types with, the answer field keeps F7 and Escape for
// itself, and the noise box keeps Escape for its quick reset.
class WindowKeys : public QObject {
public:
    explicit WindowKeys(FormMain& form) : QObject(&form), form_(form) { form.installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != &form_ || event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        const QKeySequence pressed(key->keyCombination());
        for (const KeyBinding& b : mainWindowKeys()) {
            if (b.key != pressed)
                continue;
            if (qstrcmp(b.control, "PanelScore") == 0) {
                form_.spokenResults->SayScore();
                return true;
            }
            auto* button = form_.findChild<QAbstractButton*>(QLatin1String(b.control));
            if (button && button->isVisible() && button->isEnabled())
                button->click();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    FormMain& form_;
};

void nameControls(FormMain& form)
{
    for (const ControlName& c : kNames) {
        auto* w = form.findChild<QWidget*>(QLatin1String(c.control));
        if (!w)
            continue;
        w->setAccessibleName(QString::fromUtf8(c.name));
        if (c.description)
            w->setAccessibleDescription(QString::fromUtf8(c.description));
    }
    for (const ResultArea& r : kResults)
        if (auto* label = form.findChild<QLabel*>(QLatin1String(r.control)))
            markResultArea(label, QString::fromUtf8(r.what), r.role);
}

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

const std::vector<KeyBinding>& mainWindowKeys()
{
    static const std::vector<KeyBinding> keys{
        {"BtnPlayText", QKeySequence(Qt::Key_F5), "Play text"},
        {"BtnPlaySelected", QKeySequence(Qt::Key_F6), "Play set"},
        {"BtnF7", QKeySequence(Qt::Key_F7), "Repeat the item (self test)"},
        {"ToggleSelfTest", QKeySequence(Qt::Key_F8), "Self Test on or off"},
        {"ToggleBoxStartTest", QKeySequence(Qt::Key_F9), "Go: start or stop the test"},
        {"PanelScore", QKeySequence(Qt::Key_F3), "Say the score"},
        {"btnStop", QKeySequence(Qt::Key_Escape), "Stop"},
    };
    return keys;
}

void makeAccessible(FormMain& form)
{
    nameControls(form);
    // Reset is taken by Tab like every other button; a click still leaves the
    // typing where it was (the score board gives the answer field its focus back).
    form.BtnResetScore->setFocusPolicy(Qt::StrongFocus);
    orderFocus(form);
    form.spokenResults = new selftest::SpokenResults(form, &form);
    new selftest::SpokenResultsMenu(*form.spokenResults, form.spokenResultsMenu(), form.courseMenu(), &form);
    new WindowKeys(form);
    for (const KeyBinding& b : mainWindowKeys())
        if (auto* w = form.findChild<QWidget*>(QLatin1String(b.control)))
            new KeyHint(w, keyText(b.key));
}

}  // namespace ditmora::ui
