#include "player/TextSources.h"

#include "loop/EventWait.h"
#include "player/ItemPlayer.h"
#include "player/ListingIconProvider.h"
#include "player/LiveSet.h"
#include "player/TextFileReader.h"
#include "player/TextRules.h"
#include "player/WordScript.h"
#include "ui/FormMain.h"
#include "widgets/Messages.h"

#include <QDir>
#include <QElapsedTimer>
#include <QAbstractItemView>
#include <QCompleter>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPlainTextDocumentLayout>
#include <QTextCursor>
#include <QTextDocument>

namespace ditmora::player {

namespace {

// The menu below Copy and Paste: the overs of one complete contact, after a
// pangram and PARIS. A separator goes before every item that opens a group.
struct Phrase {
    const char* name;
    const char* caption;
    bool separatorBefore;
};

// MenuItem17's double space after "IS" is meant: it sounds as a longer gap.
constexpr Phrase kPhrases[] = {
    {"MenuItem1", "The quick brown fox jumps over the lazy dog 1234567890", true},
    {"MenuItem4", "PARIS PARIS PARIS PARIS PARIS", true},
    {"MenuItem5", "CQ CQ CQ DE QX7RTV QX7RTV AR K", true},
    {"MenuItem6", "QX7RTV DE QW3LMN QW3LMN PSE K", true},
    {"MenuItem7", "QW3LMN DE QX7RTV TNX FER CALL =", true},
    {"MenuItem8", "UR RST IS 599 599 =", false},
    {"MenuItem9", "MY NAME IS VELK VELK =", false},
    {"MenuItem10", "MY QTH IS CARVELLO CARVELLO =", false},
    {"MenuItem11", "HW? =", false},
    {"MenuItem12", "QW3LMN DE QX7RTV KN", false},
    {"MenuItem13", "QX7RTV DE QW3LMN GM DR VELK TNX FER RST =", true},
    {"MenuItem14", "UR RST IS 589 589 =", false},
    {"MenuItem15", "MY QTH IS SPRINGFIELD SPRINGFIELD =", false},
    {"MenuItem16", "MY NAME IS HOMER HOMER =", false},
    {"MenuItem17", "HR RIG RTX IS  FT101 ABT 100W OUT =", false},
    {"MenuItem18", "ANT IS HWEF =", false},
    {"MenuItem19", "TNX FER NICE QSO =", false},
    {"MenuItem20", "73 73 ES CUAGN =", false},
    {"MenuItem21", "QX7RTV DE QW3LMN SK SK EE", false},
    {"MenuItem22", "QW3LMN DE QX7RTV RR DR HOMER FB =", true},
    {"MenuItem23", "HR RIG IS KNW TS850S 100W ES ANT HEXBEAM =", false},
    {"MenuItem24", "TNX FER FB QSO =", false},
    {"MenuItem25", "73 GL CIAO = QW3LMN DE QX7RTV GL SK TU EE", false},
};

// While a file loads, the window handles its events whenever this much time has
// gone into reading and showing; a batch is small enough to keep within it.
constexpr qint64 kLoadSliceMs = 20;
constexpr qint64 kBytesPerBatch = 64 * 1024;

// Split play hands a line to the word splitter a piece at a time.
constexpr qsizetype kPieceChars = 4096;

}  // namespace

const QStringList& TextSources::phrases()
{
    static const QStringList list = [] {
        QStringList l;
        for (const Phrase& p : kPhrases)
            l << QString::fromLatin1(p.caption);
        return l;
    }();
    return list;
}

TextSources::TextSources(ui::FormMain& form) : QObject(&form), form_(form)
{
    form.EditText->installEventFilter(this);
    buildMenu();
    connect(form.EditText, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { form_.PopupMenu1->popup(form_.EditText->mapToGlobal(pos)); });
    // Opening the menu stops whatever plays, as the Stop button does.
    connect(form.PopupMenu1, &QMenu::aboutToShow, this, [this] { form_.itemPlayer->BtnStopClick(); });

    OpenDialog1 = new QFileDialog(&form, "Choose a text file", QDir::homePath(), "Text (*.txt)");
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
            fileName_ = OpenDialog1->selectedFiles().constFirst();
        LoadTextFile();
    });
    connect(form.BtnFile, &QPushButton::clicked, this, &TextSources::BtnFileClick);
    connect(form.ChkSplitFile, &QCheckBox::toggled, this, &TextSources::ChkSplitFileChange);

    // The memo is read-only: an undo history is only weight.
    form.Memo1->setUndoRedoEnabled(false);
}

void TextSources::buildMenu()
{
    QMenu* menu = form_.PopupMenu1;
    QAction* copy = menu->addAction("Copy");
    copy->setObjectName("MenuItem2");
    connect(copy, &QAction::triggered, form_.EditText, &QLineEdit::copy);
    QAction* paste = menu->addAction("Paste");
    paste->setObjectName("MenuItem3");
    connect(paste, &QAction::triggered, form_.EditText, &QLineEdit::paste);
    for (const Phrase& p : kPhrases) {
        if (p.separatorBefore)
            menu->addSeparator();
        QAction* item = menu->addAction(QString::fromLatin1(p.caption));
        item->setObjectName(QString::fromLatin1(p.name));
        const QString caption = QString::fromLatin1(p.caption);
        connect(item, &QAction::triggered, this, [this, caption] {
            form_.EditText->setText(caption);
            form_.BtnPlayText->click();
        });
    }
}

bool TextSources::eventFilter(QObject* watched, QEvent* event)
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

void TextSources::EditTextDblClick()
{
    if (!form_.EditText->text().isEmpty())
        form_.EditText->selectAll();
}

void TextSources::BtnFileClick()
{
    // The dialog opens in the folder of the file chosen last, however it was
    // chosen: a path typed whole leaves the dialog in the folder it showed.
    if (!fileName_.isEmpty())
        OpenDialog1->setDirectory(QFileInfo(fileName_).absolutePath());
    // The file is loaded when the dialog closes, whatever button closed it.
    OpenDialog1->exec();
}

void TextSources::LoadTextFile()
{
    const int generation = ++loadGeneration_;
    form_.Memo1->clear();
    loaded_.clear();
    if (fileName_.isEmpty())
        return;  // nothing was ever chosen: an empty memo says it all

    // The text goes into a document of its own that no view lays out while it
    // fills; the memo shows it once it is complete. Laid out batch by batch, a
    // large file would cost the memo seconds of layout.
    auto* incoming = new QTextDocument(form_.Memo1);
    incoming->setUndoRedoEnabled(false);  // read-only: an undo history is only weight
    TextFileReader reader;
    if (reader.open(fileName_)) {
        // A text has no more characters than its file has bytes.
        loaded_.clear(qsizetype(reader.size()));
        QTextCursor end(incoming);
        QList<TextRow> rows;
        QElapsedTimer slice;
        slice.start();
        bool more = true;
        while (more) {
            rows.clear();
            more = reader.readRows(kBytesPerBatch, rows);
            end.movePosition(QTextCursor::End);
            end.insertText(loaded_.append(rows));
            if (more && slice.hasExpired(kLoadSliceMs)) {
                pumpEvents();
                if (generation != loadGeneration_) {
                    delete incoming;  // a newer load has taken over the memo
                    return;
                }
                slice.restart();
            }
        }
    }
    incoming->setDocumentLayout(new QPlainTextDocumentLayout(incoming));
    // The memo's previous document is its child and goes with the switch.
    form_.Memo1->setDocument(incoming);
    if (reader.failed())
        ui::showMessage(&form_, "File handling error occurred. Details: " + reader.errorString());
    if (loaded_.text().size() > 4)
        form_.ChkSplitFile->setEnabled(true);
}

void TextSources::PlayTextFile()
{
    ItemPlayer& player = *form_.itemPlayer;
    if (form_.Memo1->document()->isEmpty()) {
        form_.ToggleBoxStartTest->setChecked(false);
        ui::showMessage(&form_, "Please choose a Text File first");
        player.StopPlayback();
        player.SetPlayingState(false);
        form_.ChkSplitFile->setEnabled(false);
        return;
    }
    form_.StopRequested = false;
    // The text as it is now: a file loaded while this one plays is played from
    // the next play on. (A copy shares the text until a load replaces it.)
    const QString text = loaded_.text();
    if (!form_.ChkSplitFile->isChecked())
        player.PlayText(text);
    else
        playWords(text);
    // The last words may still be queued ahead: they are heard before the stop.
    player.WaitUntilHeard();
    player.StopPlayback();
    player.SetPlayingState(false);
}

void TextSources::playWords(const QString& text)
{
    WindowSink sink(form_);
    WordScript words(sink);
    for (qsizetype lineStart = 0; lineStart <= text.size() && !form_.StopRequested;) {
        qsizetype lineEnd = text.indexOf(QLatin1Char('\n'), lineStart);
        if (lineEnd < 0)
            lineEnd = text.size();
        // A line of megabytes goes to the splitter in pieces, never copied whole.
        for (qsizetype at = lineStart; at < lineEnd && !form_.StopRequested;) {
            qsizetype length = std::min(kPieceChars, lineEnd - at);
            if (at + length < lineEnd && text.at(at + length - 1).isHighSurrogate())
                ++length;  // a character outside the BMP stays in one piece
            const QByteArray piece = QStringView(text).mid(at, length).toUtf8();
            at += length;
            words.feed(std::string_view(piece.constData(), std::size_t(piece.size())), at == lineEnd);
        }
        lineStart = lineEnd + 1;
    }
}

void TextSources::ChkSplitFileChange()
{
    // A change while a file plays starts it again from its first line in the new
    // mode; while idle it only takes effect at the next play.
    if (form_.StopRequested)
        return;
    form_.itemPlayer->runs().start([this] {
        form_.itemPlayer->StopPlayback();
        // The Stop button stays lit for the restarted file.
        form_.itemPlayer->SetPlayingState(true);
        PlayTextFile();
    });
}

}  // namespace ditmora::player
