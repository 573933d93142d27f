#include "ui/custom/CustomManager.h"

#include "audio/Beep.h"
#include "custom/CustomPages.h"
#include "custom/CustomTexts.h"
#include "player/SelectionList.h"
#include "widgets/ArrowButton.h"
#include "widgets/CheckGroup.h"
#include "widgets/ItemCaption.h"
#include "widgets/Messages.h"
#include "ui/custom/CustomControls.h"

#include <QCoreApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QPushButton>
#include <QSpinBox>

namespace ditmora::custom {

namespace {

// The longest tool tip shown for a picked entry's meaning, in bytes.
constexpr std::size_t kMaxHintBytes = 1024;

QString fromStd(const std::string& text)
{
    return QString::fromStdString(text);
}

// Made when shown, so that it is in the language of the translation installed.
QString confuseHint()
{
    return QCoreApplication::translate("CustomManager", "Uncheck \"Confuse\"\nin the custom manager\nto change this value");
}

}  // namespace

CustomManager::CustomManager(CustomControls& controls, QObject* parent) : QObject(parent), controls_(controls)
{
    for (int k = 0; k < kPageCount; ++k)
        controls.pageChoice()->addItem(fromStd(PageCaption(k)));
    controls.pageChoice()->setCurrentIndex(0);

    // A change of the random set's box also updates the captions and turns
    // "Confuse" off; either box opens and closes the panel.
    connect(controls.randomCustomCheck(), &QCheckBox::toggled, this, [this] {
        ChkCustomChange();
        ChkCustomClick();
    });
    connect(controls.sequenceCustomCheck(), &QCheckBox::toggled, this, &CustomManager::ChkCustomClick);
    connect(controls.pageChoice(), &QComboBox::currentIndexChanged, this, &CustomManager::CmbCustomManagerChange);
    connect(controls.previousPageArrow(), &QAbstractButton::clicked, this, &CustomManager::Arrow1Click);
    connect(controls.nextPageArrow(), &QAbstractButton::clicked, this, &CustomManager::Arrow2Click);
    connect(controls.showSelectedCheck(), &QCheckBox::toggled, this, &CustomManager::ChkShowSelectedChange);
    connect(controls.customPage(), &ui::CheckGroup::itemClicked, this, &CustomManager::CheckGroupCustomItemClick);
    connect(controls.selectedView(), &ui::CheckGroup::itemClicked, this,
            &CustomManager::CheckGroupSelectedItemClick);
    connect(controls.clearSelectedButton(), &QPushButton::clicked, this, &CustomManager::BtnClearSelectedClick);
    connect(controls.selectDoneButton(), &QPushButton::clicked, this, &CustomManager::BtnSelectDoneClick);
    connect(controls.confuseCheck(), &QCheckBox::toggled, this, &CustomManager::ChkConfusedChange);
    // Self-test mode enables and disables the boxes too, and leaves them enabled
    // when it gives "Confuse" back: their hints follow whoever changed them.
    controls.repeatSpin()->installEventFilter(this);
    controls.separationSpin()->installEventFilter(this);
}

bool CustomManager::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::EnabledChange &&
        (watched == controls_.repeatSpin() || watched == controls_.separationSpin()))
        updateSpinHints();
    return QObject::eventFilter(watched, event);
}

void CustomManager::refreshFromSelection()
{
    rebuildSelectedView();
    updateCaptions();
}

void CustomManager::rebuildSelectedView()
{
    ui::CheckGroup& view = *controls_.selectedView();
    view.clearItems();
    for (const player::SelectionEntry& entry : controls_.selectionList().entries()) {
        // The view only shows the pick, which itself keeps every entry whole. A
        // caption shows its first kMaxItemCaptionChars characters at most (four
        // bytes each and one more character tell whether it is cut), and a tool
        // tip no more than a screen can hold: an entry of megabytes from a
        // hand-edited file then costs the window no more than a short one.
        const std::string shown = CaptionSource(entry.text, 4 * (ui::kMaxItemCaptionChars + 1));
        std::string hint = CaptionSource(entry.meaning, kMaxHintBytes);
        if (hint.size() < entry.meaning.size())
            hint += "\xE2\x80\xA6";  // an ellipsis
        view.addItem(fromStd(shown), fromStd(CheckBoxCaption(shown)), fromStd(hint));
        // Every box of the view is checked: a click on one is a removal.
        view.setItemChecked(view.count() - 1, true);
    }
    view.fitItemFont();
}

void CustomManager::updateCaptions()
{
    const int entries = controls_.selectionList().size();
    controls_.customPage()->setTitle(fromStd(CustomSelectCaption(entries)));
    controls_.selectedView()->setTitle(fromStd(ItemSelectedCaption(entries)));
}

void CustomManager::rebuildPage(int category)
{
    ui::CheckGroup& page = *controls_.customPage();
    page.hide();
    page.clearItems();
    const bool hints = PageHasHints(category);
    for (const PageItem& item : PageItems(category)) {
        page.addItem(fromStd(item.text), fromStd(CheckBoxCaption(item.text)),
                     hints ? fromStd(item.meaning) : QString());
        if (controls_.selectionList().indexOf(item.text) >= 0)
            page.setItemChecked(page.count() - 1, true);
    }
    page.fitItemFont();
    // The page shares its place with the view of the picked items and shows only
    // while that view does not.
    page.setVisible(controls_.selectedView()->isHidden());
}

void CustomManager::CmbCustomManagerChange()
{
    rebuildPage(controls_.pageChoice()->currentIndex());
}

void CustomManager::ChkCustomClick()
{
    CmbCustomManagerChange();
    // The view of the picked items may be the one showing: it follows the list.
    refreshFromSelection();
    controls_.customPanel()->setVisible(controls_.randomCustomCheck()->isChecked() ||
                                        controls_.sequenceCustomCheck()->isChecked());
}

void CustomManager::ChkCustomChange()
{
    updateCaptions();
    controls_.confuseCheck()->setChecked(false);
}

void CustomManager::Arrow1Click()
{
    QComboBox& combo = *controls_.pageChoice();
    {
        // One rebuild per click, below, whether or not the index moves.
        const QSignalBlocker quiet(combo);
        if (combo.currentIndex() > 0)
            combo.setCurrentIndex(combo.currentIndex() - 1);
    }
    CmbCustomManagerChange();
    if (combo.currentIndex() == 0)
        audio::beep(controls_.audio());
}

void CustomManager::Arrow2Click()
{
    QComboBox& combo = *controls_.pageChoice();
    {
        const QSignalBlocker quiet(combo);
        if (combo.currentIndex() < combo.count() - 1)
            combo.setCurrentIndex(combo.currentIndex() + 1);
    }
    CmbCustomManagerChange();
    if (combo.currentIndex() == combo.count() - 1)
        audio::beep(controls_.audio());
}

void CustomManager::ChkShowSelectedChange()
{
    const bool showSelected = controls_.showSelectedCheck()->isChecked();
    if (showSelected) {
        rebuildSelectedView();
    } else {
        // Removals made in the view show on the page.
        controls_.selectedView()->hide();
        CmbCustomManagerChange();
    }
    controls_.clearSelectedButton()->setVisible(showSelected);
    controls_.selectedView()->setVisible(showSelected);
    const bool viewShown = !controls_.selectedView()->isHidden();
    controls_.customPage()->setVisible(!viewShown);
    controls_.previousPageArrow()->setVisible(!viewShown);
    controls_.nextPageArrow()->setVisible(!viewShown);
    controls_.pageChoice()->setEnabled(!showSelected);
    controls_.prelistenCheck()->setEnabled(!viewShown);
}

void CustomManager::CheckGroupCustomItemClick(int index)
{
    ui::CheckGroup& page = *controls_.customPage();
    const std::string text = page.itemText(index).toStdString();
    const std::string meaning = page.itemHint(index).toStdString();
    player::SelectionList& list = controls_.selectionList();

    // Picking stops whatever plays.
    controls_.setStopRequested(true);

    if (!page.isItemChecked(index)) {
        list.removeAt(list.indexOf(text));
        rebuildSelectedView();
        updateCaptions();
        return;
    }
    switch (list.add(text, meaning)) {
    case player::SelectionList::AddResult::Full:
        page.setItemChecked(index, false);
        ui::showMessage(controls_.dialogParent(), tr("Too many items selected"));
        return;
    case player::SelectionList::AddResult::Duplicate:
        // The list never holds a text twice.
        page.setItemChecked(index, false);
        return;
    case player::SelectionList::AddResult::Added:
        break;
    }
    rebuildSelectedView();
    if (controls_.prelistenCheck()->isChecked())
        prelisten(text);
    updateCaptions();
}

void CustomManager::prelisten(const std::string& entry)
{
    controls_.setStopRequested(false);
    controls_.playPlain(fromStd(PrelistenText(entry)));
    controls_.setStopRequested(true);
}

void CustomManager::CheckGroupSelectedItemClick(int index)
{
    controls_.selectionList().removeAt(index);
    refreshFromSelection();
}

void CustomManager::BtnClearSelectedClick()
{
    controls_.selectionList().clear();
    refreshFromSelection();
}

void CustomManager::BtnSelectDoneClick()
{
    controls_.customPanel()->hide();
    if (controls_.selectionList().empty())
        controls_.randomCustomCheck()->setChecked(false);
}

void CustomManager::ChkConfusedChange()
{
    const bool confused = controls_.confuseCheck()->isChecked();
    if (confused) {
        keptRepeat_ = controls_.repeatSpin()->value();
        keptSeparation_ = controls_.separationSpin()->value();
        controls_.repeatSpin()->setValue(1);
        controls_.separationSpin()->setValue(0);
    } else {
        controls_.repeatSpin()->setValue(keptRepeat_);
        controls_.separationSpin()->setValue(keptSeparation_);
    }
    controls_.repeatSpin()->setEnabled(!confused);
    controls_.separationSpin()->setEnabled(!confused);
    controls_.hideTextCheck()->setEnabled(!confused);
    updateSpinHints();
}

void CustomManager::updateSpinHints()
{
    const bool confused = controls_.confuseCheck()->isChecked();
    // Whatever hint a box has when Confuse's takes its place is its own.
    const auto hint = [&](QWidget* box, QString& own) {
        if (box->toolTip() != confuseHint())
            own = box->toolTip();
        box->setToolTip(confused && !box->isEnabled() ? confuseHint() : own);
    };
    hint(controls_.repeatSpin(), ownRepeatHint_);
    hint(controls_.separationSpin(), ownSeparationHint_);
}

}  // namespace ditmora::custom
