#include "ui/TextSourceWidgets.h"

#include "player/ItemPlayer.h"
#include "player/TextSources.h"
#include "ui/FormMain.h"
#include "ui/FormMainPlayers.h"
#include "ui/ListingIconProvider.h"
#include "ui/TextKeyFilter.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>

namespace ditmora::ui {

TextSourceWidgets::TextSourceWidgets(FormMain& form, FormMainPlayers& controls, player::ItemPlayer& player)
    : QObject(&form), form_(form), source_(*new player::TextSources(controls, controls, player, this))
{
    form.EditText->installEventFilter(this);
    buildMenu();
    connect(form.EditText, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { form_.PopupMenu1->popup(form_.EditText->mapToGlobal(pos)); });
    // Opening the menu stops whatever plays, as the Stop button does.
    connect(form.PopupMenu1, &QMenu::aboutToShow, this, [&player] { player.BtnStopClick(); });

    OpenDialog1 = new QFileDialog(&form, tr("Choose a text file"), QDir::homePath(), tr("Text (*.txt)"));
    OpenDialog1->setObjectName("OpenDialog1");
    OpenDialog1->setOption(QFileDialog::DontUseNativeDialog);
    OpenDialog1->setFileMode(QFileDialog::ExistingFile);
    OpenDialog1->setAcceptMode(QFileDialog::AcceptOpen);
    // The dialog lists the home folder from the moment it exists; its listing
    // must never read a file's content. The provider outlives every dialog.
    static ListingIconProvider listingIcons;
    OpenDialog1->setIconProvider(&listingIcons);
    connect(OpenDialog1, &QDialog::finished, this, [this](int result) {
        // A path typed into the name field leaves its completion list open, and
        // the list is a window of its own: it would float over the main window.
        for (QCompleter* completer : OpenDialog1->findChildren<QCompleter*>())
            if (completer->popup())
                completer->popup()->hide();
        if (result == QDialog::Accepted && !OpenDialog1->selectedFiles().isEmpty())
            source_.setFileName(OpenDialog1->selectedFiles().constFirst());
        source_.LoadTextFile();
    });
    connect(form.BtnFile, &QPushButton::clicked, this, &TextSourceWidgets::BtnFileClick);
    connect(form.ChkSplitFile, &QCheckBox::toggled, &source_, &player::TextSources::ChkSplitFileChange);

    // The memo is read-only: an undo history is only weight.
    form.Memo1->setUndoRedoEnabled(false);
}

QString TextSourceWidgets::fileName() const
{
    return source_.fileName();
}

void TextSourceWidgets::buildMenu()
{
    QMenu* menu = form_.PopupMenu1;
    QAction* copy = menu->addAction(tr("Copy"));
    copy->setObjectName("MenuItem2");
    connect(copy, &QAction::triggered, form_.EditText, &QLineEdit::copy);
    QAction* paste = menu->addAction(tr("Paste"));
    paste->setObjectName("MenuItem3");
    connect(paste, &QAction::triggered, form_.EditText, &QLineEdit::paste);
    for (const player::Phrase& p : player::phraseMenu()) {
        if (p.separatorBefore)
            menu->addSeparator();
        const QString caption = QString::fromLatin1(p.caption);
        QAction* item = menu->addAction(caption);
        item->setObjectName(QString::fromLatin1(p.name));
        connect(item, &QAction::triggered, this, [this, caption] {
            form_.EditText->setText(caption);
            form_.BtnPlayText->click();
        });
    }
}

bool TextSourceWidgets::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == form_.EditText) {
        if (event->type() == QEvent::KeyPress && !textKeyPasses(*static_cast<QKeyEvent*>(event)))
            return true;
        if (event->type() == QEvent::MouseButtonDblClick) {
            // The box's own handling first (it selects a word), then the whole text.
            static_cast<QObject*>(form_.EditText)->event(event);
            EditTextDblClick();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void TextSourceWidgets::EditTextDblClick()
{
    if (!form_.EditText->text().isEmpty())
        form_.EditText->selectAll();
}

void TextSourceWidgets::BtnFileClick()
{
    // The dialog opens in the folder of the file chosen last, however it was
    // chosen: a path typed whole leaves the dialog in the folder it showed.
    if (!source_.fileName().isEmpty())
        OpenDialog1->setDirectory(QFileInfo(source_.fileName()).absolutePath());
    // The file is loaded when the dialog closes, whatever button closed it.
    OpenDialog1->exec();
}

}  // namespace ditmora::ui
