/*
 * Builds the main window: the meaning line, the big display with the custom manager laid over it,
 * the dit-dah line and the control panel, stacked top to bottom in one layout. The constructor
 * then creates the subsystems one after another, each given the form, so a later one can rely on
 * the ones made before it. The destructor first cuts the audio engine's callbacks and the mouse
 * hooks, then the members go. The window can paint its own background colour over the palette's
 * and reports every click on itself through formClicked.
 */
#include "ui/FormMain.h"

#include "ui/Lifecycle.h"
#include "audio/AudioEngine.h"
#include "ui/custom/CustomManager.h"
#include "player/CharPlayer.h"
#include "player/ItemPlayer.h"
#include "player/RandomSetPlayer.h"
#include "player/SelectionList.h"
#include "player/SequencePlayer.h"
#include "player/SetDispatcher.h"
#include "player/StepScheduler.h"
#include "ui/selftest/AnswerFlow.h"
#include "ui/selftest/ScoreBoard.h"
#include "selftest/SelfTestLog.h"
#include "settings/WindowSize.h"
#include "ui/FormMainPlayers.h"
#include "ui/selftest/SelfTestLogLink.h"
#include "ui/selftest/TestMode.h"
#include "speech/Speech.h"
#include "stats/HistoryFile.h"
#include "stats/LearnerHistory.h"
#include "ui/Accessibility.h"
#include "widgets/ArrowButton.h"
#include "widgets/CheckGroup.h"
#include "widgets/Contrast.h"
#include "ui/Display.h"
#include "ui/FormMainParts.h"
#include "ui/Lifecycle.h"
#include "ui/MouseHook.h"
#include "ui/OverlayArea.h"
#include "practice/PracticeMenu.h"
#include "ui/FormPractice.h"
#include "ui/SoundControls.h"
#include "ui/TextSourceWidgets.h"

#include <QFont>
#include <QGridLayout>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QVBoxLayout>

#include <algorithm>

namespace ditmora::ui {

using namespace parts;

FormMain::FormMain(audio::AudioEngine& audio, QWidget* parent) : QWidget(parent), audio_(audio)
{
    setObjectName("FormMain");
    setWindowTitle(tr("Ditmora by QX7RTV"));
    resize(settings::kMainWindowDesignSizePx);

    // The widgets must exist before the layout below places them and before any subsystem reaches
    // them through the form's members.
    buildDisplay();
    buildPanel();
    buildTimers();

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    root->addWidget(StaticDescText);
    // The display and the custom panel share one overlay area, the panel hidden until it is
    // opened; the area gets all spare height through stretch 1.
    auto* displayArea = new OverlayArea;
    displayArea->setObjectName("DisplayArea");
    StaticTextShow->setParent(displayArea);
    GroupBoxCusContainer->setParent(displayArea);
    GroupBoxCusContainer->hide();
    root->addWidget(displayArea, 1);
    root->addWidget(StaticTextDitDah);
    root->addWidget(PanelMain);

    // Order matters: the scheduler gets the engine and a test that holds while no stop is
    // requested; Display reads the display's tooltip in its constructor, so buildDisplay must
    // already have set it, and its steps queue on the scheduler made just before.
    selection = std::make_unique<player::SelectionList>();
    steps = std::make_unique<player::StepScheduler>(audio_, [this] { return !StopRequested; }, this);
    display = std::make_unique<Display>(*this);
    buildPlayers();
    soundControls = std::make_unique<SoundControls>(*this);
    speech = std::make_unique<speech::Speech>(*this, this);
    bindVoiceBox();
    customManager = std::make_unique<custom::CustomManager>(*this, this);
    history = std::make_unique<stats::LearnerHistory>(stats::defaultHistoryPath(), this);
    // The log comes back as a raw pointer that reset takes into the member.
    selfTestLog.reset(selftest::logSelfTests(*this, *history, this));
    scoreBoard = std::make_unique<selftest::ScoreBoard>(*this, this);
    answerFlow = std::make_unique<selftest::AnswerFlow>(*this, this);
    testMode = std::make_unique<selftest::TestMode>(*this, this);
    lifecycle = std::make_unique<app::Lifecycle>(*this);
    practiceMenu = std::make_unique<PracticeMenu>(practiceHostOf(*this));
    // The practice menu's bar sits above the stacked widgets as the layout's menu bar.
    root->setMenuBar(practiceMenu->menuBar());
    // Last, once every widget and subsystem exists.
    makeAccessible(*this);
}

FormMain::~FormMain()
{
    // The engine outlives the window: it must stop calling into the players
    // before they go.
    audio_.setWakeCallback({});
    audio_.noise().setFill({});
    // The subsystems go next, newest first, as their members are declared
    // (see FormMain.h); the clicks they hooked are let go before.
    removeMouseHooks(this);
}

// Only keeps the three pointers for later use.
void FormMain::adoptDialogs(FrmInfo* about, FrmUpdate* installer, update::Updater* checker)
{
    frmInfo = about;
    frmUpdate = installer;
    updater = checker;
}

void FormMain::closeOnRequest()
{
    lifecycle->closeOnRequest();
}

std::unique_ptr<MainWindow> makeMainWindow(audio::AudioEngine& audio)
{
    return std::make_unique<FormMain>(audio);
}

void FormMain::Setfocusontext()
{
    // Focus moves to the answer box only when it is enabled and visible; otherwise it stays where
    // it was.
    if (EditSelfTest && EditSelfTest->isEnabled() && EditSelfTest->isVisible())
        EditSelfTest->setFocus();
}

void FormMain::setWindowColor(const QColor& color)
{
    // An invalid colour turns the own background off, so the palette's shows again;
    // Display::ExitFullScreen passes one for this.
    windowColor_ = color;
    update();
}

QColor FormMain::windowColor() const
{
    // While no colour of its own is set, the palette's window colour is reported.
    return windowColor_.isValid() ? windowColor_ : palette().color(QPalette::Window);
}

void FormMain::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    // The fill comes after the base paint, so it covers the palette's background; child widgets
    // paint on top of it.
    if (windowColor_.isValid())
        QPainter(this).fillRect(rect(), windowColor_);
}

void FormMain::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    // Emitted after the base handling on each press that reaches the form itself; Display uses it
    // to leave full screen.
    emit formClicked();
}

void FormMain::buildDisplay()
{
    StaticDescText = named<QLabel>("StaticDescText");
    StaticDescText->setAlignment(Qt::AlignCenter);
    StaticDescText->setTextFormat(Qt::PlainText);
    StaticDescText->setWordWrap(true);
    StaticDescText->setAutoFillBackground(true);
    // The display fonts are used where installed; elsewhere the nearest sans.
    QFont descFont("Segoe UI Semibold");
    descFont.setStyleHint(QFont::SansSerif);
    descFont.setPixelSize(24);
    descFont.setBold(true);
    StaticDescText->setFont(descFont);
    StaticDescText->hide();

    // The title starts on the second line, below an empty one.
    StaticTextShow = named<QLabel>("StaticTextShow", tr("\nDitmora"));
    StaticTextShow->setAlignment(Qt::AlignCenter);
    StaticTextShow->setTextFormat(Qt::PlainText);
    StaticTextShow->setAutoFillBackground(true);
    StaticTextShow->setToolTip(tr("Click to exit fullscreen"));
    StaticTextShow->setMinimumSize(1, 1);
    // The ignored size policy and the 1 by 1 minimum let the label shrink with the window whatever
    // its font, and Display fits the font to the area it gets.
    StaticTextShow->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    QFont showFont("Calibri");
    showFont.setStyleHint(QFont::SansSerif);
    // The pixel size holds only until Display sets a point size.
    showFont.setPixelSize(96);
    StaticTextShow->setFont(showFont);
    // Navy until the first character brings the chosen colours; on a dark
    // desktop it gets a light background to read on.
    setFixedTextColor(StaticTextShow, toQColor(kNavy));

    StaticTextDitDah = named<QLabel>("StaticTextDitDah");
    StaticTextDitDah->setAlignment(Qt::AlignCenter);
    StaticTextDitDah->setTextFormat(Qt::PlainText);
    StaticTextDitDah->setAutoFillBackground(true);
    // A fixed height keeps the line from growing with its 29-pixel font.
    StaticTextDitDah->setFixedHeight(41);
    QFont ditDahFont("Segoe UI Semibold");
    ditDahFont.setStyleHint(QFont::SansSerif);
    ditDahFont.setPixelSize(29);
    ditDahFont.setBold(true);
    StaticTextDitDah->setFont(ditDahFont);
    // Yellow text, given a background it reads on where the desktop's would swallow it.
    setFixedTextColor(StaticTextDitDah, Qt::yellow);
    StaticTextDitDah->hide();

    buildCustomPanel();
}

void FormMain::buildCustomPanel()
{
    GroupBoxCusContainer = named<QGroupBox>("GroupBoxCusContainer");
    GroupBoxCusContainer->setAutoFillBackground(true);
    // The container fills its background with the Window role, so the display behind it does not
    // show through.
    GroupBoxCusContainer->setBackgroundRole(QPalette::Window);

    // The page and the view of the picked items share one place.
    CheckGroupCustom = new CheckGroup(tr("Custom Select (Max 50 elements)"));
    CheckGroupCustom->setObjectName("CheckGroupCustom");
    CheckGroupCustom->hide();
    CheckGroupSelected = new CheckGroup(tr("Items selected 0"));
    CheckGroupSelected->setObjectName("CheckGroupSelected");
    CheckGroupSelected->hide();

    GroupBoxCustom = named<QGroupBox>("GroupBoxCustom", tr("Custom manager"));
    CmbCustomManager = named<QComboBox>("CmbCustomManager");
    ChkShowSelected = checkBox("ChkShowSelected", tr("Show selected"), false, tr("Show Items already\nselected if any"));
    ChkPreLsn = checkBox("ChkPreLsn", tr("Prelisten"), true, tr("Play sound on\nitem check"));
    // Both arrows share one blue.
    const QColor arrowColor(0x00, 0x7F, 0xC0);
    Arrow1 = new ArrowButton(ArrowButton::Direction::Left, arrowColor);
    Arrow1->setObjectName("Arrow1");
    Arrow1->setToolTip(tr("Scroll Backward"));
    Arrow2 = new ArrowButton(ArrowButton::Direction::Right, arrowColor);
    Arrow2->setObjectName("Arrow2");
    Arrow2->setToolTip(tr("Scroll Forward"));
    BtnClearSelected = named<QPushButton>("BtnClearSelected", tr("Clear All"));
    BtnClearSelected->hide();
    ChkConfused = checkBox("ChkConfused", tr("Confuse"), false);
    BtnSelectDone = named<QPushButton>("BtnSelectDone", tr("Done"));

    auto* bar = new QHBoxLayout(GroupBoxCustom);
    bar->setContentsMargins(6, 0, 6, 2);
    bar->addWidget(CmbCustomManager);
    bar->addWidget(ChkShowSelected);
    bar->addWidget(ChkPreLsn);
    // "Clear All" takes the arrows' place while the picked items are shown.
    bar->addWidget(Arrow1);
    bar->addWidget(Arrow2);
    bar->addWidget(BtnClearSelected);
    // The stretch pushes Confuse and Done to the right end of the bar.
    bar->addStretch(1);
    bar->addWidget(ChkConfused);
    bar->addWidget(BtnSelectDone);

    auto* panel = new QGridLayout(GroupBoxCusContainer);
    panel->setContentsMargins(4, 2, 4, 2);
    panel->setVerticalSpacing(2);
    // Both check groups take the same cell, and the row gets all the stretch, leaving the bar
    // below only its own height.
    panel->addWidget(CheckGroupCustom, 0, 0);
    panel->addWidget(CheckGroupSelected, 0, 0);
    panel->setRowStretch(0, 1);
    panel->addWidget(GroupBoxCustom, 1, 0);
    GroupBoxCusContainer->hide();
}

void FormMain::buildTimers()
{
    // Intervals are in milliseconds: 10 seconds, 30 ms and 1 second; Timer2 is given none here.
    Timer1 = new ProgramTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(10000);
    Timer2 = new ProgramTimer(this);
    Timer2->setObjectName("Timer2");
    Timer3 = new ProgramTimer(this);
    Timer3->setObjectName("Timer3");
    Timer3->setInterval(30);
    Timer4 = new ProgramTimer(this);
    Timer4->setObjectName("Timer4");
    Timer4->setInterval(1000);
}

}  // namespace ditmora::ui
