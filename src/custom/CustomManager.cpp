#include "custom/CustomManager.h"

#include "audio/Beep.h"
#include "custom/CustomPages.h"
#include "custom/CustomTexts.h"
#include "player/ItemPlayer.h"
#include "player/SelectionList.h"
#include "ui/ArrowButton.h"
#include "ui/CheckGroup.h"
#include "ui/ItemCaption.h"
#include "ui/FormMain.h"
#include "ui/Messages.h"

#include <QEvent>

namespace ditmora::custom {

namespace {

// The longest tool tip shown for a picked entry's meaning, in bytes.
constexpr std::size_t kMaxHintBytes = 1024;

QString fromStd(const std::string& text)
{
    return QString::fromStdString(text);
}

const QString kConfuseHint = QStringLiteral("Uncheck \"Confuse\"\nin the custom manager\nto change this value");

}  // namespace

CustomManager::CustomManager(ui::FormMain& form) : QObject(&form), form_(form)
{
    for (int k = 0; k < kPageCount; ++k)
        form.CmbCustomManager->addItem(fromStd(PageCaption(k)));
    form.CmbCustomManager->setCurrentIndex(0);

    // A change of the random set's box also updates the captions and turns
    // "Confuse" off; either box opens and closes the panel.
    connect(form.ChkCustom, &QCheckBox::toggled, this, [this] {
        ChkCustomChange();
        ChkCustomClick();
    });
    connect(form.ChkSeqCustom, &QCheckBox::toggled, this, &CustomManager::ChkCustomClick);
    connect(form.CmbCustomManager, &QComboBox::currentIndexChanged, this, &CustomManager::CmbCustomManagerChange);
    connect(form.Arrow1, &QAbstractButton::clicked, this, &CustomManager::Arrow1Click);
    connect(form.Arrow2, &QAbstractButton::clicked, this, &CustomManager::Arrow2Click);
    connect(form.ChkShowSelected, &QCheckBox::toggled, this, &CustomManager::ChkShowSelectedChange);
    connect(form.CheckGroupCustom, &ui::CheckGroup::itemClicked, this, &CustomManager::CheckGroupCustomItemClick);
    connect(form.CheckGroupSelected, &ui::CheckGroup::itemClicked, this,
            &CustomManager::CheckGroupSelectedItemClick);
    connect(form.BtnClearSelected, &QPushButton::clicked, this, &CustomManager::BtnClearSelectedClick);
    connect(form.BtnSelectDone, &QPushButton::clicked, this, &CustomManager::BtnSelectDoneClick);
    connect(form.ChkConfused, &QCheckBox::toggled, this, &CustomManager::ChkConfusedChange);
    // Self-test mode enables and disables the boxes too, and leaves them enabled
    // when it gives "Confuse" back: their hints follow whoever changed them.
    form.SpinEditRpt->installEventFilter(this);
    form.SpinEditSeparation->installEventFilter(this);
}

bool CustomManager::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::EnabledChange &&
        (watched == form_.SpinEditRpt || watched == form_.SpinEditSeparation))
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
    ui::CheckGroup& view = *form_.CheckGroupSelected;
    view.clearItems();
    for (const player::SelectionEntry& entry : form_.selection->entries()) {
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
    const int entries = form_.selection->size();
    form_.CheckGroupCustom->setTitle(fromStd(CustomSelectCaption(entries)));
    form_.CheckGroupSelected->setTitle(fromStd(ItemSelectedCaption(entries)));
}

void CustomManager::rebuildPage(int category)
{
    ui::CheckGroup& page = *form_.CheckGroupCustom;
    page.hide();
    page.clearItems();
    const bool hints = PageHasHints(category);
    for (const PageItem& item : PageItems(category)) {
        page.addItem(fromStd(item.text), fromStd(CheckBoxCaption(item.text)),
                     hints ? fromStd(item.meaning) : QString());
        if (form_.selection->indexOf(item.text) >= 0)
            page.setItemChecked(page.count() - 1, true);
    }
    page.fitItemFont();
    // The page shares its place with the view of the picked items and shows only
    // while that view does not.
    page.setVisible(form_.CheckGroupSelected->isHidden());
}

void CustomManager::CmbCustomManagerChange()
{
    rebuildPage(form_.CmbCustomManager->currentIndex());
}

void CustomManager::ChkCustomClick()
{
    CmbCustomManagerChange();
    // The view of the picked items may be the one showing: it follows the list.
    refreshFromSelection();
    form_.GroupBoxCusContainer->setVisible(form_.ChkCustom->isChecked() || form_.ChkSeqCustom->isChecked());
}

void CustomManager::ChkCustomChange()
{
    updateCaptions();
    form_.ChkConfused->setChecked(false);
}

void CustomManager::Arrow1Click()
{
    QComboBox& combo = *form_.CmbCustomManager;
    {
        // One rebuild per click, below, whether or not the index moves.
        const QSignalBlocker quiet(combo);
        if (combo.currentIndex() > 0)
            combo.setCurrentIndex(combo.currentIndex() - 1);
    }
    CmbCustomManagerChange();
    if (combo.currentIndex() == 0)
        audio::beep(form_.audio());
}

void CustomManager::Arrow2Click()
{
    QComboBox& combo = *form_.CmbCustomManager;
    {
        const QSignalBlocker quiet(combo);
        if (combo.currentIndex() < combo.count() - 1)
            combo.setCurrentIndex(combo.currentIndex() + 1);
    }
    CmbCustomManagerChange();
    if (combo.currentIndex() == combo.count() - 1)
        audio::beep(form_.audio());
}

void CustomManager::ChkShowSelectedChange()
{
    const bool showSelected = form_.ChkShowSelected->isChecked();
    if (showSelected) {
        rebuildSelectedView();
    } else {
        // Removals made in the view show on the page.
        form_.CheckGroupSelected->hide();
        CmbCustomManagerChange();
    }
    form_.BtnClearSelected->setVisible(showSelected);
    form_.CheckGroupSelected->setVisible(showSelected);
    const bool viewShown = !form_.CheckGroupSelected->isHidden();
    form_.CheckGroupCustom->setVisible(!viewShown);
    form_.Arrow1->setVisible(!viewShown);
    form_.Arrow2->setVisible(!viewShown);
    form_.CmbCustomManager->setEnabled(!showSelected);
    form_.ChkPreLsn->setEnabled(!viewShown);
}

void CustomManager::CheckGroupCustomItemClick(int index)
{
    ui::CheckGroup& page = *form_.CheckGroupCustom;
    const std::string text = page.itemText(index).toStdString();
    const std::string meaning = page.itemHint(index).toStdString();
    player::SelectionList& list = *form_.selection;

    // Picking stops whatever plays.
    form_.StopRequested = true;

    if (!page.isItemChecked(index)) {
        list.removeAt(list.indexOf(text));
        rebuildSelectedView();
        updateCaptions();
        return;
    }
    switch (list.add(text, meaning)) {
    case player::SelectionList::AddResult::Full:
        page.setItemChecked(index, false);
        ui::showMessage(&form_, "Too many items selected");
        return;
    case player::SelectionList::AddResult::Duplicate:
        // The list never holds a text twice.
        page.setItemChecked(index, false);
        return;
    case player::SelectionList::AddResult::Added:
        break;
    }
    rebuildSelectedView();
    if (form_.ChkPreLsn->isChecked())
        prelisten(text);
    updateCaptions();
}

void CustomManager::prelisten(const std::string& entry)
{
    form_.StopRequested = false;
    form_.itemPlayer->PlayPlain(fromStd(PrelistenText(entry)));
    form_.StopRequested = true;
}

void CustomManager::CheckGroupSelectedItemClick(int index)
{
    form_.selection->removeAt(index);
    refreshFromSelection();
}

void CustomManager::BtnClearSelectedClick()
{
    form_.selection->clear();
    refreshFromSelection();
}

void CustomManager::BtnSelectDoneClick()
{
    form_.GroupBoxCusContainer->hide();
    if (form_.selection->empty())
        form_.ChkCustom->setChecked(false);
}

void CustomManager::ChkConfusedChange()
{
    const bool confused = form_.ChkConfused->isChecked();
    if (confused) {
        keptRepeat_ = form_.SpinEditRpt->value();
        keptSeparation_ = form_.SpinEditSeparation->value();
        form_.SpinEditRpt->setValue(1);
        form_.SpinEditSeparation->setValue(0);
    } else {
        form_.SpinEditRpt->setValue(keptRepeat_);
        form_.SpinEditSeparation->setValue(keptSeparation_);
    }
    form_.SpinEditRpt->setEnabled(!confused);
    form_.SpinEditSeparation->setEnabled(!confused);
    form_.ChkHideText->setEnabled(!confused);
    updateSpinHints();
}

void CustomManager::updateSpinHints()
{
    const bool confused = form_.ChkConfused->isChecked();
    // Whatever hint a box has when Confuse's takes its place is its own.
    const auto hint = [&](QWidget* box, QString& own) {
        if (box->toolTip() != kConfuseHint)
            own = box->toolTip();
        box->setToolTip(confused && !box->isEnabled() ? kConfuseHint : own);
    };
    hint(form_.SpinEditRpt, ownRepeatHint_);
    hint(form_.SpinEditSeparation, ownSeparationHint_);
}

}  // namespace ditmora::custom
