/*
 * Judges a file against a reference by its channel medians. Files that are unmeasured or unlike
 * the reference are left uncompared, with a reason. Otherwise each channel's median must lie
 * within the reference median's per-cent band, or the file is to be moved.
 */
#include "Posudek.h"

#include <cmath>

namespace kveldor {

TMeze MezeMedianu(double median, int procenta)
{
    // For example, a median of 200 at 10 per cent gives 180 to 220, and −200 gives −220 to −180.
    const double odchylka = std::fabs(median) * procenta * 0.01;
    return {median - odchylka, median + odchylka};
}

TPosudek Posud(const TMereniSouboru& reference, const TMereniSouboru& soubor, int procenta)
{
    if (!reference.Zmereno()) return {TVerdikt::Neporovnano, TDuvod::ReferenceNezmerena};
    if (!soubor.Zmereno()) return {TVerdikt::Neporovnano, soubor.duvod};
    if (soubor.druh != reference.druh) return {TVerdikt::Neporovnano, TDuvod::JinyDruh};
    const unsigned kanalu = soubor.statistiky.Kanalu();
    if (kanalu != reference.statistiky.Kanalu())
        return {TVerdikt::Neporovnano, kanalu == 1 ? TDuvod::SedyProtiBarevne : TDuvod::BarevnyProtiSedemu};
    const TVysledekMedianu& r = reference.statistiky.Hodnoty;
    const TVysledekMedianu& s = soubor.statistiky.Hodnoty;
    const double referencni[3] = {r.MedianR, r.MedianG, r.MedianB};
    const double souboru[3] = {s.MedianR, s.MedianG, s.MedianB};
    for (unsigned k = 0; k < kanalu; ++k) {
        const TMeze meze = MezeMedianu(referencni[k], procenta);
        // Both band ends count as inside. A NaN median fails both tests, so the file is kept.
        if (souboru[k] < meze.dolni || souboru[k] > meze.horni) return {TVerdikt::Presunout};
    }
    return {TVerdikt::Ponechat};
}

} // namespace kveldor
