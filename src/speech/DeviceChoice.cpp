/*
 * Records the reported output devices up to the first name that says "head", and finds which
 * recorded name the current output's name contains.
 */
#include "speech/DeviceChoice.h"

namespace ditmora::speech {

DeviceScan scanDevices(const QStringList& reported)
{
    DeviceScan scan;
    // Sized to the full count, so the entries after the stop stay empty and each index still
    // matches `reported`.
    scan.names = QStringList(reported.size());
    for (qsizetype i = 0; i < reported.size(); ++i) {
        scan.names[i] = reported[i];
        if (reported[i].toLower().contains(QLatin1String("head"))) {
            scan.headset = true;
            break;
        }
    }
    return scan;
}

int matchOutput(const QStringList& names, const QString& outputName)
{
    for (qsizetype i = 0; i < names.size(); ++i) {
        // Empty entries are skipped because every string contains the empty string.
        if (!names[i].isEmpty() && outputName.contains(names[i]))
            return int(i);
    }
    return -1;
}

}  // namespace ditmora::speech
