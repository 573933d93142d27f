#pragma once

#include <QObject>
#include <QString>

class QFileDialog;

namespace ditmora::player {
class ItemPlayer;
class TextSources;
}

namespace ditmora::ui {

class FormMain;
class FormMainPlayers;

// The window side of the text the user supplies: the typed-text box with its
// key filter and its right-click menu of canned phrases, and the dialog that
// chooses the text file the memo loads.
class TextSourceWidgets : public QObject {
    Q_OBJECT
public:
    // Makes the text file source, which lives as long as these widgets.
    TextSourceWidgets(FormMain& form, FormMainPlayers& controls, player::ItemPlayer& player);

    player::TextSources& source() { return source_; }

    // The open-file dialog; what it last chose stays chosen after a cancel.
    QFileDialog* OpenDialog1 = nullptr;
    // The file the dialog holds as chosen, empty before the first choice.
    QString fileName() const;

    void BtnFileClick();
    void EditTextDblClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenu();

    FormMain& form_;
    player::TextSources& source_;
};

}  // namespace ditmora::ui
