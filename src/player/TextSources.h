#pragma once

#include "player/LoadedText.h"

#include <QObject>
#include <QString>

#include <span>

namespace ditmora::player {

class ItemPlayer;
class SetControls;
class TextControls;

// An entry of the typed text's menu of canned phrases: its objectName, its
// caption (the text it plays), and whether a separator goes before it.
struct Phrase {
    const char* name;
    const char* caption;
    bool separatorBefore;
};

// The menu below Copy and Paste, in menu order (MenuItem1, MenuItem4..MenuItem25):
// the overs of one complete contact, after a pangram and PARIS.
std::span<const Phrase> phraseMenu();

// The text file as a source: loaded into the memo in capitals, and played whole
// or word by word with "Split". The window chooses the file; this keeps it.
class TextSources : public QObject {
    Q_OBJECT
public:
    // `sets` gives the items their window as a set's items do; `text` the memo.
    TextSources(TextControls& text, SetControls& sets, ItemPlayer& player, QObject* parent);

    // The file chosen last, empty before the first choice.
    QString fileName() const { return fileName_; }
    void setFileName(const QString& name) { fileName_ = name; }

    // Loads the chosen file into the memo, in capitals. Runs whenever the
    // file dialog closes, chosen or cancelled.
    void LoadTextFile();
    // Plays the memo: whole, or word by word with "Split".
    void PlayTextFile();
    void ChkSplitFileChange();

private:
    void playWords(const QString& text);

    TextControls& text_;
    SetControls& sets_;
    ItemPlayer& player_;
    QString fileName_;
    LoadedText loaded_;
    // A newer load (the dialog closed again while a big file was loading) takes
    // over the memo; the older one then gives up.
    int loadGeneration_ = 0;
};

}  // namespace ditmora::player
