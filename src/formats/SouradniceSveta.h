// Sky coordinates of an image's pixels from the world coordinate system of
// its header (wcslib: the cards parsed by wcspih, mended by wcsfix, SIP
// distortion included). Pixels are counted from 0 as everywhere in the
// program; the shift to the header's 1-based pixels happens here only.
#pragma once

#include "definice.h"

#include <memory>
#include <optional>
#include <string>

struct wcsprm;

namespace kveldor {

struct SouradniceNebe {
    double ra = 0;  // right ascension, degrees 0..360
    double dec = 0; // declination, degrees
};

// Pixel scale, field and orientation measured at the image's centre.
struct GeometrieNebe {
    double meritko = 0;    // arcseconds per pixel
    double poleSirka = 0;  // arcminutes
    double poleVyska = 0;  // arcminutes
    double uhelSeveru = 0; // position angle of the +y axis (rows in file order), from north through east, 0..360
};

class TSouradniceSveta {
public:
    // The celestial system of the cards of the image's own HDU (those after
    // the table's last HDU separator row); none when the header has no
    // celestial axes or wcslib refuses them.
    static std::unique_ptr<TSouradniceSveta> ZHlavicky(const TabulkaHlavicky& tabulka, std::uint32_t sirka,
                                                       std::uint32_t vyska);
    ~TSouradniceSveta();
    TSouradniceSveta(const TSouradniceSveta&) = delete;
    TSouradniceSveta& operator=(const TSouradniceSveta&) = delete;

    // Sky position of the file's pixel (x, y), counted from 0; none where the
    // projection is undefined.
    std::optional<SouradniceNebe> NaNebe(double x, double y) const;
    // "TAN", "TAN-SIP", "SIN", ...
    const std::string& Projekce() const { return projekce_; }
    std::optional<GeometrieNebe> Geometrie() const;

private:
    TSouradniceSveta() = default;
    wcsprm* wcs_ = nullptr;
    int pocet_ = 0; // systems wcspih allocated (wcs_ is the first)
    std::uint32_t sirka_ = 0, vyska_ = 0;
    std::string projekce_;
};

// "14h 29m 56.02s" and "−62° 41′ 05.3″".
std::string RektascenzeText(double ra);
std::string DeklinaceText(double dec);
// Both, two spaces apart.
std::string SouradniceText(const SouradniceNebe& s);
// `hodnota` with `desetin` decimals and a decimal point whatever the locale.
std::string PevneDesetinne(double hodnota, int desetin);
// "1.502″/pixel, 16.0′ × 12.0′, PA 12.3°"
std::string GeometrieText(const GeometrieNebe& g);

} // namespace kveldor
