#include "knihovna_raw.h"

#include "dynamicka_knihovna.h"

namespace kveldor {

namespace {

// Only the C interface's functions and setters are used, which every release
// since 0.19 keeps: the thread-safe library of the newest release found wins.
void* OtevriLibRaw()
{
    return OtevriKnihovnu("KVELDOR_LIBRAW", {"libraw_r.so.24", "libraw_r.so.23", "libraw_r.so.22", "libraw_r.so.21",
                                             "libraw_r.so.20", "libraw_r.so.19", "libraw_r.so"});
}

#define KVELDOR_VAZ(jmeno) Vaz(knihovna_, #jmeno, funkce_.jmeno)

class NactenaKnihovna {
public:
    NactenaKnihovna()
    {
        knihovna_ = OtevriLibRaw();
        if (!knihovna_) return;
        svazano_ = KVELDOR_VAZ(libraw_version) && KVELDOR_VAZ(libraw_versionNumber) &&
                   KVELDOR_VAZ(libraw_strerror) && KVELDOR_VAZ(libraw_init) && KVELDOR_VAZ(libraw_open_buffer) &&
                   KVELDOR_VAZ(libraw_set_dataerror_handler) &&
                   KVELDOR_VAZ(libraw_set_output_bps) && KVELDOR_VAZ(libraw_set_no_auto_bright) &&
                   KVELDOR_VAZ(libraw_set_output_tif) && KVELDOR_VAZ(libraw_set_output_color) &&
                   KVELDOR_VAZ(libraw_unpack) && KVELDOR_VAZ(libraw_dcraw_process) &&
                   KVELDOR_VAZ(libraw_dcraw_make_mem_image) && KVELDOR_VAZ(libraw_unpack_thumb) &&
                   KVELDOR_VAZ(libraw_dcraw_make_mem_thumb) && KVELDOR_VAZ(libraw_dcraw_clear_mem) &&
                   KVELDOR_VAZ(libraw_free_image) && KVELDOR_VAZ(libraw_close);
    }

    // The library stays loaded until the process ends: a thumbnail thread
    // may still be inside LibRaw while static objects are destroyed, and
    // unmapping it would also orphan LibRaw's own static allocations.
    ~NactenaKnihovna() = default;

    NactenaKnihovna(const NactenaKnihovna&) = delete;
    NactenaKnihovna& operator=(const NactenaKnihovna&) = delete;

    const TKnihovnaRaw* Funkce() const { return svazano_ ? &funkce_ : nullptr; }

private:
    void* knihovna_ = nullptr;
    TKnihovnaRaw funkce_{};
    bool svazano_ = false;
};

#undef KVELDOR_VAZ

const NactenaKnihovna& Knihovna()
{
    static const NactenaKnihovna knihovna;
    return knihovna;
}

// Loads the library while the program starts, not at the first RAW file.
[[maybe_unused]] const bool kNactenoPriStartu = Knihovna().Funkce() != nullptr;

} // namespace

const TKnihovnaRaw* KnihovnaLibRaw() { return Knihovna().Funkce(); }

std::string VerzeLibRaw()
{
    const TKnihovnaRaw* f = KnihovnaLibRaw();
    return f ? f->libraw_version() : "";
}

int CisloVerzeLibRaw()
{
    const TKnihovnaRaw* f = KnihovnaLibRaw();
    return f ? f->libraw_versionNumber() : 0;
}

} // namespace kveldor
