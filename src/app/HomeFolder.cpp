#include "app/HomeFolder.h"

#include <QDir>
#include <QString>

#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace ditmora::app {

void settleHomeFolder()
{
    if (QDir::isAbsolutePath(qEnvironmentVariable("HOME")))
        return;
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir)
        return;
    if (QDir::isAbsolutePath(QString::fromLocal8Bit(found->pw_dir)))
        qputenv("HOME", found->pw_dir);
}

}  // namespace ditmora::app
