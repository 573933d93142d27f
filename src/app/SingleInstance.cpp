#include "app/SingleInstance.h"

#include <QCoreApplication>
#include <QStandardPaths>

namespace ditmora::app {

InstanceStatus instanceStatusFor(bool locked, QLockFile::LockError error)
{
    if (locked)
        return InstanceStatus::Acquired;
    return error == QLockFile::LockFailedError ? InstanceStatus::AlreadyRunning : InstanceStatus::CreationError;
}

InstanceMessage instanceMessageFor(InstanceStatus status)
{
    switch (status) {
    case InstanceStatus::AlreadyRunning:
        return {QCoreApplication::translate("SingleInstance", "Program already running."),
                QCoreApplication::translate("SingleInstance", "Warning"), QMessageBox::Warning};
    case InstanceStatus::CreationError:
        return {QCoreApplication::translate("SingleInstance", "Instance creation error."),
                QCoreApplication::translate("SingleInstance", "Error"), QMessageBox::Critical};
    case InstanceStatus::Acquired:
        break;
    }
    return {};
}

QString SingleInstance::runtimeFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

SingleInstance::SingleInstance(const QString& folder)
{
    // No runtime folder at all leaves the path empty: the marker cannot be made.
    if (!folder.isEmpty())
        path_ = folder + '/' + QString::fromLatin1(kName) + ".lock";
}

SingleInstance::~SingleInstance() = default;

InstanceStatus SingleInstance::acquire()
{
    if (lock_ && lock_->isLocked())
        return InstanceStatus::Acquired;
    if (path_.isEmpty())
        return InstanceStatus::CreationError;
    lock_ = std::make_unique<QLockFile>(path_);
    // 0: a live holder's lock never goes stale by age. A dead holder's lock is
    // still recognised by its process id and removed at once.
    lock_->setStaleLockTime(0);
    const bool locked = lock_->tryLock(0);
    return instanceStatusFor(locked, lock_->error());
}

}  // namespace ditmora::app
