#include "stats/HistoryTypes.h"

#include <array>

namespace ditmora::stats {

namespace {

// Also the words of the exported files: changing one breaks their import.
const std::array<const char*, kSittingKindCount> kKindNames = {"self test", "course", "drill", "sending"};
const std::array<const char*, 3> kVerdictNames = {"correct", "wrong", "timeout"};

}  // namespace

QString kindName(SittingKind kind)
{
    return QString::fromLatin1(kKindNames[std::size_t(kind)]);
}

QString verdictName(Verdict verdict)
{
    return QString::fromLatin1(kVerdictNames[std::size_t(verdict)]);
}

bool kindFromName(const QString& name, SittingKind* kind)
{
    for (std::size_t i = 0; i < kKindNames.size(); ++i) {
        if (name == QLatin1String(kKindNames[i])) {
            *kind = SittingKind(i);
            return true;
        }
    }
    return false;
}

bool verdictFromName(const QString& name, Verdict* verdict)
{
    for (std::size_t i = 0; i < kVerdictNames.size(); ++i) {
        if (name == QLatin1String(kVerdictNames[i])) {
            *verdict = Verdict(i);
            return true;
        }
    }
    return false;
}

}  // namespace ditmora::stats
