// Hands a job out in more pieces than there are workers: each worker takes
// the next piece when it is done with its own, so that a worker the system
// holds up, or a piece that costs more than the others, is not waited for
// while the rest stand idle. Every piece a worker takes comes with its own
// slice number, one after another on that worker.
#pragma once

#include "formats/RozdelovacPrace.h"

#include <algorithm>
#include <atomic>

namespace kveldor {

class TRozdelovacPoKusech final : public RozdelovacPrace {
public:
    explicit TRozdelovacPoKusech(RozdelovacPrace& zaklad) : zaklad_(zaklad) {}

    unsigned PocetUseku() const override { return zaklad_.PocetUseku(); }

    void Proved(std::uint64_t pocet, PraceUseku prace) override
    {
        const unsigned useku = std::max(1u, zaklad_.PocetUseku());
        const std::uint64_t kusu = std::min<std::uint64_t>(pocet, std::uint64_t(useku) * kKusuNaUsek);
        if (useku == 1 || kusu <= useku) {
            zaklad_.Proved(pocet, prace);
            return;
        }
        std::atomic<std::uint64_t> dalsi{0};
        zaklad_.Proved(useku, [&](unsigned usek, std::uint64_t, std::uint64_t) {
            for (std::uint64_t k = dalsi.fetch_add(1, std::memory_order_relaxed); k < kusu;
                 k = dalsi.fetch_add(1, std::memory_order_relaxed))
                prace(usek, pocet * k / kusu, pocet * (k + 1) / kusu);
        });
    }

private:
    static constexpr unsigned kKusuNaUsek = 4;
    RozdelovacPrace& zaklad_;
};

} // namespace kveldor
