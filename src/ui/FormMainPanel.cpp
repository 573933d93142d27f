/*
 * Builds the main window's control panel: three columns of group boxes (parameters and typed text,
 * the three set panels with the set chooser and status line, and sound, view and command buttons)
 * above the self test's group. Each build method makes its controls, gives each its objectName,
 * sets its starting value and tooltip, lays it into a group box and returns the group or column.
 * buildPanel calls the column builders and buildSelfTestBox first, then places everything in a
 * scroll area whose rows are arranged by two ColumnFlow objects. It fills the control pointers
 * declared in FormMain, so those pointers stay null until buildPanel has run.
 */
#include "ui/FormMain.h"

#include "widgets/ArrowButton.h"
#include "widgets/CheckGroup.h"
#include "widgets/Contrast.h"
#include "widgets/DeviceIcons.h"
#include "ui/Display.h"
#include "widgets/FontScale.h"
#include "ui/FormMainColumns.h"
#include "ui/FormMainParts.h"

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

// The control panel of the main window: its columns of group boxes and the
// self test's row.
namespace ditmora::ui {

using namespace parts;

void FormMain::buildPanel()
{
    // The panel starts at NormalPanelHeight (260 px), the same number normalPanelHeight reports to
    // the flows.
    PanelMain = named<QWidget>("PanelMain");
    PanelMain->setFixedHeight(NormalPanelHeight);
    // With its own background filled from the palette, the panel covers the background that the
    // window paints for itself in paintEvent.
    PanelMain->setAutoFillBackground(true);

    QWidget* parameters = buildParameterColumn();
    QWidget* sets = buildSetColumn();
    QWidget* soundAndView = buildSoundAndViewBlock();
    // The self test box has to be built before the second ColumnFlow below, which takes
    // GroupBoxTest's layout and its parts as they stand.
    buildSelfTestBox();

    // The columns scroll when the window is made narrower than they need, so the
    // window can be resized freely and no control is ever squeezed.
    auto* content = new QWidget;
    content->setObjectName("PanelContent");
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(8, 8, 8, 4);
    contentLayout->setSpacing(6);
    // The test group sits under the columns. ColumnFlow inserts its rows at the top of this
    // layout, at indexes 0, 1 and so on, so the rows always come before the group and before the
    // stretch.
    contentLayout->addWidget(GroupBoxTest);
    // The trailing stretch takes any spare height, so the columns and the test group stay at the
    // top of the scroll area.
    contentLayout->addStretch(1);
    auto* scroll = new QScrollArea;
    scroll->setObjectName("PanelScroll");
    scroll->setFrameShape(QFrame::NoFrame);
    // A resizable widget lets the scroll area stretch the content to its own width. The scroll
    // bars then appear only when the content's minimum size no longer fits.
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);
    // Extra width goes mostly to the first column, where the text box grows.
    panelColumns = new ColumnFlow(*scroll, *contentLayout, 8, {{parameters, 3}, {sets, 2}, {soundAndView, 2}});
    // This second flow lays out the self test's parts inside GroupBoxTest's own box layout, 3 px
    // apart, and wraps them on a narrow panel in the same way. Its parent is the scroll area,
    // which owns it, so no pointer to it is kept. Only the answer group stretches.
    new ColumnFlow(*scroll, *static_cast<QBoxLayout*>(GroupBoxTest->layout()), 3,
                   {{ToggleBoxStartTest, 0, Qt::AlignTop},
                    {GroupBoxTestIO, 1, {}},
                    {GroupBoxScore, 0, {}},
                    {StringGrid1, 0, {}},
                    {GroupBoxTestOPT, 0, Qt::AlignTop}});

    // With no margins, the scroll area fills the whole panel.
    auto* panelLayout = new QVBoxLayout(PanelMain);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->addWidget(scroll);
}

QWidget* FormMain::buildParameterColumn()
{
    GroupBoxValue = named<QGroupBox>("GroupBoxValue", tr("Parameters"));
    SpinEditSpeed = spinBox("SpinEditSpeed", 5, 45, 18);
    SpinEditSpeed->setToolTip(tr("Words per minute\nThe highest speeds may be\ninaccurate on slow computers"));
    SpinEditRpt = spinBox("SpinEditRpt", 1, 99, 1);
    SpinEditSeparation = spinBox("SpinEditSeparation", 0, 60, 1);
    auto* values = new QGridLayout(GroupBoxValue);
    values->setContentsMargins(6, 4, 6, 4);
    values->setVerticalSpacing(2);
    values->addWidget(new QLabel(tr("Wpm")), 0, 0);
    values->addWidget(SpinEditSpeed, 0, 1);
    values->addWidget(new QLabel(tr("Repeat")), 1, 0);
    values->addWidget(SpinEditRpt, 1, 1);
    values->addWidget(new QLabel(tr("Separation")), 2, 0);
    values->addWidget(SpinEditSeparation, 2, 1);
    // A wider column widens the captions' side; the numbers keep a usual width.
    for (QSpinBox* spin : {SpinEditSpeed, SpinEditRpt, SpinEditSeparation})
        spin->setMaximumWidth(spin->sizeHint().width() + 24);
    values->setColumnStretch(0, 1);

    GroupBoxRpt = named<QGroupBox>("GroupBoxRpt", tr("Text Repeat"));
    RadioButtonRptTxt = named<QRadioButton>("RadioButtonRptTxt", tr("Whole Text"));
    // The two radio buttons share the same parent group, so Qt keeps them mutually exclusive;
    // whole-text repeat is the starting choice.
    RadioButtonRptTxt->setChecked(true);
    RadioButtonRptChar = named<QRadioButton>("RadioButtonRptChar", tr("Each Char"));
    auto* rpt = new QVBoxLayout(GroupBoxRpt);
    rpt->setContentsMargins(6, 2, 6, 2);
    rpt->setSpacing(0);
    rpt->addWidget(RadioButtonRptTxt);
    rpt->addWidget(RadioButtonRptChar);

    GroupBoxText = named<QGroupBox>("GroupBoxText", tr("Text"));
    EditText = named<QLineEdit>("EditText", "The quick brown fox jumps over the lazy dog 1234567890");
    EditText->setToolTip(tr("Right click for more option"));
    // A right click then only emits customContextMenuRequested, and the line edit's built-in menu
    // does not show.
    EditText->setContextMenuPolicy(Qt::CustomContextMenu);
    // Setting the text leaves the cursor at its end; moving it back to 0 shows the start of the
    // long default sentence.
    EditText->setCursorPosition(0);
    BtnPlayText = named<QPushButton>("BtnPlayText", tr("Play text"));
    BtnPlayText->setToolTip(tr("Play the typed text"));
    // On a high-contrast desktop the fixed green-on-dark colours are left out, so the button keeps
    // the desktop's colours.
    if (!highContrastDesktop())
        BtnPlayText->setStyleSheet("color: #00ff00; background-color: #303030;");
    // The popup menu is a child of the window, so the window's lifetime covers it.
    PopupMenu1 = named<QMenu>("PopupMenu1", this);
    auto* text = new QHBoxLayout(GroupBoxText);
    text->setContentsMargins(6, 2, 6, 4);
    text->addWidget(EditText, 1);
    text->addWidget(BtnPlayText);

    // The three groups are stacked into the first column that buildPanel hands to the flow.
    return panelColumn({GroupBoxValue, GroupBoxRpt, GroupBoxText});
}

QGroupBox* FormMain::buildRandomSetBox()
{
    GroupBoxRnd = named<QGroupBox>("GroupBoxRnd", tr("Random set"));
    GroupBoxRnd->setToolTip(tr("Random groups\nunderlined are\ncustomizable"));
    ChkLtr = checkBox("ChkLtr", tr("Letters"), true, tr("Plays only letters A..Z"));
    ChkNum = checkBox("ChkNum", tr("Numbers"), true, tr("Plays only numbers 0..9"));
    ChkSpc = checkBox("ChkSpc", tr("Specials"), true, tr("Plays symbols"));
    ChkGroup = checkBox("ChkGroup", tr("Group *"), false, tr("Generate 2 to 6 char \nrandom groups"));
    ChkSerial = checkBox("ChkSerial", tr("Serial"), false, tr("Generate contest \npseudo serial number"));
    ChkQcode = checkBox("ChkQcode", tr("Q Code"), false, tr("Plays most common Q code"));
    ChkAbv = checkBox("ChkAbv", tr("Abv"), false, tr("Plays CW abbreviations"));
    ChkCall = checkBox("ChkCall", tr("Call Signs"), false, tr("Plays randomly more than 4000 real call signs"));
    ChkPrefix = checkBox("ChkPrefix", tr("Prefix"), false, tr("Plays most common prefix"));
    ChkConj = checkBox("ChkConj", tr("Conj"), false, tr("Plays most common english and\nitalian conjugation"));
    ChkCustom = checkBox("ChkCustom", tr("Custom"), false, tr("Choose your favorite items"));
    // The underlined categories are the ones the custom selection offers too.
    for (QCheckBox* box : {ChkLtr, ChkNum, ChkSpc, ChkQcode, ChkAbv, ChkConj, ChkCustom})
        box->setFont(underlined(box->font()));
    SpinEditGroupLen = spinBox("SpinEditGroupLen", 2, 6, 5);
    SpinEditGroupLen->setToolTip(tr("* Group length"));

    auto* grid = new QGridLayout(GroupBoxRnd);
    grid->setContentsMargins(6, 2, 6, 2);
    grid->setVerticalSpacing(0);
    const QList<QCheckBox*> boxes{ChkLtr, ChkNum, ChkSpc, ChkGroup, ChkSerial, ChkQcode,
                                  ChkAbv, ChkCall, ChkPrefix, ChkConj, ChkCustom};
    // The boxes fill a four-row grid column by column: index i goes to row i % 4 and column i / 4.
    // With eleven boxes, ChkCustom (index 10) lands in row 2, column 2, which leaves cell (3, 2)
    // free for the group-length row below.
    for (int i = 0; i < boxes.size(); ++i)
        grid->addWidget(boxes[i], i % 4, i / 4);
    auto* lenRow = new QHBoxLayout;
    lenRow->addWidget(new QLabel("*"));
    lenRow->addWidget(SpinEditGroupLen);
    // The group-length spin box sits in the one cell that the eleven check boxes leave empty.
    grid->addLayout(lenRow, 3, 2);
    return GroupBoxRnd;
}

QGroupBox* FormMain::buildSequenceSetBox()
{
    GroupBoxSeq = named<QGroupBox>("GroupBoxSeq", tr("Sequence set"));
    ChkSeq1 = checkBox("ChkSeq1", tr("Seq 1"), false, tr("All dots all dashes"));
    ChkSeq2 = checkBox("ChkSeq2", tr("Seq 2"), false, tr(" One dash "));
    ChkSeq3 = checkBox("ChkSeq3", tr("Seq 3"), false, tr("One dot"));
    ChkSeq4 = checkBox("ChkSeq4", tr("Seq 4"), false, tr("Ambiguous"));
    ChkSeq5 = checkBox("ChkSeq5", tr("Seq 5"), false, tr("Letters with one or more dots first"));
    ChkSeq6 = checkBox("ChkSeq6", tr("Seq 6"), false, tr("Letters with one or more dashes first"));
    ChkSeq7 = checkBox("ChkSeq7", tr("Seq 7"), false, tr("Numbers beginning with dots"));
    ChkSeq8 = checkBox("ChkSeq8", tr("Seq 8"), false, tr("Numbers beginning with dashes"));
    ChkAlphabet = checkBox("ChkAlphabet", tr("A..Z"), false, tr("Alphabet"));
    ChkSeqNumber = checkBox("ChkSeqNumber", "0..9", false, tr("Numbers"));
    ChkSeqSpc = checkBox("ChkSeqSpc", "?:@!...", false, tr("Specials"));
    ChkSeqCustom = checkBox("ChkSeqCustom", tr("Custom"), false, tr("Play the custom\nselection in sequence"));
    auto* grid = new QGridLayout(GroupBoxSeq);
    grid->setContentsMargins(6, 2, 6, 2);
    grid->setVerticalSpacing(0);
    const QList<QCheckBox*> boxes{ChkSeq1, ChkSeq2, ChkSeq3, ChkSeq4, ChkSeq5, ChkSeq6,
                                  ChkSeq7, ChkSeq8, ChkAlphabet, ChkSeqNumber, ChkSeqSpc, ChkSeqCustom};
    // Twelve boxes fill the same four-row pattern exactly: three columns of four.
    for (int i = 0; i < boxes.size(); ++i)
        grid->addWidget(boxes[i], i % 4, i / 4);
    // The random set is the starting source, so the sequence panel starts hidden.
    GroupBoxSeq->hide();
    return GroupBoxSeq;
}

QGroupBox* FormMain::buildFileSetBox()
{
    GroupBoxFile = named<QGroupBox>("GroupBoxFile", tr("Text file set"));
    BtnFile = named<QPushButton>("BtnFile", tr("Load text"));
    BtnFile->setToolTip(tr("Tip:\nTry to load a song text\nthat you know and try\nto recognise his characters"));
    Memo1 = named<QPlainTextEdit>("Memo1");
    Memo1->setReadOnly(true);
    // Without wrapping, each loaded line stays on a single line and scrolls sideways.
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    ChkSplitFile = checkBox("ChkSplitFile", tr("Split"), false, tr("Check this if you\nwant split each\nword in the text"));
    ChkSplitFile->setEnabled(false);
    auto* layout = new QHBoxLayout(GroupBoxFile);
    layout->setContentsMargins(6, 2, 6, 4);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(BtnFile);
    buttons->addWidget(ChkSplitFile);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    layout->addWidget(Memo1, 1);
    // The file panel is hidden until its source is chosen.
    GroupBoxFile->hide();
    return GroupBoxFile;
}

QWidget* FormMain::buildSetColumn()
{
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);

    // The three set panels share one place; only the chosen source's panel shows.
    auto* sets = new QWidget;
    // All three set panels sit in the same grid cell, and a layout gives no room to hidden
    // widgets. The fixed height keeps the column the same height whichever panel is showing.
    sets->setFixedHeight(panelPixels(108));
    auto* setsLayout = new QGridLayout(sets);
    setsLayout->setContentsMargins(0, 0, 0, 0);
    setsLayout->addWidget(buildRandomSetBox(), 0, 0);
    setsLayout->addWidget(buildSequenceSetBox(), 0, 0);
    setsLayout->addWidget(buildFileSetBox(), 0, 0);

    GroupBoxSetSelect = named<QGroupBox>("GroupBoxSetSelect", tr("Set select"));
    RadioButtonRndTest = named<QRadioButton>("RadioButtonRndTest", tr("Random"));
    RadioButtonRndTest->setToolTip(tr("Select a random set"));
    // Random is checked to match the one set panel that starts visible.
    RadioButtonRndTest->setChecked(true);
    RadioButtonSeqTest = named<QRadioButton>("RadioButtonSeqTest", tr("Sequences"));
    RadioButtonSeqTest->setToolTip(tr("Select a sequence set"));
    // The line break splits the caption over two lines, which keeps the chooser row narrow.
    RadioButtonFile = named<QRadioButton>("RadioButtonFile", tr("Text\nFile"));
    BtnPlaySelected = named<QPushButton>("BtnPlaySelected", tr("Play set"));
    BtnPlaySelected->setToolTip(tr("Generate random selected items"));
    auto* select = new QHBoxLayout(GroupBoxSetSelect);
    select->setContentsMargins(4, 2, 4, 2);
    select->setSpacing(3);
    select->addWidget(RadioButtonRndTest);
    select->addWidget(RadioButtonSeqTest);
    select->addWidget(RadioButtonFile);
    select->addWidget(BtnPlaySelected);

    imgHeadP = named<QLabel>("imgHeadP");
    // The pictures in dark grey, or on a dark or high-contrast desktop in its text colour.
    const QColor ink = pictureInk(palette());
    imgHeadP->setPixmap(headphonesPixmap(24, ink));
    // The loudspeaker picture shows by default. showOutputDevice later shows exactly one of the
    // two pictures and gives both of them the device name as a tooltip.
    imgHeadP->hide();
    imgHeadP1 = named<QLabel>("imgHeadP1");
    imgHeadP1->setPixmap(loudspeakerPixmap(24, ink));
    LabelStatus = named<QLabel>("LabelStatus", tr("Ready"));
    // Status messages are shown as plain text and are never read as markup.
    LabelStatus->setTextFormat(Qt::PlainText);
    // Its width never follows its text: a long message must not widen the panel.
    LabelStatus->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    QFont statusFont = LabelStatus->font();
    statusFont.setBold(true);
    LabelStatus->setFont(statusFont);
    auto* status = new QHBoxLayout;
    status->addWidget(imgHeadP);
    status->addWidget(imgHeadP1);
    status->addWidget(LabelStatus, 1);

    layout->addWidget(sets);
    layout->addWidget(GroupBoxSetSelect);
    layout->addLayout(status);
    return column;
}

QWidget* FormMain::buildSoundAndViewBlock()
{
    auto* block = new QWidget;
    auto* layout = new QVBoxLayout(block);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);

    // Sound column.
    GroupBoxVerticalKey = named<QGroupBox>("GroupBoxVerticalKey", tr("Straight mode OFF"));
    TrackBarStraight = slider("TrackBarStraight", 0, 100, 0);
    TrackBarStraight->setTickInterval(10);
    // A page step of 10 matches the tick interval, so each page step moves the slider one tick.
    TrackBarStraight->setPageStep(10);
    TrackBarStraight->setToolTip(tr("Straight Key simulation\nEffective speed will be affected\nDisabled when zero.\nRight click = quick disable"));
    Panel1 = named<QLabel>("Panel1", tr(" QRN "));
    Panel1->setToolTip(tr("Doubleclick to stop noise"));
    SpinEditQRN = spinBox("SpinEditQRN", 0, 99, 0);
    SpinEditQRN->setToolTip(tr("Set the noise level\nESC to quick set to 0"));
    auto* key = new QGridLayout(GroupBoxVerticalKey);
    key->setContentsMargins(6, 2, 6, 2);
    key->setVerticalSpacing(0);
    // The slider spans both rows, beside the QRN caption above the noise spin box, and column 0's
    // stretch gives it any extra width.
    key->addWidget(TrackBarStraight, 0, 0, 2, 1);
    key->addWidget(Panel1, 0, 1, Qt::AlignHCenter);
    key->addWidget(SpinEditQRN, 1, 1);
    key->setColumnStretch(0, 1);

    GroupBoxTone = named<QGroupBox>("GroupBoxTone", tr("Pitch"));
    TrackBarPitch = slider("TrackBarPitch", 0, 10, 3);
    TrackBarPitch->setToolTip(tr("Change Tone Frequency"));
    ChkRndTone = checkBox("ChkRndTone", tr("Rnd"), false, tr("Change pitch randomly"));
    auto* tone = new QHBoxLayout(GroupBoxTone);
    tone->setContentsMargins(6, 2, 6, 2);
    tone->addWidget(TrackBarPitch, 1);
    tone->addWidget(ChkRndTone);

    GroupBoxVolume = named<QGroupBox>("GroupBoxVolume", tr("Volume"));
    TrackBarVolume = slider("TrackBarVolume", 0, 20, 7);
    // Its toggled signal and its enabled state are wired later, in bindVoiceBox, once the speech
    // subsystem exists.
    chkVoice = checkBox("chkVoice", tr("Voice"), false);
    auto* volume = new QHBoxLayout(GroupBoxVolume);
    volume->setContentsMargins(6, 2, 6, 2);
    volume->addWidget(TrackBarVolume, 1);
    volume->addWidget(chkVoice);

    QWidget* sound = panelColumn({GroupBoxVerticalKey, GroupBoxTone, GroupBoxVolume});

    // View column.
    GroupBoxColor = named<QGroupBox>("GroupBoxColor", tr("Colors"));
    ColorBtnFont = new ColorButton(tr("Font "), 0x4080FF);
    ColorBtnFont->setObjectName("ColorBtnFont");
    ColorBtnFont->setToolTip(tr("You can change font\ncolor only when Synesthetic\nis unchecked"));
    ColorBtnBackG = new ColorButton(tr("BackG"), kNavy);
    ColorBtnBackG->setObjectName("ColorBtnBackG");
    ColorBtnBackG->setToolTip(tr("You can change background\ncolor only when Synesthetic\nis unchecked"));
    // The colour buttons are kept to the width of their captions, which keeps the view column
    // narrow.
    narrowToCaption(ColorBtnFont);
    narrowToCaption(ColorBtnBackG);
    auto* colors = new QHBoxLayout(GroupBoxColor);
    colors->setContentsMargins(6, 2, 6, 4);
    colors->addWidget(ColorBtnFont);
    colors->addWidget(ColorBtnBackG);

    GroupBoxOpt = named<QGroupBox>("GroupBoxOpt", tr("View option"));
    ChkFullScreen = checkBox("ChkFullScreen", tr("Full Screen"), false, tr("When Full Screen just click on it to exit"));
    ChkHideText = checkBox("ChkHideText", tr("Hide Text"), false, tr("Hide Text and try to recognize"));
    ChkHypnotic = checkBox("ChkHypnotic", tr("Hypnotic"), false,
                           tr("This is just a silly function to be improoved\nit works only when a single character is\ndisplayed"));
    ChkSynesthetic = checkBox("ChkSynesthetic", tr("Synesthetic"), false,
                              tr("This should help learning\nshowing character in different \ncolors"));
    ChkDitDah = checkBox("ChkDitDah", tr("Show Dit Dah"), false);
    auto* opt = new QVBoxLayout(GroupBoxOpt);
    opt->setContentsMargins(6, 0, 6, 2);
    opt->setSpacing(0);
    for (QCheckBox* box : {ChkFullScreen, ChkHideText, ChkHypnotic, ChkSynesthetic, ChkDitDah})
        opt->addWidget(box);

    QWidget* view = panelColumn({GroupBoxColor, GroupBoxOpt});

    // Sound and view share the block's width equally, and each is pinned to the top when the other
    // is taller.
    auto* soundAndView = new QHBoxLayout;
    soundAndView->setSpacing(8);
    soundAndView->addWidget(sound, 1, Qt::AlignTop);
    soundAndView->addWidget(view, 1, Qt::AlignTop);

    // The command buttons run along the bottom of the two right-hand columns.
    btnStop = named<QPushButton>("btnStop", tr("Stop"));
    // The stop button starts disabled, matching StopRequested, which starts true while nothing
    // plays.
    btnStop->setEnabled(false);
    ToggleSelfTest = named<QPushButton>("ToggleSelfTest", tr("Self Test"));
    // Being checkable lets the button stay down while the self test mode is on.
    ToggleSelfTest->setCheckable(true);
    ToggleSelfTest->setToolTip(tr("Begin your challenge"));
    // Olive; darker while down, so the mode shows. Each caption in whichever of
    // black and white reads on its colour.
    const QColor olive(0x80, 0x80, 0x00);
    const QColor downOlive(0x50, 0x50, 0x00);
    // On a high-contrast desktop the button keeps the desktop's colours; the
    // style shows it pressed while the self test is on.
    if (!highContrastDesktop())
        ToggleSelfTest->setStyleSheet(
            QStringLiteral("QPushButton { background-color: %1; color: %2; border: 1px solid %5; border-radius: 2px; padding: 3px 8px; }"
                           " QPushButton:checked { background-color: %3; color: %4; }")
                .arg(olive.name(), readableTextOn(olive).name(), downOlive.name(), readableTextOn(downOlive).name(),
                     downOlive.name()));
    BtnInfo = named<QPushButton>("BtnInfo", tr("About"));
    BtnExit = named<QPushButton>("BtnExit", tr("Exit"));
    BtnExit->setToolTip(tr("Quit program"));
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    // Each command button is kept to its caption's width before it joins the row.
    for (QPushButton* b : {btnStop, ToggleSelfTest, BtnInfo, BtnExit}) {
        narrowToCaption(b);
        buttons->addWidget(b);
    }

    layout->addLayout(soundAndView);
    layout->addLayout(buttons);
    return block;
}

void FormMain::buildSelfTestBox()
{
    GroupBoxTest = named<QGroupBox>("GroupBoxTest", tr("Test your skills"));
    ToggleBoxStartTest = named<QPushButton>("ToggleBoxStartTest", tr("Go"));
    ToggleBoxStartTest->setCheckable(true);
    ToggleBoxStartTest->setToolTip(tr("Choose a character set\nand run your test"));
    // The Go toggle has a fixed 48×56 px size and a 19 px bold caption, so it stays the same size
    // whatever the panel's width.
    ToggleBoxStartTest->setFixedSize(48, 56);
    ToggleBoxStartTest->setFont(boldPixels(ToggleBoxStartTest->font(), 19));

    EditSelfTest = named<QLineEdit>("EditSelfTest");
    // The answer field takes at most 10 characters and starts disabled; the tooltip asks for
    // typing only after Go is pressed.
    EditSelfTest->setMaxLength(10);
    EditSelfTest->setEnabled(false);
    EditSelfTest->setToolTip(tr("Type what you hear \nonce pressed [GO]\n(F7 to repeat)"));
    EditSelfTest->setFont(boldPixels(EditSelfTest->font(), 19));
    // Navy answers; on a dark desktop the field gets a light base to read them on.
    setFixedTextColor(EditSelfTest, toQColor(kNavy), QPalette::Text, QPalette::Base);
    SpinEditTestWait = spinBox("SpinEditTestWait", 1, 99, 10);
    SpinEditTestWait->setToolTip(tr("Timeout in seconds"));
    // A typed timeout is taken when it is complete, not digit by digit: each new
    // value sends the typing back to the answer field.
    SpinEditTestWait->setKeyboardTracking(false);
    BtnF7 = named<QPushButton>("BtnF7", "?");
    // The repeat button also starts disabled.
    BtnF7->setEnabled(false);
    BtnF7->setToolTip(tr("Hit to repeat"));
    BtnF7->setFixedWidth(32);
    PanelTestResult = darkPanel("PanelTestResult", tr("Ready?"), 29);
    PanelTestResult->setFixedHeight(38);
    // Wide enough for the longest of its own captions; a new caption never
    // resizes it, so nothing around it moves.
    PanelTestResult->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // The minimum width is the widest of the five captions plus 8 px of slack.
    PanelTestResult->setMinimumWidth(widestCaption(PanelTestResult, {tr("Please type in"), tr("Correct!"), tr("Timeout"), tr("Error!"), tr("Ready?")}) + 8);

    GroupBoxTestIO = named<QGroupBox>("GroupBoxTestIO", "");
    auto* io = new QGridLayout(GroupBoxTestIO);
    io->setContentsMargins(4, 0, 4, 2);
    io->setVerticalSpacing(0);
    io->addWidget(EditSelfTest, 0, 0);
    io->addWidget(SpinEditTestWait, 0, 1);
    io->addWidget(BtnF7, 0, 2);
    io->addWidget(new QLabel(tr("Timer")), 1, 1, Qt::AlignHCenter);
    // The result panel spans all three columns of the bottom row, under the answer field, the
    // timeout and the repeat button.
    io->addWidget(PanelTestResult, 2, 0, 1, 3);
    io->setColumnStretch(0, 1);

    GroupBoxScore = named<QGroupBox>("GroupBoxScore", tr("Score"));
    // As wide as its longest caption from the start: the caption changes after
    // every answer, and the box beside it must not move.
    GroupBoxScore->setFixedWidth(std::max(134, groupTitleWidth(GroupBoxScore, tr("Score 100% (Avg 99s)")) + 8));
    PanelScore = darkPanel("PanelScore", "0/0", 24);
    PanelScore->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    BtnResetScore = named<QPushButton>("BtnResetScore", tr("Reset"));
    BtnResetScore->setToolTip(tr("Reset score and results"));
    // Reset takes the focus only from a click, so the Tab key never moves off the answer field
    // onto it.
    BtnResetScore->setFocusPolicy(Qt::ClickFocus);
    auto* score = new QVBoxLayout(GroupBoxScore);
    score->setContentsMargins(6, 0, 6, 2);
    score->addWidget(PanelScore, 1);
    score->addWidget(BtnResetScore);

    // The results list: a header row and a number column, one row per attempt. It
    // scrolls with the mouse wheel only and never takes the typing.
    StringGrid1 = named<QTableWidget>("StringGrid1");
    StringGrid1->setToolTip(tr("Use Mouse wheel to scroll"));
    StringGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setSelectionMode(QAbstractItemView::NoSelection);
    StringGrid1->setFocusPolicy(Qt::NoFocus);
    StringGrid1->setTabKeyNavigation(false);
    StringGrid1->verticalHeader()->hide();
    StringGrid1->verticalHeader()->setDefaultSectionSize(20);
    // Fixed section sizes stop the columns from being resized by dragging the header.
    StringGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    StringGrid1->horizontalHeader()->setSectionsClickable(false);
    StringGrid1->horizontalHeader()->setHighlightSections(false);

    GroupBoxTestOPT = named<QGroupBox>("GroupBoxTestOPT", tr("Test option"));
    ChkShowResults = checkBox("ChkShowResults", tr("Show results"), true, tr("Show/Hide results list"));
    ChkListenError = checkBox("ChkListenError", tr("Listen error"), true, tr("Listen the sound of wrong entry"));
    ChkRetry = checkBox("ChkRetry", tr("Retry on error"), true, tr("Retry in case of wrong entry"));
    ChkAutoEnter = checkBox("ChkAutoEnter", tr("Auto Enter"), true,
                            tr("When selected your answer\nwill be evaluated as soon as reached\nup the text length, Otherwise you have\nto press enter within the selected time."));
    ChkBigDisplay = checkBox("ChkBigDisplay", tr("Big display"), false, tr("Shows the results on the top display"));
    ChkQuestionMark = checkBox("ChkQuestionMark", tr("? on repeat"), true, tr("Play ? in Morse when ask for repeat"));
    auto* opts = new QGridLayout(GroupBoxTestOPT);
    opts->setContentsMargins(4, 0, 4, 2);
    opts->setVerticalSpacing(0);
    opts->setHorizontalSpacing(4);
    const QList<QCheckBox*> options{ChkShowResults, ChkListenError, ChkRetry, ChkAutoEnter, ChkBigDisplay, ChkQuestionMark};
    // One column: the test group then fits beside the score and the results at
    // the first-run width, and the panel's height in test mode has room for it.
    for (int i = 0; i < options.size(); ++i)
        opts->addWidget(options[i], i, 0);

    // Its parts go side by side (or in rows on a narrow panel: see buildPanel).
    auto* test = new QVBoxLayout(GroupBoxTest);
    test->setContentsMargins(4, 2, 4, 2);
    test->setSpacing(3);
    // The test group starts hidden and shows only when self test mode is switched on.
    GroupBoxTest->hide();
}

}  // namespace ditmora::ui
