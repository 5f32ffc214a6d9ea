// Work handed from a worker thread to the thread of a Qt object.
#pragma once

#include <QMetaObject>
#include <QObject>

#include <utility>

#if defined(__SANITIZE_THREAD__)
extern "C" {
void __tsan_acquire(void* adresa);
void __tsan_release(void* adresa);
void __tsan_ignore_thread_begin();
void __tsan_ignore_thread_end();
}
#endif

namespace kveldor {

// Runs `akce` on the thread of `cil`, through its event queue: what the worker
// wrote before the call is complete when `akce` runs. That queue's lock lies
// inside Qt, which ThreadSanitizer does not see; in a ThreadSanitizer build the
// hand-over is declared to it, and the queue's copy of `akce` (made while the
// lock is held) is left unchecked.
template <typename F> void PosliDoVlakna(QObject* cil, F&& akce)
{
#if defined(__SANITIZE_THREAD__)
    __tsan_release(cil);
    __tsan_ignore_thread_begin();
#endif
    QMetaObject::invokeMethod(
        cil,
        [cil, akce = std::forward<F>(akce)]() mutable {
#if defined(__SANITIZE_THREAD__)
            __tsan_acquire(cil);
#else
            (void)cil;
#endif
            akce();
        },
        Qt::QueuedConnection);
#if defined(__SANITIZE_THREAD__)
    __tsan_ignore_thread_end();
#endif
}

} // namespace kveldor
