// Zoom rules of the image view: the menu, the wheel, a fresh load and the
// fit-to-window percentage. Plain functions so that the window and the tests
// share them.
#pragma once

#include <cstdint>

namespace kveldor {

// Raises `priblizeni` in steps of 5 until the shorter side `mensiStrana`
// shows more than 100 pixels; never lowers it.
std::int16_t PriblizeniProKratsiStranu(std::int16_t priblizeni, std::uint32_t mensiStrana);

// The largest zoom: a pixel drawn as a square of 8 × 8.
constexpr std::int16_t kNejvetsiPriblizeni = 800;

// Ctrl + wheel towards the user (zoom out): above 100 % the step below
// (125, 150, 200, 300, 400, 600, 800), else 5 % down; unchanged below 5 %.
std::int16_t PriblizeniKolecekDolu(std::int16_t priblizeni, std::uint32_t mensiStrana);
// Ctrl + wheel away from the user (zoom in): to the next multiple of 5 up
// to 100 % (96 % still reaches 100 %), then the next step up to 800 %.
std::int16_t PriblizeniKolecekNahoru(std::int16_t priblizeni);

// The percentage at which a source of `sirka` x `vyska` fits a paint box of
// `klientSirka` x `klientVyska`.
std::int16_t PriblizeniDoOkna(int sirka, int vyska, int klientSirka, int klientVyska);

} // namespace kveldor
