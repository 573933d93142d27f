#pragma once

namespace ditmora::stats {

// The one measure of accuracy, wherever a sitting's is shown (the course's and
// the sending window's result, the statistics' progress and best scores): the
// characters copied over those sent plus those typed that match nothing sent,
// so typing more than was sent never scores better. A fraction, 0 when nothing
// was judged.
inline double accuracyOf(long long copied, long long sent, long long extra = 0)
{
    const long long judged = sent + extra;
    return judged > 0 ? static_cast<double>(copied) / static_cast<double>(judged) : 0.0;
}

}  // namespace ditmora::stats
