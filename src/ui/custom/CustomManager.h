#pragma once

#include <QObject>
#include <QString>

#include <string>

namespace ditmora::custom {

class CustomControls;

// The custom selection manager: the panel over the big display where the user
// picks up to 50 items page by page, hears each as it is picked, removes picks in
// the view of the selection, and switches "Confuse". The pick itself lives in
// the window's selection list, which the random and sequence players read; the
// two check groups only show it.
class CustomManager : public QObject {
    Q_OBJECT
public:
    CustomManager(CustomControls& controls, QObject* parent);

    // Rebuilds the view of the picked items (with each meaning as its tool tip)
    // and both captions from the selection list. For whoever fills the list
    // without going through the panel, such as the settings loader.
    void refreshFromSelection();

    void ChkCustomClick();
    void ChkCustomChange();
    void CmbCustomManagerChange();
    void Arrow1Click();
    void Arrow2Click();
    void ChkShowSelectedChange();
    void CheckGroupCustomItemClick(int index);
    void CheckGroupSelectedItemClick(int index);
    void BtnClearSelectedClick();
    void BtnSelectDoneClick();
    void ChkConfusedChange();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuildPage(int category);
    void rebuildSelectedView();
    void updateCaptions();
    void prelisten(const std::string& entry);
    // The Repeat and Separation boxes tell the user to uncheck "Confuse" exactly
    // while it is what keeps them disabled; otherwise they give their own hints.
    void updateSpinHints();

    CustomControls& controls_;
    // The Repeat and Separation values the user had before "Confuse" was checked.
    int keptRepeat_ = 1;
    int keptSeparation_ = 1;
    QString ownRepeatHint_;
    QString ownSeparationHint_;
};

}  // namespace ditmora::custom
