/*
 * Builds the About dialog in code and gives it its behaviour. Helpers make the two wrapped text
 * panels and the clickable link labels. The constructor sets a fixed white page, wires each link
 * and button to its handler, hides links whose target the build's UpdateSettings lack and lays
 * everything out. The panel texts are filled on every show by FormActivate, and each link handler
 * opens its URL through openAndClose, which also closes the dialog.
 */
#include "ui/FrmInfo.h"

#include "widgets/AccessibleResult.h"

#include "common/VersionString.h"
#include "widgets/WinQColor.h"
#include "ui/Desktop.h"
#include "ui/DonatePicture.h"
#include "ui/MouseHook.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace ditmora::ui {

namespace {

// Plain text, so a notice is never read as rich text; wrapped and centred at the top, and empty
// until FormActivate fills it.
QLabel* textPanel(const char* name)
{
    auto* panel = new QLabel;
    panel->setObjectName(QString::fromLatin1(name));
    panel->setTextFormat(Qt::PlainText);
    panel->setWordWrap(true);
    panel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    return panel;
}

// A label that acts as a link: a hand cursor and a handler for a left click.
QLabel* linkLabel(const char* name, const QString& text, const QString& tip, bool italicUnderlined,
                  std::function<void()> onClick)
{
    auto* label = new QLabel(text);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setToolTip(tip);
    label->setCursor(Qt::PointingHandCursor);
    QPalette palette = label->palette();
    // The navy link colour is set in the label's own palette, so it overrides the dialog's black
    // text.
    palette.setColor(QPalette::WindowText, toQColor(kNavy));
    label->setPalette(palette);
    if (italicUnderlined) {
        QFont font = label->font();
        font.setItalic(true);
        font.setUnderline(true);
        label->setFont(font);
    }
    markKeyboardLink(label, onClick);
    // Acts on release, not press, and only for the left button with the pointer still inside the
    // label: a press dragged off the label before release opens nothing.
    onMouseEvent(label, QEvent::MouseButtonRelease, [label, onClick = std::move(onClick)](QEvent* event) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && label->rect().contains(mouse->position().toPoint()))
            onClick();
    });
    return label;
}

}  // namespace

// The flags keep the dialog above other windows, with a title bar and a close button only;
// setFixedSize below pins it at 320 by 350 pixels.
FrmInfo::FrmInfo(update::UpdateSettings settings, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      settings_(std::move(settings))
{
    setObjectName("FrmInfo");
    setWindowTitle(tr("About"));
    setFixedSize(320, 350);
    setAutoFillBackground(true);
    // A white page with black text and navy links, whatever the desktop's
    // colours: a dark desktop's light text would vanish on the white.
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    setPalette(white);

    PanelInfo1 = textPanel("PanelInfo1");
    // The tooltip shows the web site's address, while the click opens webSitePageUrl, a different
    // accessor.
    LblWebSite = linkLabel("LblWebSite", tr("Go to Ditmora Web Site"), settings_.webSiteUrl().toString(), true,
                           [this] { LblWebSiteClick(); });
    // The address is both the caption and, after "mailto: ", the tooltip; the click opens
    // contactUrl.
    Label1 = linkLabel("Label1", settings_.contactAddress, "mailto: " + settings_.contactAddress, true,
                       [this] { Label1Click(); });
    Label1->setAlignment(Qt::AlignCenter);
    PanelInfo2 = textPanel("PanelInfo2");
    BtnCheckUpdate = new QPushButton(tr("Check for update"));
    BtnCheckUpdate->setObjectName("BtnCheckUpdate");
    BtnCheckUpdate->setToolTip(tr("Check for new release"));
    LblTelegram = linkLabel("LblTelegram", tr("Join to Ditmora Telegram Group"), tr("Go to the Telegram group"), false,
                            [this] { LblTelegramClick(); });
    // No text: the label shows only the donation picture at a fixed 74 by 24, yet it takes clicks
    // like the other links.
    ImageDonate = linkLabel("ImageDonate", QString(), tr("Please support my job thank you"), false,
                            [this] { ImageDonateClick(); });
    ImageDonate->setPixmap(donatePicture());
    ImageDonate->setFixedSize(74, 24);
    Button1 = new QPushButton(tr("Close"));
    Button1->setObjectName("Button1");

    connect(BtnCheckUpdate, &QPushButton::clicked, this, &FrmInfo::BtnCheckUpdateClick);
    connect(Button1, &QPushButton::clicked, this, &FrmInfo::Button1Click);

    // What has no target in this build is not offered.
    LblWebSite->setVisible(settings_.hasServer());
    BtnCheckUpdate->setVisible(settings_.hasServer());
    ImageDonate->setVisible(settings_.hasServer());
    Label1->setVisible(!settings_.contactAddress.isEmpty());
    LblTelegram->setVisible(!settings_.chatLink.isEmpty());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 8, 10, 8);
    layout->setSpacing(4);
    layout->addWidget(PanelInfo1);
    layout->addWidget(LblWebSite, 0, Qt::AlignHCenter);
    layout->addWidget(Label1, 0, Qt::AlignHCenter);
    layout->addWidget(PanelInfo2);
    // The stretch takes the spare height, pushing the update button, the chat link and the bottom
    // row to the foot of the fixed-height dialog.
    layout->addStretch(1);
    layout->addWidget(BtnCheckUpdate, 0, Qt::AlignHCenter);
    layout->addWidget(LblTelegram, 0, Qt::AlignHCenter);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(ImageDonate, 0, Qt::AlignVCenter);
    bottom->addStretch(1);
    bottom->addWidget(Button1);
    layout->addLayout(bottom);
}

void FrmInfo::FormActivate()
{
    const QString version = QString::fromStdString(versionString());
    // The addresses are the links below the text; a build that names none of
    // them must not point at them.
    const bool namesAddresses =
        settings_.hasServer() || !settings_.contactAddress.isEmpty() || !settings_.chatLink.isEmpty();
    // %1 takes the version. %2 becomes " at following addresses" when any link is shown, under the
    // same conditions that set their visibility, and is otherwise empty, so the sentence reads
    // "...to the author. Enjoy!".
    PanelInfo1->setText(tr("Ditmora %1 2025\n"
                           "Written by QX7RTV, for everyone who wants to copy CW by ear\n"
                           "\n"
                           "CW Tutor!\n"
                           "This software is a Beta version distribuited as is, please report bugs or feedback "
                           "to the author%2. Enjoy!")
                            .arg(version, namesAddresses ? tr(" at following addresses") : QString()));
    PanelInfo2->setText(tr("\n"
                           "Free software under the GNU General Public License, version 3 or later "
                           "(GPL-3.0-or-later).\n"
                           "\n"
                           "PROVIDED AS IS, WITHOUT ANY WARRANTY; USE IT AT YOUR OWN RISK."));
}

void FrmInfo::showEvent(QShowEvent* event)
{
    // The panels are filled before the base handler runs, so they hold their text by the time the
    // dialog appears.
    FormActivate();
    // Centred on the screen, not over the main window.
    centreOnScreen(*this);
    QDialog::showEvent(event);
}

void FrmInfo::openAndClose(const QUrl& target)
{
    // The dialog closes whether or not anything could open the target.
    openQuietly(target);
    close();
}

void FrmInfo::LblWebSiteClick()
{
    openAndClose(settings_.webSitePageUrl());
}

void FrmInfo::Label1Click()
{
    openAndClose(settings_.contactUrl());
}

void FrmInfo::BtnCheckUpdateClick()
{
    // The manual update page is told this copy's version.
    openAndClose(settings_.manualUpdatePageUrl(QString::fromStdString(versionString())));
}

void FrmInfo::LblTelegramClick()
{
    openAndClose(settings_.chatUrl());
}

void FrmInfo::ImageDonateClick()
{
    openAndClose(settings_.donationPageUrl());
}

void FrmInfo::Button1Click()
{
    close();
}

}  // namespace ditmora::ui
