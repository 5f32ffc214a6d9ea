// The cfitsio binding. Only images in extensions and tile-compressed images
// need cfitsio, so the library (and the network libraries it brings along)
// is loaded by name at the first such file, not when the program starts; a
// program without it reads every other file. Its header gives the types and
// constants. The environment variable KVELDOR_CFITSIO names another library
// file to load.
#pragma once

#include <fitsio.h>

namespace kveldor {

// The entry points the code calls. fitsio.h maps the long names to the
// library's short symbols (fits_read_img is ffgpv), so the members below
// carry the symbols' names and are called by the long ones.
struct TKnihovnaCfitsio {
    decltype(&::fits_open_diskfile) fits_open_diskfile;
    decltype(&::fits_open_memfile) fits_open_memfile;
    decltype(&::fits_create_file) fits_create_file;
    decltype(&::fits_close_file) fits_close_file;
    decltype(&::fits_get_errstatus) fits_get_errstatus;
    decltype(&::fits_movabs_hdu) fits_movabs_hdu;
    decltype(&::fits_get_hduaddrll) fits_get_hduaddrll;
    decltype(&::fits_get_img_dim) fits_get_img_dim;
    decltype(&::fits_is_compressed_image) fits_is_compressed_image;
    decltype(&::fits_read_key) fits_read_key;
    decltype(&::fits_img_decompress_header) fits_img_decompress_header;
    decltype(&::fits_hdr2str) fits_hdr2str;
    decltype(&::fits_free_memory) fits_free_memory;
    decltype(&::fits_modify_key_lng) fits_modify_key_lng;
    decltype(&::fits_set_bscale) fits_set_bscale;
    decltype(&::fits_read_img) fits_read_img;
    decltype(&::fits_get_colnum) fits_get_colnum;
    decltype(&::fits_get_coltypell) fits_get_coltypell;
    decltype(&::fits_read_descriptll) fits_read_descriptll;
};

// The library, loaded and bound at the first call (from any thread); null
// when it cannot be loaded or lacks an entry point.
const TKnihovnaCfitsio* KnihovnaCfitsio();

// The bound library; throws std::runtime_error with kBezCfitsio when there
// is none.
const TKnihovnaCfitsio& Cfitsio();

inline constexpr const char* kBezCfitsio =
    "cfitsio cannot be loaded: images in FITS extensions and compressed images are read through it";

} // namespace kveldor
