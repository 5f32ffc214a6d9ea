/*
 * Runs per-file jobs on at most two lanes, each a thread that takes the next index from a shared
 * counter, while the calling thread hands results on strictly in list order.
 */
#include "DvaProudy.h"

#include "Vlakna.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace kveldor {

TDvaProudy::TDvaProudy(unsigned vlaken, std::size_t souboru) : souboru_(souboru)
{
    if (vlaken == 0) vlaken = PocetLogickychProcesoru();
    // With vlaken 7 and 10 files, this gives two lanes of 3 workers each; a single file gives one
    // lane.
    const unsigned proudu = static_cast<unsigned>(std::min<std::size_t>({2, vlaken, std::max<std::size_t>(1, souboru)}));
    const unsigned naProud = std::max(1u, vlaken / proudu);
    for (unsigned p = 0; p < proudu; ++p) {
        pooly_.push_back(std::make_unique<TVlaknaPrepoctu>("proud" + std::to_string(p + 1)));
        for (unsigned i = 0; i < naProud; ++i) pooly_.back()->PridejNove();
    }
}

TDvaProudy::~TDvaProudy() = default;

void TDvaProudy::Proved(FunctionRef<void(unsigned proud, std::size_t index)> zmer,
                        FunctionRef<void(std::size_t index)> hotovo)
{
    std::atomic<std::size_t> dalsi{0};
    std::mutex zamek;
    std::condition_variable zmena;
    std::vector<char> hotove(souboru_, 0);
    std::vector<std::thread> proudy;
    for (unsigned p = 0; p < Proudu(); ++p)
        proudy.emplace_back([&, p] {
            for (std::size_t i; (i = dalsi.fetch_add(1)) < souboru_;) {
                zmer(p, i);
                const std::lock_guard<std::mutex> z(zamek);
                hotove[i] = 1;
                zmena.notify_all();
            }
        });
    for (std::size_t i = 0; i < souboru_; ++i) {
        {
            std::unique_lock<std::mutex> z(zamek);
            // The caller waits for file i alone. A later file that finishes first waits until i
            // has been handed over, while the lanes keep measuring.
            zmena.wait(z, [&] { return hotove[i] != 0; });
        }
        hotovo(i);
    }
    for (std::thread& t : proudy) t.join();
}

} // namespace kveldor
