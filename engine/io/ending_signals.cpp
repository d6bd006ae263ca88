#include "engine/io/ending_signals.h"

#include <array>
#include <atomic>

#ifndef _WIN32
#include <csignal>
#include <pthread.h>
#include <unistd.h>
#endif

namespace fileio {
namespace {

std::array<std::atomic<const char*>, 8> noted{};

#ifndef _WIN32
sigset_t EndingSignals()
{
    sigset_t signals;
    sigemptyset(&signals);
    for (const int signal : {SIGTERM, SIGHUP, SIGINT})
        sigaddset(&signals, signal);
    return signals;
}

void RemoveThenEnd(int signal)
{
    RemoveTemporaryFiles();
    std::signal(signal, SIG_DFL);
    ::raise(signal);
}
#endif

} // namespace

void NoteTemporaryFile(const char* path)
{
    for (auto& slot : noted) {
        const char* empty = nullptr;
        if (slot.compare_exchange_strong(empty, path))
            return;
    }
}

void ForgetTemporaryFile(const char* path)
{
    for (auto& slot : noted) {
        const char* expected = path;
        if (slot.compare_exchange_strong(expected, nullptr))
            return;
    }
}

// Windows has no such signals: a console's Ctrl+C ends the process with its temporary files
// left for the next run to remove, as after a kill.
void RemoveTemporaryFiles()
{
#ifndef _WIN32
    for (auto& slot : noted)
        if (const char* path = slot.exchange(nullptr))
            ::unlink(path);
#endif
}

void RemoveTemporaryFilesOnSignals()
{
#ifndef _WIN32
    for (const int signal : {SIGTERM, SIGHUP, SIGINT})
        std::signal(signal, RemoveThenEnd);
#endif
}

#ifdef _WIN32
EndingSignalsHeld::EndingSignalsHeld() = default;
EndingSignalsHeld::~EndingSignalsHeld() = default;
#else
EndingSignalsHeld::EndingSignalsHeld()
{
    const sigset_t signals = EndingSignals();
    ::pthread_sigmask(SIG_BLOCK, &signals, nullptr);
}

EndingSignalsHeld::~EndingSignalsHeld()
{
    const sigset_t signals = EndingSignals();
    ::pthread_sigmask(SIG_UNBLOCK, &signals, nullptr);
}
#endif

} // namespace fileio
