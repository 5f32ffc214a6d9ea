// The peer of kveldor-cli header: cfitsio's in-place fits_update_key of
// OBJECT in every file named, with no temporary file and no flush.
#include <fitsio.h>

#include <cstdio>

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        fitsfile* soubor = nullptr;
        int stav = 0;
        char hodnota[] = "changed";
        fits_open_file(&soubor, argv[i], READWRITE, &stav);
        fits_update_key(soubor, TSTRING, "OBJECT", hodnota, nullptr, &stav);
        fits_close_file(soubor, &stav);
        if (stav != 0) {
            fits_report_error(stderr, stav);
            return 1;
        }
    }
    return 0;
}
