/*
 * Runs a modal Information box titled with the program's name, in plain text so any markup shows
 * literally.
 */
#include "widgets/Messages.h"

#include <QMessageBox>

namespace ditmora::ui {

void showMessage(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::Information, QStringLiteral("Ditmora"), text, QMessageBox::Ok, parent);
    box.setObjectName("MessageBox");
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

}  // namespace ditmora::ui
