#pragma once

// The large text files the loading and playing benchmarks feed the program,
// and the GUI thread's own CPU clock they measure stalls with.
#include <QByteArray>

#include <time.h>

namespace ditmora::bench {

// Numbered ordinary lines, `bytes` long or a line more.
inline QByteArray ordinaryLines(qsizetype bytes)
{
    QByteArray text;
    text.reserve(bytes + 100);
    for (int i = 0; text.size() < bytes; ++i)
        text += "the quick brown fox jumps over the lazy dog line " + QByteArray::number(i) + "\n";
    return text;
}

// One line without an end, `bytes` long or a phrase more.
inline QByteArray singleLine(qsizetype bytes)
{
    QByteArray text;
    text.reserve(bytes + 100);
    while (text.size() < bytes)
        text += "cq cq de qx7rtv pse k ";
    return text;
}

// CPU time of the calling thread, in milliseconds.
inline double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

}  // namespace ditmora::bench
