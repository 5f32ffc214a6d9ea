// The sky of the image held: the world coordinate system of its file's
// header, and where each held pixel lies in the file after the turns and
// mirrors applied since the load. The loupe and the status bar read their
// right ascension and declination here, so both name the same star.
#pragma once

#include "MapaNaSoubor.h"
#include "SouradniceSveta.h"

#include <memory>
#include <string>

namespace kveldor {

class TNebeSnimku {
public:
    // A file was loaded: its system (none without one); the map back starts over.
    void Nastav(std::shared_ptr<const TSouradniceSveta> souradnice)
    {
        souradnice_ = std::move(souradnice);
        mapa_ = {};
    }
    // Every turn and mirror of the samples held is added here.
    MapaNaSoubor& Mapa() { return mapa_; }
    const TSouradniceSveta* Souradnice() const { return souradnice_.get(); }

    // "14h 29m 56.02s  −62° 41′ 05.3″" of the held pixel (x, y); empty
    // without a system or where its projection is undefined.
    std::string Text(double x, double y) const
    {
        if (!souradnice_) return {};
        const auto nebe = souradnice_->NaNebe(mapa_.X(x, y), mapa_.Y(x, y));
        return nebe ? SouradniceText(*nebe) : std::string();
    }

private:
    std::shared_ptr<const TSouradniceSveta> souradnice_;
    MapaNaSoubor mapa_;
};

} // namespace kveldor
