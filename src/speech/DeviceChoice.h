#pragma once

#include <QString>
#include <QStringList>

namespace ditmora::speech {

// The output devices as the device set-up records them: names are taken in
// order up to and including the first whose name says "head" (any case); the
// entries after it stay empty.
struct DeviceScan {
    QStringList names;
    bool headset = false;
};
DeviceScan scanDevices(const QStringList& reported);

// Index of the first recorded name that `outputName` contains; an empty entry
// never matches. -1 when none does.
int matchOutput(const QStringList& names, const QString& outputName);

}  // namespace ditmora::speech
