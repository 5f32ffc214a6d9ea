// The LibRaw binding. The thread-safe LibRaw is loaded by name when the
// program starts and its C entry points are bound by name, so that the
// program runs without it (RAW files then fail with status 2). The
// environment variable KVELDOR_LIBRAW names another library file to load.
#pragma once

#include <libraw/libraw_types.h>

#include <cstddef>
#include <string>

namespace kveldor {

// The entry points the program calls, named as in LibRaw's C interface.
struct TKnihovnaRaw {
    const char* (*libraw_version)();
    int (*libraw_versionNumber)();
    const char* (*libraw_strerror)(int);
    libraw_data_t* (*libraw_init)(unsigned);
    int (*libraw_open_buffer)(libraw_data_t*, void*, std::size_t);
    void (*libraw_set_dataerror_handler)(libraw_data_t*, data_callback, void*);
    void (*libraw_set_output_bps)(libraw_data_t*, int);
    void (*libraw_set_no_auto_bright)(libraw_data_t*, int);
    void (*libraw_set_output_tif)(libraw_data_t*, int);
    void (*libraw_set_output_color)(libraw_data_t*, int);
    int (*libraw_unpack)(libraw_data_t*);
    int (*libraw_dcraw_process)(libraw_data_t*);
    libraw_processed_image_t* (*libraw_dcraw_make_mem_image)(libraw_data_t*, int*);
    int (*libraw_unpack_thumb)(libraw_data_t*);
    libraw_processed_image_t* (*libraw_dcraw_make_mem_thumb)(libraw_data_t*, int*);
    void (*libraw_dcraw_clear_mem)(libraw_processed_image_t*);
    void (*libraw_free_image)(libraw_data_t*);
    void (*libraw_close)(libraw_data_t*);
};

// The bound library, nullptr when it could not be loaded or bound.
const TKnihovnaRaw* KnihovnaLibRaw();
// LibRaw was loaded and every entry point bound.
inline bool KnihovnaRaw() { return KnihovnaLibRaw() != nullptr; }
// "0.20.2" and its number for the About window; empty and 0 without LibRaw.
std::string VerzeLibRaw();
int CisloVerzeLibRaw();

} // namespace kveldor
