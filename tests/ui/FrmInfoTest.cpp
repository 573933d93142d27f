// The About dialog: its texts, its looks, and links that open their targets with
// the desktop's handler and close the dialog.
#include "common/VersionString.h"
#include "widgets/WinQColor.h"
#include "ui/ExampleServer.h"
#include "ui/FrmInfo.h"

#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace ditmora;

namespace {

// Built once, and used both in expected texts and in the update link's query.
const QString kVersion = QString::fromStdString(versionString());

// Stands in for the browser and the mail program: notes what they were asked to open.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // Registers this object for https and mailto, so QDesktopServices::openUrl calls open() on it
    // instead of a desktop program.
    UrlCatcher()
    {
        for (const char* scheme : {"https", "mailto"})
            QDesktopServices::setUrlHandler(scheme, this, "open");
    }
    ~UrlCatcher() override
    {
        // The handlers are removed with the object, so no registration points to a destroyed
        // catcher.
        for (const char* scheme : {"https", "mailto"})
            QDesktopServices::unsetUrlHandler(scheme);
    }
    QStringList opened;
public slots:
    // Records each URL in the order it was opened.
    void open(const QUrl& url) { opened << url.toString(); }
};

using test::withServer;

// Sends a press and then a release; the release carries no held buttons, as a real one would.
void leftClick(QWidget* w)
{
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, at, w->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &event);
    }
}

TEST(FrmInfo, TextsAreSetWhenShown)
{
    ui::FrmInfo dialog(withServer());
    dialog.show();
    const QStringList info1 = dialog.PanelInfo1->text().split('\n');
    // The first panel has five lines: name with version and year, a line with the call sign, a
    // blank, the title and the notice.
    ASSERT_EQ(info1.size(), 5);
    EXPECT_EQ(info1[0], "Ditmora " + kVersion + " 2025");
    EXPECT_TRUE(info1[1].contains("QX7RTV"));
    EXPECT_EQ(info1[2], "");
    EXPECT_EQ(info1[3], "CW Tutor!");
    EXPECT_EQ(info1[4], "This software is a Beta version distribuited as is, please report bugs or feedback to "
                        "the author at following addresses. Enjoy!");
    const QStringList info2 = dialog.PanelInfo2->text().split('\n');
    ASSERT_EQ(info2.size(), 4);
    EXPECT_EQ(info2[0], "");
    EXPECT_TRUE(info2[1].contains("GPL-3.0-or-later"));
    EXPECT_EQ(info2[2], "");
    // The last line must be all upper case, so its upper-case form equals itself.
    EXPECT_EQ(info2[3], info2[3].toUpper());

    EXPECT_EQ(dialog.windowTitle(), "About");
    EXPECT_EQ(dialog.size(), QSize(320, 350));
    // Equal minimum and maximum sizes mean the dialog cannot be resized.
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
    EXPECT_TRUE(dialog.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(dialog.palette().color(QPalette::Window), QColor(Qt::white));
}

TEST(FrmInfo, LinksLookLikeLinksAndSayWhereTheyGo)
{
    ui::FrmInfo dialog(withServer());
    dialog.show();
    const struct {
        QWidget* control;
        QString text;
        QString tip;
        bool italicUnderlined;
    } links[] = {
        {dialog.LblWebSite, "Go to Ditmora Web Site", "https://ditmora.example.org/ditmora", true},
        {dialog.Label1, "author@example.org", "mailto: author@example.org", true},
        {dialog.LblTelegram, "Join to Ditmora Telegram Group", "Go to the Telegram group", false},
        {dialog.ImageDonate, "", "Please support my job thank you", false},
    };
    for (const auto& link : links) {
        const auto* label = qobject_cast<QLabel*>(link.control);
        SCOPED_TRACE(label->objectName().toStdString());
        EXPECT_TRUE(label->isVisible());
        EXPECT_EQ(label->text(), link.text);
        EXPECT_EQ(label->toolTip(), link.tip);
        EXPECT_EQ(label->cursor().shape(), Qt::PointingHandCursor);
        EXPECT_EQ(label->font().italic(), link.italicUnderlined);
        EXPECT_EQ(label->font().underline(), link.italicUnderlined);
        // The donate image has no text, so its text colour is not checked.
        if (!link.text.isEmpty())
            EXPECT_EQ(label->palette().color(QPalette::WindowText), toQColor(kNavy));
    }
    // The donate image keeps its 74x24 pixmap size.
    EXPECT_EQ(dialog.ImageDonate->pixmap().size(), QSize(74, 24));
    EXPECT_EQ(dialog.BtnCheckUpdate->text(), "Check for update");
    EXPECT_EQ(dialog.BtnCheckUpdate->toolTip(), "Check for new release");
    EXPECT_EQ(dialog.Button1->text(), "Close");
}

TEST(FrmInfo, EachLinkOpensItsTargetAndClosesTheDialog)
{
    const struct {
        const char* control;
        QString target;  // empty: nothing to open
    } cases[] = {
        {"LblWebSite", "https://ditmora.example.org/ditmora/index.php"},
        {"Label1", "mailto:author@example.org"},
        {"BtnCheckUpdate", "https://ditmora.example.org/ditmora/update.php?ver=" + kVersion},
        {"LblTelegram", "https://chat.example.org/join/ditmora"},
        {"ImageDonate", "https://ditmora.example.org/ditmora/donate.php"},
        {"Button1", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control);
        // A fresh catcher and dialog for each case keep each control's opened list and visibility
        // separate.
        UrlCatcher catcher;
        ui::FrmInfo dialog(withServer());
        dialog.show();
        auto* control = dialog.findChild<QWidget*>(c.control);
        ASSERT_NE(control, nullptr);
        // Buttons are pressed through click(), labels through synthetic mouse events.
        if (auto* button = qobject_cast<QPushButton*>(control))
            button->click();
        else
            leftClick(control);
        // Each link opens exactly its own target once; Close opens nothing.
        EXPECT_EQ(catcher.opened, c.target.isEmpty() ? QStringList() : QStringList{c.target});
        EXPECT_FALSE(dialog.isVisible());
    }
}

TEST(FrmInfo, ATargetNobodyCanOpenStillClosesTheDialogQuietly)
{
    // No handler for the chat link's scheme here: the desktop cannot open it.
    update::UpdateSettings settings = withServer();
    // A scheme with no handler makes the open fail, and the dialog must still close without an
    // error.
    settings.chatLink = "ditmora-no-such-scheme://group";
    ui::FrmInfo dialog(settings);
    dialog.show();
    leftClick(dialog.LblTelegram);
    EXPECT_FALSE(dialog.isVisible());
}

TEST(FrmInfo, ABuildWithoutServerOrLinksOffersNoneOfThem)
{
    // Empty settings hide every link control and leave only Close.
    ui::FrmInfo dialog{update::UpdateSettings{}};
    dialog.show();
    for (QWidget* control : {static_cast<QWidget*>(dialog.LblWebSite), static_cast<QWidget*>(dialog.Label1),
                             static_cast<QWidget*>(dialog.BtnCheckUpdate), static_cast<QWidget*>(dialog.LblTelegram),
                             static_cast<QWidget*>(dialog.ImageDonate)})
        EXPECT_FALSE(control->isVisible()) << control->objectName().toStdString();
    EXPECT_TRUE(dialog.Button1->isVisible());
    EXPECT_TRUE(dialog.PanelInfo1->text().startsWith("Ditmora " + kVersion + " 2025\n"));
    // No addresses follow, so the text points at none.
    EXPECT_TRUE(dialog.PanelInfo1->text().endsWith("please report bugs or feedback to the author. Enjoy!"));
}

TEST(FrmInfo, AnyOneLinkOfTheBuildIsAnAddressToPointAt)
{
    // Each setter fills a single field, showing that any one link is enough for the text to point
    // at the addresses.
    for (const auto& set : std::initializer_list<std::function<void(update::UpdateSettings&)>>{
             [](update::UpdateSettings& s) { s.host = "ditmora.example.org"; },
             [](update::UpdateSettings& s) { s.contactAddress = "author@example.org"; },
             [](update::UpdateSettings& s) { s.chatLink = "https://chat.example.org/join/ditmora"; }}) {
        update::UpdateSettings settings;
        set(settings);
        ui::FrmInfo dialog(settings);
        dialog.show();
        EXPECT_TRUE(dialog.PanelInfo1->text().endsWith("to the author at following addresses. Enjoy!"));
    }
}

}  // namespace

#include "FrmInfoTest.moc"
