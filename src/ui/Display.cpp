#include "ui/Display.h"

#include "audio/AudioEngine.h"
#include "common/VersionString.h"
#include "player/StepScheduler.h"
#include "settings/WindowSize.h"
#include "ui/DisplayRules.h"
#include "ui/FormMain.h"
#include "ui/MouseHook.h"

#include <QClipboard>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLayout>

namespace ditmora::ui {

namespace {

void setColors(QWidget* w, WinColor font, WinColor background)
{
    QPalette p = w->palette();
    // Most characters keep the colours of the one before; a palette change makes
    // Qt propagate and repaint, work the gap between characters can do without.
    if (p.color(QPalette::Window) == toQColor(background) && p.color(QPalette::WindowText) == toQColor(font))
        return;
    p.setColor(QPalette::Window, toQColor(background));
    p.setColor(QPalette::WindowText, toQColor(font));
    w->setPalette(p);
}

// The frames after a character in hypnotic mode, each shown for its time. They
// lengthen the character gap by 70 ms.
struct HypnoticFrame {
    const char* caption;
    int ms;
};
constexpr HypnoticFrame kHypnoticFrames[] = {{"(())", 20}, {"((  ))", 20}, {"()", 20}, {"", 10}};

}  // namespace

Display::Display(FormMain& form) : QObject(&form), form_(form)
{
    connect(form.ChkFullScreen, &QCheckBox::toggled, this, [this] { ChkFullScreenChange(); });
    connect(form.ChkHideText, &QCheckBox::toggled, this, [this] { ChkHideTextChange(); });
    connect(form.ChkSynesthetic, &QCheckBox::toggled, this, [this] { ChkSynestheticChange(); });
    connect(&form, &FormMain::formClicked, this, [this] {
        if (form_.ChkFullScreen->isChecked())
            ExitFullScreen();
    });
    onMouseEvent(form.StaticTextShow, QEvent::MouseButtonPress, [this](QEvent*) {
        if (form_.ChkFullScreen->isChecked())
            ExitFullScreen();
    });
    onMouseEvent(form.PanelMain, QEvent::MouseButtonDblClick, [this](QEvent*) { PanelMainDblClick(); });
    onMouseEvent(form.GroupBoxOpt, QEvent::MouseButtonDblClick, [this](QEvent*) { GroupBoxOptDblClick(); });
    for (QCheckBox* box : {form.ChkFullScreen, form.ChkHideText, form.ChkHypnotic, form.ChkSynesthetic, form.ChkDitDah})
        connect(box, &QCheckBox::clicked, &form, &FormMain::Setfocusontext);
    // The display's hint ("Click to exit fullscreen") only shows in full screen.
    showHint_ = form.StaticTextShow->toolTip();
    form.StaticTextShow->setToolTip(QString());
}

void Display::setShowPointSize(int points)
{
    QFont font = form_.StaticTextShow->font();
    font.setPointSize(points > 0 ? points : 1);
    form_.StaticTextShow->setFont(font);
}

int Display::fitToDisplay(int points, const QString& caption) const
{
    if (caption.trimmed().isEmpty())
        return points;
    QLabel* show = form_.StaticTextShow;
    // A panel change of this same moment (a full-screen collapse) has not been
    // laid out yet: the display's area is taken as it is about to be.
    if (QLayout* layout = form_.layout())
        layout->activate();
    const QWidget* area = show->parentWidget();
    const QSizeF box = QRect(QPoint(), area ? area->size() : show->size()).marginsRemoved(show->contentsMargins()).size();
    QFont font = show->font();
    // On a small window (a small screen, a large scale factor) the size the
    // height gives can be more than the display holds: the character shrinks
    // until it shows whole, a Q with its tail, a long text with both ends.
    return FittedPointSize(points, box, [&](int size) {
        font.setPointSize(size);
        const QFontMetricsF metrics(font, show);
        return CaptionMetrics{metrics.horizontalAdvance(caption), metrics.height(), metrics.ascent(),
                              metrics.tightBoundingRect(caption)};
    });
}

void Display::whenHeard(std::function<void()> step)
{
    form_.steps->whenHeard(std::move(step));
}

void Display::resetFont()
{
    whenHeard([this] { setShowPointSize(60); });
}

void Display::clearCaption()
{
    whenHeard([show = form_.StaticTextShow] { show->clear(); });
}

void Display::revealDisplay()
{
    whenHeard([show = form_.StaticTextShow] {
        if (show->isHidden())
            show->show();
    });
}

void Display::collapsePanel()
{
    whenHeard([this] {
        if (form_.ChkFullScreen->isChecked())
            setPanelHeight(1);
    });
}

void Display::applyColors(WinColor font, WinColor background)
{
    for (QLabel* line : {form_.StaticTextShow, form_.StaticTextDitDah, form_.StaticDescText})
        setColors(line, font, background);
}

void Display::showCharacter(const QString& text, int lengthBytes, int ch, bool showWhole)
{
    // The options as they are now: the confusion group, for one, is played with
    // Hide Text ticked just for it.
    const bool hidden = form_.ChkHideText->isChecked();
    WinColor font = form_.ColorBtnFont->color();
    WinColor background = form_.ColorBtnBackG->color();
    if (form_.ChkSynesthetic->isChecked()) {
        // Shown: the character's colour on black. Hidden: the whole display
        // becomes a field of the character's colour.
        font = hidden ? kBlack : SynestheticColor(ch);
        background = hidden ? SynestheticColor(ch) : kBlack;
    }
    const QString caption = showWhole ? text : (ch > 0 ? QString(QChar(ch)) : QString());
    whenHeard([this, hidden, font, background, caption, lengthBytes, showWhole] {
        QLabel* show = form_.StaticTextShow;
        if (!hidden) {
            // The space above the panel as it is when the character appears, after
            // a full-screen collapse that belongs to the same moment.
            const int h = form_.height() - panelHeight();
            setShowPointSize(fitToDisplay(DisplayFontSize(h, lengthBytes, showWhole), caption));
            show->clear();
        }
        applyColors(font, background);
        if (!hidden)
            show->setText(caption);
    });
}

void Display::afterCharacter(int ch)
{
    QLabel* show = form_.StaticTextShow;
    if (form_.ChkHypnotic->isChecked() && ch != 32 && !form_.StopRequested) {
        // Each frame takes its time as silence on the sound clock and shows when
        // that silence begins, so the gap grows by exactly 70 ms.
        audio::AudioEngine& engine = form_.audio();
        for (const HypnoticFrame& frame : kHypnoticFrames) {
            const std::int64_t at = engine.takeSpan(std::int64_t(frame.ms) * audio::kSampleRate / 1000);
            form_.steps->at(at, [show, caption = frame.caption] { show->setText(QString::fromLatin1(caption)); });
        }
    } else {
        whenHeard([show] { show->setText(" "); });
    }
}

void Display::ShowMeaning(const QString& text, bool show)
{
    whenHeard([this, text, show] {
        // Hide Text keeps the line hidden, also when it was ticked meanwhile.
        form_.StaticDescText->setVisible(show && !form_.ChkHideText->isChecked());
        form_.StaticDescText->setText(text);
    });
}

void Display::setPanelHeight(int height)
{
    form_.PanelMain->setFixedHeight(height);
}

int Display::panelHeight() const
{
    return form_.PanelMain->height();
}

void Display::ExitFullScreen()
{
    if (panelHeight() == FormMain::NormalPanelHeight)
        return;
    setPanelHeight(FormMain::NormalPanelHeight);
    form_.setWindowColor(QColor());
    form_.ChkFullScreen->setChecked(false);
}

void Display::ChkFullScreenChange()
{
    const bool on = form_.ChkFullScreen->isChecked();
    form_.StaticTextShow->setToolTip(on ? showHint_ : QString());
    // Only the window's own background changes; the panel and its controls keep
    // their colours.
    form_.setWindowColor((on ? form_.StaticTextShow : form_.PanelMain)->palette().color(QPalette::Window));
}

void Display::ChkHideTextChange()
{
    const bool hidden = form_.ChkHideText->isChecked();
    if (hidden) {
        SavedHypnotic = form_.ChkHypnotic->isChecked();
        form_.ChkHypnotic->setChecked(false);
        form_.StaticDescText->hide();
    } else {
        form_.ChkHypnotic->setChecked(SavedHypnotic);
    }
    form_.ChkHypnotic->setEnabled(!hidden);
}

void Display::ChkSynestheticChange()
{
    const bool on = form_.ChkSynesthetic->isChecked();
    form_.ColorBtnFont->setEnabled(!on);
    form_.ColorBtnBackG->setEnabled(!on);
    if (!on)
        setColors(form_.StaticTextShow, form_.ColorBtnFont->color(), form_.ColorBtnBackG->color());
}

void Display::PanelMainDblClick()
{
    form_.resize(settings::kMainWindowStandardSizePx);
}

void Display::GroupBoxOptDblClick()
{
    QGuiApplication::clipboard()->setText(QString::fromStdString(versionString()));
}

}  // namespace ditmora::ui
