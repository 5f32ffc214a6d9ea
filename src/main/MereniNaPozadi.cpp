/*
 * Measures files on one background thread with a pool of its own. Spust stops any earlier run,
 * numbers the new run in beh_ and starts Mer. Mer measures each task and posts each result to the
 * object's thread through PosliDoVlakna. It then rechecks file keys for up to kPokusu rounds.
 * Results and the end notice are dropped unless their run number still equals beh_. Zastav and
 * Pozastav signal through zamek_ and podminka_, and Pokracovat blocks while paused.
 */
#include "MereniNaPozadi.h"

#include "PosliDoVlakna.h"

#include "engine/MereniMetrik.h"
#include "engine/VlaknaPrepoctu.h"

#include <algorithm>

namespace kveldor {

namespace {

// How often a file that keeps changing under the measuring is tried.
constexpr int kPokusu = 3;

// The file's key is read before and after measuring, and the result is kept when both exist and
// match. Otherwise it retries, and the third attempt is taken as it is. A missing file ends with a
// default key.
TVysledekMetrik ZmerJednou(TMericMetrik& meric, const std::string& cesta, bool nahledRaw)
{
    for (int pokus = 1;; ++pokus) {
        const std::optional<TKlicSouboru> pred = KlicSouboru(cesta);
        TMetrikySouboru m;
        try {
            m = meric.Zmer(cesta, nahledRaw);
        } catch (const std::exception& chyba) {
            // Out of memory for this file: the others are still measured.
            m = TMetrikySouboru{};
            m.soubor.stav = kPoskozeny;
            m.soubor.duvod = TDuvod::Nenacteno;
            m.soubor.chyba = chyba.what();
        }
        const std::optional<TKlicSouboru> po = KlicSouboru(cesta);
        if ((pred == po && po) || pokus == kPokusu) return VysledekMetrik(m, po.value_or(TKlicSouboru{}));
    }
}

} // namespace

// At least one thread, even when 0 is asked for.
TMereniNaPozadi::TMereniNaPozadi(unsigned vlaken, QObject* rodic) : QObject(rodic), vlaken_(std::max(1u, vlaken)) {}

TMereniNaPozadi::~TMereniNaPozadi() { Zastav(); }

std::uint64_t TMereniNaPozadi::Spust(std::vector<TUloha> ulohy, bool nahledRaw)
{
    // The earlier thread is joined before the flags are reset, so it never sees the new run's
    // state.
    Zastav();
    zastavit_ = false;
    bezi_ = true;
    const std::uint64_t beh = ++beh_;
    vlakno_ = std::thread([this, beh, ulohy = std::move(ulohy), nahledRaw]() mutable {
        Mer(beh, std::move(ulohy), nahledRaw);
    });
    return beh;
}

void TMereniNaPozadi::Zastav()
{
    if (!vlakno_.joinable()) return;
    {
        const std::lock_guard<std::mutex> z(zamek_);
        // Set under the lock so a Pokracovat waiting on the condition sees it when woken.
        zastavit_ = true;
    }
    podminka_.notify_all();
    vlakno_.join();
    bezi_ = false;
    ++beh_; // whatever the stopped run posted is not taken
}

void TMereniNaPozadi::Pozastav(bool pozastavit)
{
    {
        const std::lock_guard<std::mutex> z(zamek_);
        // Pauses nest as a count, and extra resumes cannot drive it below zero.
        pauzy_ = std::max(0, pauzy_ + (pozastavit ? 1 : -1));
    }
    podminka_.notify_all();
}

bool TMereniNaPozadi::Pokracovat()
{
    std::unique_lock<std::mutex> z(zamek_);
    // Blocks while paused and returns false once stopping is requested.
    podminka_.wait(z, [this] { return zastavit_ || pauzy_ == 0; });
    return !zastavit_;
}

void TMereniNaPozadi::Mer(std::uint64_t beh, std::vector<TUloha> ulohy, bool nahledRaw)
{
    // A pool of its own: the window's pools serve loads and stretches.
    TVlaknaPrepoctu pool{"metriky"};
    for (unsigned i = 0; i < vlaken_; ++i) pool.PridejNove();
    TMericMetrik meric(pool, TNastaveniMetrik{});
    std::vector<TKlicSouboru> klice(ulohy.size());
    const auto zmer = [&](std::size_t i) {
        TVysledekMetrik v = ZmerJednou(meric, ulohy[i].cesta, nahledRaw);
        klice[i] = v.klic;
        // The run number is checked on the receiving thread, so a result from a superseded run is
        // not passed on.
        PosliDoVlakna(this, [this, beh, zaznam = ulohy[i].zaznam, v = std::move(v)] {
            if (beh == beh_ && PriVysledku) PriVysledku(beh, zaznam, v);
        });
    };
    bool uplny = true;
    // `uplny` turns false when stopped, which ends this loop and skips the rechecks and the end
    // notice.
    for (std::size_t i = 0; i < ulohy.size() && (uplny = Pokracovat()); ++i) zmer(i);
    // Files rewritten after they were measured get their new values.
    for (int kolo = 0; uplny && kolo < kPokusu; ++kolo) {
        bool zmena = false;
        for (std::size_t i = 0; i < ulohy.size() && (uplny = Pokracovat()); ++i) {
            // Files whose current key still matches the one recorded at measuring are skipped.
            if (KlicSouboru(ulohy[i].cesta).value_or(TKlicSouboru{}) == klice[i]) continue;
            zmer(i);
            zmena = true;
        }
        // A round with no changes ends the rechecking early.
        if (!zmena) break;
    }
    if (uplny)
        PosliDoVlakna(this, [this, beh] {
            if (beh != beh_) return;
            bezi_ = false;
            // Runs on the owner's thread after the worker has posted this, so the join only waits
            // for the worker to return.
            if (vlakno_.joinable()) vlakno_.join();
            if (PriKonci) PriKonci(beh);
        });
}

} // namespace kveldor
