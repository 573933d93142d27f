#include "support/TestSupport.h"

#include "ui/Lifecycle.h"
#include "ui/FormMain.h"

#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QThread>
#include <QTimer>

namespace ditmora::test {

bool waitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return true;
}

bool showStarted(ui::FormMain& form)
{
    form.show();
    return waitUntil([&] { return form.lifecycle->startupDone(); });
}

ModalWatcher::ModalWatcher() : timer_(new QTimer(this))
{
    connect(timer_, &QTimer::timeout, this, &ModalWatcher::check);
    timer_->start(20);
}

ModalWatcher::~ModalWatcher()
{
    timer_->stop();
}

void ModalWatcher::check()
{
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal)
        return;
    if (auto* box = qobject_cast<QMessageBox*>(modal))
        texts_ << box->text();
    if (auto* dialog = qobject_cast<QDialog*>(modal))
        dialog->reject();
}

QString programBinary()
{
    QString binaryDir = qEnvironmentVariable("DITMORA_TEST_BINARY_DIR");
    if (binaryDir.isEmpty())
        binaryDir = QCoreApplication::applicationDirPath() + "/..";
    const QString binary = QFileInfo(binaryDir + "/ditmora").absoluteFilePath();
    return QFileInfo(binary).isExecutable() ? binary : QString();
}

void later(int ms, std::function<void()> action)
{
    QTimer::singleShot(ms, qApp, std::move(action));
}

}  // namespace ditmora::test
