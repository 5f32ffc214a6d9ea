/*
 * Runs each pool worker's job loop and the driver side of the job protocol. SpustAPockej publishes
 * the job, clears every worker's flags and sets the event, then waits on the remaining-work
 * counter and every Dokonceno flag before resetting the event. Proved builds on it by slicing a
 * range over the workers. Shutdown marks the workers idle and asks them to end, and Uvolni then
 * waits a bounded time per thread.
 */
#include "PoolUloh.h"

#include "formats/runlog.h"

#include <chrono>
#include <thread>

namespace kveldor {

void TVlaknoUlohy::Execute()
{
    // Necinne starts true from construction: a job handed over before this
    // thread got to run must not be lost.
    std::uint64_t videna = 0;
    for (;;) {
        pool_.Udalost.CekejNaDalsi(videna);
        // A worker woken while still idle, as during shutdown, runs nothing and only checks for
        // termination.
        if (!Necinne.load(std::memory_order_acquire)) {
            const Stopky stopky;
            (*pool_.prace_)(static_cast<unsigned>(CisloVlakna - 1));
            DobaBehu = static_cast<float>(stopky.Ms());
            // Going idle before reporting means that a later wake-up, while the event is still
            // set, does not run the job again.
            Necinne.store(true, std::memory_order_release);
            Dokonceno.store(true, std::memory_order_release);
            pool_.zbyva_.Odecti();
        }
        if (UkonceniPozadovano()) break;
    }
}

TPoolUloh::~TPoolUloh()
{
    if (vlakna_.empty()) return;
    PozadujUkonceni();
    Udalost.Nastav();
    vlakna_.clear();
}

void TPoolUloh::Pridej(std::unique_ptr<TVlaknoUlohy> vlakno)
{
    vlakno->CisloVlakna = static_cast<std::int32_t>(vlakna_.size() + 1);
    vlakna_.push_back(std::move(vlakno));
    vlakna_.back()->Spust();
}

void TPoolUloh::SpustAPockej(PraceVlakna prace)
{
    OverPracovniky();
    prace_ = &prace;
    zbyva_.Nastav(PocetVlaken());
    for (auto& vlakno : vlakna_) {
        vlakno->Dokonceno.store(false, std::memory_order_relaxed);
        vlakno->Necinne.store(false, std::memory_order_release);
    }
    Udalost.Nastav();
    zbyva_.Cekej();
    for (auto& vlakno : vlakna_)
        while (!vlakno->Dokonceno.load(std::memory_order_acquire)) std::this_thread::yield();
    // The event is reset only after every worker has reported, so no worker can miss the wake-up.
    Udalost.Resetuj();
    prace_ = nullptr;
}

void TPoolUloh::Proved(std::uint64_t pocet, PraceUseku prace)
{
    OverPracovniky();
    if (pocet == 0) return;
    const std::uint64_t n = PocetVlaken();
    // For example, 10 elements on 4 workers give slices 0–2, 2–4, 4–6 and 6–10. With fewer
    // elements than workers, only the last worker gets a non-empty slice.
    const std::uint64_t kus = pocet / n;
    for (unsigned i = 0; i < n; ++i) {
        vlakna_[i]->Od = static_cast<std::int64_t>(i * kus);
        vlakna_[i]->Do = static_cast<std::int64_t>(i + 1 == n ? pocet : (i + 1) * kus);
    }
    SpustAPockej([&](unsigned i) {
        const TVlaknoUlohy& v = *vlakna_[i];
        if (v.Do > v.Od) prace(i, static_cast<std::uint64_t>(v.Od), static_cast<std::uint64_t>(v.Do));
    });
}

void TPoolUloh::PozadujUkonceni()
{
    for (auto& vlakno : vlakna_) {
        vlakno->Necinne.store(true, std::memory_order_release);
        vlakno->PozadujUkonceni();
    }
}

void TPoolUloh::Uvolni(int limitMs)
{
    for (auto& vlakno : vlakna_) {
        PockejNaKonec(*vlakno, limitMs);
        vlakno.reset();
    }
    vlakna_.clear();
}

void PockejNaKonec(PracovniVlakno& vlakno, int limitMs)
{
    const auto start = std::chrono::steady_clock::now();
    while (!vlakno.Skoncilo()) {
        vlakno.PozadujUkonceni();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // After the limit, the thread may still be running; freeing it then waits for it.
        if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(limitMs)) break;
    }
}

} // namespace kveldor
