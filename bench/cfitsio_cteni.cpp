// The peer of the benchmark: cfitsio reads the primary image of a FITS file
// into memory (unsigned 16-bit for BITPIX 16, single floats otherwise), as
// a program that only loads the samples would.
#include <fitsio.h>

#include <cstdio>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: cfitsio_cteni FILE\n");
        return 2;
    }
    fitsfile* soubor = nullptr;
    int stav = 0, bitpix = 0, naxis = 0;
    long rozmery[3] = {1, 1, 1};
    fits_open_file(&soubor, argv[1], READONLY, &stav);
    fits_get_img_param(soubor, 3, &bitpix, &naxis, rozmery, &stav);
    const long long pocet = static_cast<long long>(rozmery[0]) * rozmery[1];
    int anynul = 0;
    double kontrola = 0;
    if (bitpix == 16) {
        std::vector<unsigned short> data(static_cast<std::size_t>(pocet));
        fits_read_img(soubor, TUSHORT, 1, pocet, nullptr, data.data(), &anynul, &stav);
        kontrola = data[static_cast<std::size_t>(pocet / 2)];
    } else {
        std::vector<float> data(static_cast<std::size_t>(pocet));
        fits_read_img(soubor, TFLOAT, 1, pocet, nullptr, data.data(), &anynul, &stav);
        kontrola = data[static_cast<std::size_t>(pocet / 2)];
    }
    fits_close_file(soubor, &stav);
    if (stav) {
        fits_report_error(stderr, stav);
        return 1;
    }
    std::printf("%g\n", kontrola);
    return 0;
}
