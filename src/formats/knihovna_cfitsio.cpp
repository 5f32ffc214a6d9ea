#include "knihovna_cfitsio.h"

#include "dynamicka_knihovna.h"

#include <stdexcept>

namespace kveldor {

namespace {

// The functions used are in every release of the last decade; the newest
// found wins.
void* OtevriCfitsio()
{
    return OtevriKnihovnu("KVELDOR_CFITSIO", {"libcfitsio.so.10", "libcfitsio.so.9", "libcfitsio.so"});
}

// The symbol's name is the long name after fitsio.h's macros.
#define KVELDOR_SYMBOL(jmeno) #jmeno
#define KVELDOR_VAZ(jmeno) Vaz(knihovna, KVELDOR_SYMBOL(jmeno), f.jmeno)

// The library stays loaded until the process ends: workers may still be
// inside it while static objects are destroyed.
const TKnihovnaCfitsio* Svaz()
{
    static TKnihovnaCfitsio f{};
    void* knihovna = OtevriCfitsio();
    if (!knihovna) return nullptr;
    const bool svazano = KVELDOR_VAZ(fits_open_diskfile) && KVELDOR_VAZ(fits_open_memfile) &&
                         KVELDOR_VAZ(fits_create_file) && KVELDOR_VAZ(fits_close_file) &&
                         KVELDOR_VAZ(fits_get_errstatus) && KVELDOR_VAZ(fits_movabs_hdu) &&
                         KVELDOR_VAZ(fits_get_hduaddrll) && KVELDOR_VAZ(fits_get_img_dim) &&
                         KVELDOR_VAZ(fits_is_compressed_image) && KVELDOR_VAZ(fits_read_key) &&
                         KVELDOR_VAZ(fits_img_decompress_header) && KVELDOR_VAZ(fits_hdr2str) &&
                         KVELDOR_VAZ(fits_free_memory) && KVELDOR_VAZ(fits_modify_key_lng) &&
                         KVELDOR_VAZ(fits_set_bscale) &&
                         KVELDOR_VAZ(fits_read_img) && KVELDOR_VAZ(fits_get_colnum) &&
                         KVELDOR_VAZ(fits_get_coltypell) && KVELDOR_VAZ(fits_read_descriptll);
    return svazano ? &f : nullptr;
}

#undef KVELDOR_VAZ
#undef KVELDOR_SYMBOL

} // namespace

const TKnihovnaCfitsio* KnihovnaCfitsio()
{
    // A static's initialisation runs once, other threads waiting for it.
    static const TKnihovnaCfitsio* const knihovna = Svaz();
    return knihovna;
}

const TKnihovnaCfitsio& Cfitsio()
{
    const TKnihovnaCfitsio* f = KnihovnaCfitsio();
    if (!f) throw std::runtime_error(kBezCfitsio);
    return *f;
}

} // namespace kveldor
