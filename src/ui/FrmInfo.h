#pragma once

#include "update/UpdateSettings.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace ditmora::ui {

// The About dialog: the program's name and version, its notices, and links to the
// web site, the author, the chat group, the donation page and the manual update
// page. Every link opens its target with the desktop's own handler and closes
// the dialog; a target that cannot be opened is passed over in silence. Links to
// the server's pages are hidden in a build without a server, and the chat and
// contact links when the build names none.
class FrmInfo : public QDialog {
    Q_OBJECT
public:
    FrmInfo(update::UpdateSettings settings, QWidget* parent = nullptr);

    QLabel* PanelInfo1 = nullptr;
    QLabel* LblWebSite = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* PanelInfo2 = nullptr;
    QPushButton* BtnCheckUpdate = nullptr;
    QLabel* LblTelegram = nullptr;
    QLabel* ImageDonate = nullptr;
    QPushButton* Button1 = nullptr;

    // Fills the two panels; runs each time the dialog is shown.
    void FormActivate();

    void LblWebSiteClick();
    void Label1Click();
    void BtnCheckUpdateClick();
    void LblTelegramClick();
    void ImageDonateClick();
    void Button1Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void openAndClose(const QUrl& target);

    update::UpdateSettings settings_;
};

}  // namespace ditmora::ui
