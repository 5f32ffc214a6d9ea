// The noise oracle of the frame metrics: cfitsio's own noise1 estimate
// (fits_img_stats_float: per row the clipped sigma of the differences of
// consecutive good pixels, the median of the rows' figures / sqrt 2) of the
// first image of each FITS file, in the file's values; a 3-plane image is
// taken as the mean of its planes, as the metrics take it. Prints
// "FILE<TAB>NOISE1<TAB>GOOD PIXELS" per file; exits 1 if any file fails.
#include <fitsio.h>

#include <cstdio>
#include <vector>

namespace {

bool Noise1(const char* cesta)
{
    fitsfile* soubor = nullptr;
    int stav = 0, naxis = 0;
    long rozmery[3] = {1, 1, 1};
    fits_open_image(&soubor, cesta, READONLY, &stav);
    fits_get_img_dim(soubor, &naxis, &stav);
    fits_get_img_size(soubor, 3, rozmery, &stav);
    if (stav == 0 && (naxis < 2 || (naxis == 3 && rozmery[2] != 1 && rozmery[2] != 3) || naxis > 3)) {
        std::fprintf(stderr, "%s: not a 2-D or 3-plane image\n", cesta);
        fits_close_file(soubor, &stav);
        return false;
    }
    const long roviny = naxis == 3 ? rozmery[2] : 1;
    const long long pocet = static_cast<long long>(rozmery[0]) * rozmery[1];
    std::vector<float> rovina(static_cast<std::size_t>(stav ? 0 : pocet));
    std::vector<float> prumer(rovina.size(), 0.0f);
    float nedefinovano = FLOATNULLVALUE;
    int anynul = 0;
    for (long r = 0; r < roviny && stav == 0; ++r) {
        fits_read_img(soubor, TFLOAT, 1 + r * pocet, pocet, &nedefinovano, rovina.data(), &anynul, &stav);
        for (std::size_t i = 0; i < rovina.size(); ++i)
            prumer[i] = rovina[i] == FLOATNULLVALUE || prumer[i] == FLOATNULLVALUE
                            ? FLOATNULLVALUE
                            : prumer[i] + rovina[i] / static_cast<float>(roviny);
    }
    long dobrych = 0;
    float nejmensi = 0, nejvetsi = 0;
    double stred = 0, sigma = 0, noise1 = 0, noise2 = 0, noise3 = 0, noise5 = 0;
    if (stav == 0)
        fits_img_stats_float(prumer.data(), rozmery[0], rozmery[1], 1, FLOATNULLVALUE, &dobrych, &nejmensi, &nejvetsi,
                             &stred, &sigma, &noise1, &noise2, &noise3, &noise5, &stav);
    int zavreni = 0;
    fits_close_file(soubor, &zavreni);
    if (stav) {
        char text[FLEN_STATUS];
        fits_get_errstatus(stav, text);
        std::fprintf(stderr, "%s: %s\n", cesta, text);
        return false;
    }
    std::printf("%s\t%.9g\t%ld\n", cesta, noise1, dobrych);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: cfitsio_noise1 FITS...\n");
        return 2;
    }
    bool vse = true;
    for (int i = 1; i < argc; ++i) vse = Noise1(argv[i]) && vse;
    return vse ? 0 : 1;
}
