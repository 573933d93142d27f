// The typed-text box, its phrase menu and the text-file source, through the real
// window: key filtering, the menu, loading files and playing them.
#include "FlowFixture.h"

#include "../bench/ProcessMemory.h"

#include "support/LabelSampler.h"
#include "support/ToneRecorder.h"
#include "ui/TextSourceWidgets.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QTest>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTextDocument>

#include <fcntl.h>
#include <iostream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace ditmora;

namespace {

// Answers the modal dialogs that open while a test runs: the file dialog as
// planned (a file chosen, or cancelled), every message box closed and its text
// recorded. The file dialog's answer is queued, not given from the tick, so
// that a message box opened by the loading it starts is closed by a later tick.
class DialogDriver : public QObject {
public:
    DialogDriver()
    {
        connect(&timer_, &QTimer::timeout, this, &DialogDriver::tick);
        timer_.start(5);
    }
    void choose(const QString& path) { plan_ = path; planned_ = true; typed_ = false; }
    // As a user who types the whole path into the name field, from wherever the
    // dialog opened; waits for the completion list the typing brings up.
    void typeWholePath(const QString& path) { plan_ = path; planned_ = true; typed_ = true; }
    const QString& openedIn() const { return openedIn_; }
    bool completionShown() const { return completionShown_; }
    void cancel() { plan_.clear(); planned_ = true; }
    const QStringList& messages() const { return messages_; }

private:
    void tick()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            messages_ << box->text();
            box->reject();
        } else if (auto* dialog = qobject_cast<QFileDialog*>(modal); dialog && planned_) {
            planned_ = false;
            openedIn_ = dialog->directory().absolutePath();
            const QString path = plan_;
            if (typed_) {
                QMetaObject::invokeMethod(dialog, [this, dialog, path] {
                    auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
                    QTest::keyClicks(name, path);
                    completionShown_ = QTest::qWaitFor(
                        [name] { return name->completer() && name->completer()->popup()->isVisible(); }, 5000);
                    static_cast<QDialog*>(dialog)->accept();
                }, Qt::QueuedConnection);
                return;
            }
            QMetaObject::invokeMethod(dialog, [dialog, path] {
                if (path.isEmpty()) {
                    dialog->reject();
                } else {
                    // As a user would: go to the folder, type the name, press Open.
                    const QFileInfo file(path);
                    dialog->setDirectory(file.absolutePath());
                    if (auto* name = dialog->findChild<QLineEdit*>("fileNameEdit"))
                        name->setText(file.fileName());
                    static_cast<QDialog*>(dialog)->accept();
                }
            }, Qt::QueuedConnection);
        }
    }

    QTimer timer_;
    QString plan_;
    bool planned_ = false;
    bool typed_ = false;
    QString openedIn_;
    bool completionShown_ = false;
    QStringList messages_;
};

class TextSourcesFlow : public test::FlowFixture {
protected:
    void SetUp() override
    {
        FlowFixture::SetUp();
        driver = std::make_unique<DialogDriver>();
    }
    void TearDown() override
    {
        driver.reset();
        FlowFixture::TearDown();
    }

    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return path;
    }

    // "Load text", choosing `path` in the dialog; returns once it is loaded.
    void load(const QString& path)
    {
        driver->choose(path);
        form->BtnFile->click();
    }
    void loadCancelled()
    {
        driver->cancel();
        form->BtnFile->click();
    }

    void type(int key, const QString& text, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QKeyEvent press(QEvent::KeyPress, key, mods, text);
        QCoreApplication::sendEvent(form->EditText, &press);
        QKeyEvent release(QEvent::KeyRelease, key, mods, text);
        QCoreApplication::sendEvent(form->EditText, &release);
    }

    QString memo() const { return form->Memo1->toPlainText(); }

    QTemporaryDir dir;
    std::unique_ptr<DialogDriver> driver;
};

}  // namespace

TEST_F(TextSourcesFlow, TypedCharactersWithoutAPlaceInTheBoxAreDropped)
{
    struct Case {
        int key;
        QString text;
        bool accepted;
    };
    const Case cases[] = {
        {Qt::Key_NumberSign, "#", false}, {Qt::Key_Asterisk, "*", false},
        {Qt::Key_Question, "?", false},   {Qt::Key_Percent, "%", false},
        {Qt::Key_Less, "<", false},       {Qt::Key_Eacute, QString::fromUtf8("\xC3\xA9"), false},
        {Qt::Key_A, "a", true},           {Qt::Key_Z, "Z", true},
        {Qt::Key_7, "7", true},           {Qt::Key_Equal, "=", true},
        {Qt::Key_Slash, "/", true},       {Qt::Key_At, "@", true},
        {Qt::Key_Space, " ", true},       {Qt::Key_QuoteDbl, "\"", true},
    };
    for (const Case& c : cases) {
        form->EditText->setText("K");
        form->EditText->end(false);
        type(c.key, c.text);
        EXPECT_EQ(form->EditText->text(), c.accepted ? "K" + c.text : "K") << c.text.toStdString();
    }
}

TEST_F(TextSourcesFlow, EditingKeysAndShortcutsStillWork)
{
    form->EditText->setText("ABC");
    form->EditText->end(false);
    type(Qt::Key_Backspace, "\b");
    EXPECT_EQ(form->EditText->text(), "AB");
    type(Qt::Key_Home, QString());
    type(Qt::Key_X, "x");
    EXPECT_EQ(form->EditText->text(), "xAB");
    type(Qt::Key_Delete, QString(QChar(0x7f)));
    EXPECT_EQ(form->EditText->text(), "xB");
    type(Qt::Key_A, QString(QChar(1)), Qt::ControlModifier);
    EXPECT_EQ(form->EditText->selectedText(), "xB");
    type(Qt::Key_C, QString(QChar(3)), Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "xB");
    type(Qt::Key_End, QString());
    type(Qt::Key_V, QString(QChar(0x16)), Qt::ControlModifier);
    EXPECT_EQ(form->EditText->text(), "xBxB");
}

TEST_F(TextSourcesFlow, TheMenuHoldsCopyPasteAndThePhrasesInOrder)
{
    const QStringList expected{
        "MenuItem2 Copy",
        "MenuItem3 Paste",
        "-",
        "MenuItem1 The quick brown fox jumps over the lazy dog 1234567890",
        "-",
        "MenuItem4 PARIS PARIS PARIS PARIS PARIS",
        "-",
        "MenuItem5 CQ CQ CQ DE QX7RTV QX7RTV AR K",
        "-",
        "MenuItem6 QX7RTV DE QW3LMN QW3LMN PSE K",
        "-",
        "MenuItem7 QW3LMN DE QX7RTV TNX FER CALL =",
        "MenuItem8 UR RST IS 599 599 =",
        "MenuItem9 MY NAME IS VELK VELK =",
        "MenuItem10 MY QTH IS CARVELLO CARVELLO =",
        "MenuItem11 HW? =",
        "MenuItem12 QW3LMN DE QX7RTV KN",
        "-",
        "MenuItem13 QX7RTV DE QW3LMN GM DR VELK TNX FER RST =",
        "MenuItem14 UR RST IS 589 589 =",
        "MenuItem15 MY QTH IS SPRINGFIELD SPRINGFIELD =",
        "MenuItem16 MY NAME IS HOMER HOMER =",
        "MenuItem17 HR RIG RTX IS  FT101 ABT 100W OUT =",
        "MenuItem18 ANT IS HWEF =",
        "MenuItem19 TNX FER NICE QSO =",
        "MenuItem20 73 73 ES CUAGN =",
        "MenuItem21 QX7RTV DE QW3LMN SK SK EE",
        "-",
        "MenuItem22 QW3LMN DE QX7RTV RR DR HOMER FB =",
        "MenuItem23 HR RIG IS KNW TS850S 100W ES ANT HEXBEAM =",
        "MenuItem24 TNX FER FB QSO =",
        "MenuItem25 73 GL CIAO = QW3LMN DE QX7RTV GL SK TU EE",
    };
    QStringList actual;
    for (QAction* action : form->PopupMenu1->actions())
        actual << (action->isSeparator() ? QString("-") : action->objectName() + " " + action->text());
    EXPECT_EQ(actual, expected);
}

TEST_F(TextSourcesFlow, APhraseFillsTheBoxAndPlays)
{
    form->SpinEditSeparation->setValue(0);
    test::LabelSampler shown(form->StaticTextShow);
    test::LabelSampler status(form->LabelStatus);
    form->PopupMenu1->findChild<QAction*>("MenuItem11")->trigger();  // returns when played

    EXPECT_EQ(form->EditText->text(), "HW? =");
    EXPECT_TRUE(status.seen().contains("Now Playing Text"));
    ASSERT_FALSE(shown.seen().isEmpty());
    for (const QString& caption : shown.seen())
        EXPECT_EQ(caption, "HW? =");
    EXPECT_EQ(form->LabelStatus->text(), "Waiting...");
}

TEST_F(TextSourcesFlow, OpeningTheMenuStopsPlayback)
{
    checkRandomOnly({form->ChkLtr});
    test::LabelSampler shown(form->StaticTextShow);
    when([&] { return !shown.seen().isEmpty(); },
         [&] { emit form->EditText->customContextMenuRequested(QPoint(4, 4)); });

    ASSERT_TRUE(playSet());
    EXPECT_TRUE(form->PopupMenu1->isVisible());
    EXPECT_TRUE(form->StopRequested);
    EXPECT_FALSE(form->btnStop->isEnabled());
    form->PopupMenu1->hide();
}

TEST_F(TextSourcesFlow, CopyAndPasteWorkOnTheSelection)
{
    form->EditText->setText("CQ DE QX7RTV");
    form->EditText->setSelection(3, 2);
    form->PopupMenu1->findChild<QAction*>("MenuItem2")->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), "DE");

    // Pasted text is not filtered.
    QApplication::clipboard()->setText("#?");
    form->EditText->setSelection(0, 2);
    form->PopupMenu1->findChild<QAction*>("MenuItem3")->trigger();
    EXPECT_EQ(form->EditText->text(), "#? DE QX7RTV");
}

TEST_F(TextSourcesFlow, DoubleClickSelectsTheWholeText)
{
    auto doubleClick = [&] {
        const QPointF at(5, form->EditText->height() / 2.0);
        QMouseEvent press(QEvent::MouseButtonPress, at, form->EditText->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(form->EditText, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, form->EditText->mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(form->EditText, &release);
        QMouseEvent dbl(QEvent::MouseButtonDblClick, at, form->EditText->mapToGlobal(at), Qt::LeftButton,
                        Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(form->EditText, &dbl);
    };
    form->EditText->setText("CQ CQ DE QX7RTV");
    doubleClick();
    EXPECT_EQ(form->EditText->selectedText(), "CQ CQ DE QX7RTV");

    form->EditText->clear();
    doubleClick();
    EXPECT_FALSE(form->EditText->hasSelectedText());
}

TEST_F(TextSourcesFlow, TheFileDialogStartsAtHomeAndOffersTextFiles)
{
    QFileDialog* dialog = form->findChild<QFileDialog*>("OpenDialog1");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Choose a text file");
    EXPECT_EQ(dialog->nameFilters(), QStringList({"Text (*.txt)"}));
    EXPECT_EQ(QDir(dialog->directory()).canonicalPath(), QDir(QDir::homePath()).canonicalPath());
}

TEST_F(TextSourcesFlow, TheDialogOpensWhereTheLastFileWasChosenAndLeavesNoListBehind)
{
    QDir(dir.path()).mkdir("songs");
    const QString song = writeFile("songs/song.txt", "cq cq\n");
    // Typed whole from the home folder, where the dialog starts.
    driver->typeWholePath(song);
    form->BtnFile->click();
    EXPECT_EQ(memo(), "CQ CQ");
    for (QCompleter* completer : form->textSources->OpenDialog1->findChildren<QCompleter*>())
        EXPECT_FALSE(completer->popup()->isVisible()) << "the completion list floats over the window";
    if (!driver->completionShown())
        std::cerr << "note: no completion list came up for the typed path\n";

    // The next time the dialog opens in that file's folder.
    loadCancelled();
    EXPECT_EQ(QDir(driver->openedIn()).canonicalPath(), QDir(dir.filePath("songs")).canonicalPath());
}

TEST_F(TextSourcesFlow, AFileLoadsInCapitalsLineByLine)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        QString memo;
        bool splitEnabled;
    };
    // In this order: "Split" stays enabled once a longer text enabled it.
    const Case cases[] = {
        {"four.txt", "abcd\n", "ABCD", false},
        {"crlf.txt", "cq de\r\nqx7rtv\r\n", "CQ DE\nQX7RTV", true},
        {"utf8.txt", "caff\xC3\xA8 \xC3\xA8\n", QString::fromUtf8("CAFF\xC3\x88 \xC3\x88"), true},
        {"latin1.txt", "perch\xE8 s\xEC\n", QString::fromUtf8("PERCH\xC3\x88 S\xC3\x8C"), true},
        {"blank.txt", "\n\nab\n", "\n\nAB", true},
        {"short.txt", "ab", "AB", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(writeFile(c.name, c.bytes));
        EXPECT_EQ(memo(), c.memo);
        EXPECT_EQ(form->ChkSplitFile->isEnabled(), c.splitEnabled);
        EXPECT_EQ(form->textSources->fileName(), dir.filePath(c.name));
    }
    EXPECT_TRUE(driver->messages().isEmpty());
}

TEST_F(TextSourcesFlow, CancellingReloadsTheChosenFileOrEmptiesTheMemo)
{
    // Nothing ever chosen: the memo is emptied, nothing else happens.
    form->Memo1->setPlainText("OLD");
    loadCancelled();
    EXPECT_EQ(memo(), "");
    EXPECT_TRUE(driver->messages().isEmpty());

    // After a choice, a cancel reads that file again as it is now.
    const QString path = writeFile("over.txt", "tnx fer call\n");
    load(path);
    EXPECT_EQ(memo(), "TNX FER CALL");
    writeFile("over.txt", "73 es gl\n");
    loadCancelled();
    EXPECT_EQ(memo(), "73 ES GL");
}

TEST_F(TextSourcesFlow, AFileThatCannotBeReadIsReported)
{
    const QString prefix = "File handling error occurred. Details: ";
    const QString path = writeFile("gone.txt", "cq cq\n");
    load(path);
    ASSERT_EQ(memo(), "CQ CQ");

    // The chosen file has gone, then its name became a folder; each reload fails.
    ASSERT_TRUE(QFile::remove(path));
    loadCancelled();
    ASSERT_TRUE(QDir().mkdir(path));
    loadCancelled();

    ASSERT_EQ(driver->messages().size(), 2);
    for (const QString& message : driver->messages()) {
        EXPECT_TRUE(message.startsWith(prefix)) << message.toStdString();
        EXPECT_GT(message.size(), prefix.size()) << "the error's own text follows";
    }
    EXPECT_EQ(memo(), "");
}

TEST_F(TextSourcesFlow, ABigFileLoadsWhileTheWindowStaysAlive)
{
    const int lineCount = 360000;  // over 20 MB
    QByteArray bytes;
    bytes.reserve(lineCount * 66);
    for (int i = 0; i < lineCount; ++i)
        bytes += QByteArray("the quick brown fox jumps over the lazy dog line ") + QByteArray::number(i).rightJustified(8, '0') + "\r\n";
    ASSERT_GT(bytes.size(), 20 * 1000 * 1000);
    const QString path = writeFile("big.txt", bytes);
    bytes.clear();

    // Ticks of a timer while the file loads show that the window kept handling
    // its events.
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(10);
    // The dialog names its file just before it closes; the load runs in the
    // first handler of its "finished", so a later handler sees it done.
    int ticksAtChoice = 0;
    int ticksDuringLoad = 0;
    QFileDialog* dialog = form->textSources->OpenDialog1;
    QObject::connect(dialog, &QFileDialog::fileSelected, [&] { ticksAtChoice = ticks; });
    QObject::connect(dialog, &QDialog::finished, [&] { ticksDuringLoad = ticks - ticksAtChoice; });
    load(path);

    EXPECT_TRUE(driver->messages().isEmpty());
    EXPECT_GT(ticksDuringLoad, 0);
    const QString shown = memo();
    EXPECT_EQ(shown.count(QLatin1Char('\n')) + 1, lineCount);
    EXPECT_TRUE(shown.startsWith("THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG LINE 00000000\n"));
    EXPECT_TRUE(shown.endsWith("\nTHE QUICK BROWN FOX JUMPS OVER THE LAZY DOG LINE 00359999"));
    EXPECT_TRUE(form->ChkSplitFile->isEnabled());
}

TEST_F(TextSourcesFlow, SplitPlaysEachWordAsAnItem)
{
    load(writeFile("rst.txt", "UR RST IS 599 599 =\n"));
    form->RadioButtonFile->setChecked(true);
    form->ChkSplitFile->setChecked(true);
    // A long pause after each item keeps the items apart in what is heard.
    form->SpinEditSeparation->setValue(4);
    test::LabelSampler status(form->LabelStatus);
    test::ToneRecorder recorder(engine);

    ASSERT_TRUE(playSet());

    // Group the heard elements: a silence of more than 14 units ends an item
    // (after an item: 5 units, the pause of 28, and a unit at each end; inside
    // an item at most 3 units, plus whatever the machine adds).
    const std::int64_t unitFrames = 27 * 22050 / 1000;
    const auto bursts = recorder.bursts();
    QList<int> elementsPerItem;
    for (std::size_t i = 0; i < bursts.size(); ++i) {
        if (i == 0 || bursts[i].start - bursts[i - 1].end > 14 * unitFrames)
            elementsPerItem << 0;
        ++elementsPerItem.last();
    }
    // UR, RST, IS, 599, 599, =
    EXPECT_EQ(elementsPerItem, QList<int>({6, 7, 5, 15, 15, 5}));
    EXPECT_TRUE(status.seen().contains("Now Playing Text File: rst.txt"));
    EXPECT_EQ(form->LabelStatus->text(), "Waiting...");
    EXPECT_TRUE(form->StopRequested);
}

TEST_F(TextSourcesFlow, AnEmptyMemoAsksForAFile)
{
    form->RadioButtonFile->setChecked(true);
    load(writeFile("long.txt", "long enough\n"));
    ASSERT_TRUE(form->ChkSplitFile->isEnabled());
    form->Memo1->clear();
    {
        const QSignalBlocker quiet(form->ToggleBoxStartTest);
        form->ToggleBoxStartTest->setChecked(true);
    }

    ASSERT_TRUE(playSet());
    EXPECT_EQ(driver->messages(), QStringList({"Please choose a Text File first"}));
    EXPECT_FALSE(form->ChkSplitFile->isEnabled());
    EXPECT_FALSE(form->ToggleBoxStartTest->isChecked());
    EXPECT_FALSE(form->btnStop->isEnabled());
    EXPECT_EQ(form->LabelStatus->text(), "Waiting...");
}

TEST_F(TextSourcesFlow, TogglingSplitRestartsAPlayingFileInTheNewMode)
{
    // Whole, the text is longer than 6 characters and shows one character at a
    // time; split, each word shows whole.
    load(writeFile("paris.txt", "PARIS PARIS PARIS\n"));
    form->RadioButtonFile->setChecked(true);
    form->SpinEditSeparation->setValue(0);
    test::LabelSampler shown(form->StaticTextShow);
    test::LabelSampler status(form->LabelStatus);
    qsizetype shownAtToggle = -1;
    when([&] { return shown.seen().size() >= 2; }, [&] {
        shownAtToggle = shown.seen().size();
        form->ChkSplitFile->setChecked(true);
    });
    stopWhen([&] { return shownAtToggle >= 0 && shown.seen().size() >= shownAtToggle + 3; });

    ASSERT_TRUE(playSet());
    ASSERT_GE(shownAtToggle, 0);
    EXPECT_EQ(shown.seen().mid(0, 2), QStringList({"P", "A"}));
    for (const QString& caption : shown.seen().mid(shownAtToggle))
        EXPECT_EQ(caption, "PARIS");
    // The restart plays under the "Waiting..." of its stop.
    EXPECT_EQ(status.seen().constLast(), "Waiting...");

    // While idle a change only takes effect at the next play.
    test::ToneRecorder recorder(engine);
    form->ChkSplitFile->setChecked(false);
    EXPECT_TRUE(form->StopRequested);
    EXPECT_TRUE(recorder.bursts().empty());
}

TEST_F(TextSourcesFlow, HostileFilesAreRefusedAtOnceOrReadWhole)
{
    const QString prefix = "File handling error occurred. Details: ";

    const QString quietFifo = dir.filePath("quiet.fifo");
    ASSERT_EQ(mkfifo(QFile::encodeName(quietFifo).constData(), 0600), 0);
    // A pipe that holds data: a writer has put a line into it and keeps it open.
    const QString fullFifo = dir.filePath("full.fifo");
    ASSERT_EQ(mkfifo(QFile::encodeName(fullFifo).constData(), 0600), 0);
    const int writer = ::open(QFile::encodeName(fullFifo).constData(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(::write(writer, "CQ CQ\n", 6), 6);

    const QString socketPath = dir.filePath("s.sock");
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray socketName = QFile::encodeName(socketPath);
    ASSERT_LT(socketName.size(), qsizetype(sizeof(address.sun_path)));
    std::copy(socketName.begin(), socketName.end(), address.sun_path);
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);

    const QString overLimit = dir.filePath("over.txt");
    {
        QFile file(overLimit);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(qint64(64) * 1024 * 1024 + 1));  // sparse
    }
    const QString nuls = writeFile("nuls.txt", QByteArray(1 << 20, '\0'));
    QByteArray longLine;
    while (longLine.size() < 5 * 1000 * 1000)
        longLine += "qrl qrm qrn qro qrp qrq ";
    const QString longPath = writeFile("long.txt", longLine);
    // Chosen while its folder existed; the folder has gone by the time it is read.
    ASSERT_TRUE(QDir(dir.path()).mkdir("gone"));
    const QString vanished = dir.filePath("gone/lost.txt");
    {
        QFile file(vanished);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("73\n");
    }
    QObject::connect(form->textSources->OpenDialog1, &QFileDialog::fileSelected, [&](const QString& path) {
        if (path == vanished)
            QDir(dir.filePath("gone")).removeRecursively();
    });

    struct Case {
        QString path;
        QString reason;     // empty: read without a message
        qsizetype memoSize;
    };
    const Case cases[] = {
        {quietFifo, "not a regular file", 0},
        {fullFifo, "not a regular file", 0},
        {"/dev/zero", "not a regular file", 0},
        {socketPath, "not a regular file", 0},
        {overLimit, "the file is larger than 64 MiB", 0},
        {vanished, "No such file or directory", 0},
        {nuls, {}, 1 << 20},
        {longPath, {}, longLine.size()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const qsizetype before = driver->messages().size();
        // Chosen, then read once more by a cancelled dialog: neither may block.
        load(c.path);
        loadCancelled();
        const QStringList messages = driver->messages().mid(before);
        if (c.reason.isEmpty())
            EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
        else
            EXPECT_EQ(messages, QStringList({prefix + c.reason, prefix + c.reason}));
        // What shows is the file's text; only the memo's own line breaks are added.
        EXPECT_EQ(memo().remove(QLatin1Char('\n')).size(), c.memoSize);
    }
    ::close(writer);
    ::close(sock);
}

TEST_F(TextSourcesFlow, AFileThatLostItsReadPermissionIsReported)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root may read a file without read permission";
    const QString path = writeFile("locked.txt", "cq\n");
    load(path);
    ASSERT_EQ(memo(), "CQ");
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::WriteOwner));
    loadCancelled();
    EXPECT_EQ(driver->messages(), QStringList({"File handling error occurred. Details: Permission denied"}));
    EXPECT_EQ(memo(), "");
}

TEST_F(TextSourcesFlow, SplitPlaysTheWordsOfAHugeLineExactly)
{
    // Words placed where the line is cut into pieces: across the reader's rows
    // and across the pieces handed to the splitter, with a character outside
    // the BMP (two UTF-16 units) astride a cut.
    QByteArray line(4094, ' ');
    line += "A\xF0\x9F\x98\x80" "B";
    line += QByteArray(5000, ' ');
    line += "CQDX";
    line += QByteArray(3000, ' ');
    line += "k\n\n  \n";
    load(writeFile("spaced.txt", line + "73\n"));
    form->RadioButtonFile->setChecked(true);
    form->ChkSplitFile->setChecked(true);
    form->SpinEditSeparation->setValue(0);
    test::LabelSampler shown(form->StaticTextShow);

    ASSERT_TRUE(playSet());
    // A word shows whole for each of its characters; the sampler may catch the
    // blank in between, so a word can be seen twice in a row (these all differ).
    QStringList words;
    for (const QString& caption : shown.seen()) {
        if (words.isEmpty() || words.constLast() != caption)
            words << caption;
    }
    EXPECT_EQ(words, QStringList({QString::fromUtf8("A\xF0\x9F\x98\x80" "B"), "CQDX", "K", "73"}));
}

// Playing a text of megabytes once copied it four times over (in capitals twice,
// as UTF-8 twice) before the first character: a stall and hundreds of
// megabytes for a big file. The play may add at most one copy of the text; its
// bytes are now made piece by piece.
TEST_F(TextSourcesFlow, PlayingABigFileAddsNoCopyOfItsTextBeforeTheFirstCharacter)
{
    constexpr qsizetype kBytes = 16 * 1000 * 1000;
    QByteArray bytes;
    bytes.reserve(kBytes + 100);
    while (bytes.size() < kBytes)
        bytes += "cq cq de qx7rtv qx7rtv pse k\n";
    load(writeFile("big.txt", bytes));
    bytes = QByteArray();
    form->RadioButtonFile->setChecked(true);
    form->ChkSplitFile->setChecked(false);

    QString first;
    long peakAtFirst = -1;
    when([this] { return !form->StaticTextShow->text().isEmpty(); }, [&] {
        first = form->StaticTextShow->text();
        peakAtFirst = bench::statusKiB("VmHWM");
        form->btnStop->click();
    });
    bench::resetPeak();
    const long before = bench::statusKiB("VmRSS");
    ASSERT_TRUE(playSet());

    EXPECT_EQ(first, "C");
    ASSERT_GT(peakAtFirst, 0);
    EXPECT_LT(peakAtFirst - before, long(kBytes / 1024)) << "KiB added by the play";
}
