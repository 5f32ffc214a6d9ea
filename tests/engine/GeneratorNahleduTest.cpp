// The thumbnail runs under stress: started, replaced and stopped at random
// from one thread while the workers make pictures. A watchdog ends the
// program if anything hangs; no time is asserted.
#include "engine/Vlakna.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <random>
#include <thread>

namespace kveldor::test {
namespace {

// Ends the process when the test has not finished in ten minutes.
class Hlidac {
public:
    Hlidac()
        : vlakno_([this] {
              std::unique_lock zamek(mutex_);
              if (!hotovo_cv_.wait_for(zamek, std::chrono::minutes(10), [this] { return hotovo_; })) {
                  std::fprintf(stderr, "thumbnail runs hang\n");
                  std::_Exit(1);
              }
          })
    {
    }
    ~Hlidac()
    {
        {
            std::lock_guard zamek(mutex_);
            hotovo_ = true;
        }
        hotovo_cv_.notify_all();
        vlakno_.join();
    }

private:
    std::mutex mutex_;
    std::condition_variable hotovo_cv_;
    bool hotovo_ = false;
    std::thread vlakno_;
};

std::atomic<int> chyby{0};

// One run's receiver: counts each job's results and the ends.
class Prijem final : public PrijemceNahledu {
public:
    explicit Prijem(std::size_t uloh) : pocty_(uloh) {}

    void Hotov(TVysledekNahledu& v) override
    {
        if (uzavreno.load()) ++chyby; // a result after the stop returned
        if (v.Obrazek.Prazdna()) ++chyby;
        std::uint64_t ocekavany = 0;
        if (!beh_.compare_exchange_strong(ocekavany, v.Beh) && ocekavany != v.Beh) ++chyby;
        ++pocty_.at(static_cast<std::size_t>(v.Zaznam));
        ++vysledku;
    }
    void Konec(std::uint64_t beh, bool preruseno) override
    {
        std::lock_guard zamek(mutex_);
        if (uzavreno.load() || konce_ > 0) ++chyby;
        if (vysledku.load() > 0 && beh != beh_.load()) ++chyby;
        for (const auto& p : pocty_)
            if (p.load() > 1 || (!preruseno && p.load() != 1)) ++chyby;
        ++konce_;
        preruseno_ = preruseno;
        konec_cv_.notify_all();
    }
    void PockejNaKonec()
    {
        std::unique_lock zamek(mutex_);
        konec_cv_.wait(zamek, [this] { return konce_ > 0; });
    }
    int Konce()
    {
        std::lock_guard zamek(mutex_);
        return konce_;
    }
    bool Preruseno()
    {
        std::lock_guard zamek(mutex_);
        return preruseno_;
    }

    std::atomic<bool> uzavreno{false};
    std::atomic<int> vysledku{0};

private:
    std::vector<std::atomic<int>> pocty_;
    std::atomic<std::uint64_t> beh_{0};
    std::mutex mutex_;
    std::condition_variable konec_cv_;
    int konce_ = 0;
    bool preruseno_ = false;
};

std::shared_ptr<const TBehNahledu> Beh(std::size_t uloh, const std::shared_ptr<Prijem>& prijem)
{
    static const auto vzorky = [] {
        auto v = std::make_shared<TVzorkyNahledu>();
        v->Sirka = v->Vyska = 4;
        v->Vzorky = {0, 100, 200, 300, 400, 500, 600, 700, 800, 900, 1000, 1100, 1200, 1300, 1400, 1500};
        return v;
    }();
    auto beh = std::make_shared<TBehNahledu>();
    for (std::size_t i = 0; i < uloh; ++i) beh->Ulohy.push_back({static_cast<std::int32_t>(i), {}, vzorky});
    beh->Nastaveni.Individualne = (uloh % 2) == 0;
    beh->Prijemce = prijem;
    return beh;
}

TEST(GeneratorNahledu, RunsStartedReplacedAndStoppedAtRandom)
{
    Hlidac hlidac;
    chyby = 0;
    TPracovniVlakna vlakna;
    vlakna.VytvorVlakna(3);
    TPredavaniNahledu& predavani = vlakna.PredavaniNahledu;
    std::mt19937 nahoda(12345);
    std::vector<std::shared_ptr<Prijem>> prijemci;
    std::size_t zastaveni = 0;
    for (int krok = 0; krok < 3000; ++krok) {
        const unsigned akce = nahoda() % 100;
        if (akce < 55) {
            const std::size_t uloh = nahoda() % 40;
            prijemci.push_back(std::make_shared<Prijem>(uloh));
            predavani.Spust(Beh(uloh, prijemci.back()));
        } else if (akce < 75) {
            predavani.Zastav();
            ++zastaveni;
            EXPECT_FALSE(predavani.GenerujiNahledy());
            // Every run that began has ended; none may deliver anything now.
            for (const auto& p : prijemci) {
                if (p->vysledku.load() > 0) {
                    EXPECT_EQ(p->Konce(), 1);
                }
                p->uzavreno = true;
            }
        } else {
            std::this_thread::sleep_for(std::chrono::microseconds(nahoda() % 300));
        }
    }
    // A run left alone runs to its end and serves every job once.
    auto posledni = std::make_shared<Prijem>(100);
    predavani.Spust(Beh(100, posledni));
    posledni->PockejNaKonec();
    EXPECT_FALSE(posledni->Preruseno());
    EXPECT_EQ(posledni->vysledku.load(), 100);
    predavani.Zastav();
    EXPECT_FALSE(predavani.GenerujiNahledy());
    EXPECT_EQ(chyby.load(), 0);
    EXPECT_GT(zastaveni, 0u);
}

// A newer request cuts the running run short and is served in full; an
// empty run ends at once.
TEST(GeneratorNahledu, NewerRequestReplacesTheRunningOne)
{
    Hlidac hlidac;
    chyby = 0;
    TPracovniVlakna vlakna;
    vlakna.VytvorVlakna(1);
    auto prvni = std::make_shared<Prijem>(200000);
    auto druhy = std::make_shared<Prijem>(3);
    auto prazdny = std::make_shared<Prijem>(0);
    vlakna.PredavaniNahledu.Spust(Beh(200000, prvni));
    while (prvni->vysledku.load() == 0) std::this_thread::yield();
    vlakna.PredavaniNahledu.Spust(Beh(3, druhy));
    druhy->PockejNaKonec();
    EXPECT_TRUE(prvni->Preruseno());
    EXPECT_LT(prvni->vysledku.load(), 200000);
    EXPECT_FALSE(druhy->Preruseno());
    EXPECT_EQ(druhy->vysledku.load(), 3);
    vlakna.PredavaniNahledu.Spust(Beh(0, prazdny));
    prazdny->PockejNaKonec();
    EXPECT_FALSE(prazdny->Preruseno());
    EXPECT_EQ(chyby.load(), 0);
}

} // namespace
} // namespace kveldor::test
