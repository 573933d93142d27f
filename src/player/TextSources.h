#pragma once

#include "player/LoadedText.h"
#include "player/TextKeyFilter.h"

#include <QObject>
#include <QString>
#include <QStringList>

class QFileDialog;

namespace ditmora::ui {
class FormMain;
}

namespace ditmora::player {

// The text the user supplies: the typed-text box with its key filter and its
// right-click menu of canned phrases, and the text file loaded into the memo
// and played whole or word by word.
class TextSources : public QObject {
    Q_OBJECT
public:
    explicit TextSources(ui::FormMain& form);

    // The open-file dialog; what it last chose stays chosen after a cancel.
    QFileDialog* OpenDialog1 = nullptr;
    // The file the dialog holds as chosen, empty before the first choice.
    QString fileName() const { return fileName_; }

    // The phrases of the menu, in menu order (MenuItem1, MenuItem4..MenuItem25).
    static const QStringList& phrases();

    void BtnFileClick();
    // Loads the dialog's file into the memo, in capitals. Runs whenever the
    // dialog closes, chosen or cancelled.
    void LoadTextFile();
    // Plays the memo: whole, or word by word with "Split".
    void PlayTextFile();
    void ChkSplitFileChange();
    void EditTextDblClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenu();
    void playWords(const QString& text);

    ui::FormMain& form_;
    QString fileName_;
    LoadedText loaded_;
    // A newer load (the dialog closed again while a big file was loading) takes
    // over the memo; the older one then gives up.
    int loadGeneration_ = 0;
};

}  // namespace ditmora::player
