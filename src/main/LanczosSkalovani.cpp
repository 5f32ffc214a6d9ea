/*
 * Scales an image in one libswscale pass: a BGR0-to-BGR0 context for the two sizes runs once over
 * all rows through a single plane and is freed.
 */
#include "LanczosSkalovani.h"

extern "C" {
#include <libswscale/swscale.h>
}

namespace kveldor {

bool SkalujLanczos(const std::uint8_t* zdroj, int zdrojSirka, int zdrojVyska, std::uint8_t* cil, int cilSirka,
                   int cilVyska)
{
    // Non-positive sizes are refused before libswscale is involved.
    if (zdrojSirka <= 0 || zdrojVyska <= 0 || cilSirka <= 0 || cilVyska <= 0) return false;
    // Parameter 0 is the number of lobes: 3 for Lanczos-3.
    const double parametry[2] = {3.0, 0.0};
    SwsContext* kontext = sws_getContext(zdrojSirka, zdrojVyska, AV_PIX_FMT_BGR0, cilSirka, cilVyska, AV_PIX_FMT_BGR0,
                                         SWS_LANCZOS | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT, nullptr, nullptr,
                                         parametry);
    if (!kontext) return false;
    const std::uint8_t* const zdrojRadky[4] = {zdroj, nullptr, nullptr, nullptr};
    // Packed format, 4 bytes per pixel, so only plane 0 is used.
    const int zdrojKroky[4] = {zdrojSirka * 4, 0, 0, 0};
    std::uint8_t* const cilRadky[4] = {cil, nullptr, nullptr, nullptr};
    const int cilKroky[4] = {cilSirka * 4, 0, 0, 0};
    const int radku = sws_scale(kontext, zdrojRadky, zdrojKroky, 0, zdrojVyska, cilRadky, cilKroky);
    sws_freeContext(kontext);
    // Success only when the whole destination height was produced.
    return radku == cilVyska;
}

} // namespace kveldor
