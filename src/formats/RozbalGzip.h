// Inflates gzip files with ISA-L's inflater, bounded by the size that the
// gzip trailer announces (itself bounded by what deflate can reach from the
// compressed size).
#pragma once

#include "SampleBuffer.h"

#include <cstdint>
#include <memory>
#include <string>

namespace kveldor {

// A gzip file inflated piece by piece into places the caller chooses.
class ProudGzip {
public:
    ProudGzip();
    ~ProudGzip();
    ProudGzip(const ProudGzip&) = delete;
    ProudGzip& operator=(const ProudGzip&) = delete;

    // Opens the file and reads the size its trailer announces. False, with
    // the reason in `chyba`, when that size is beyond what the file can hold.
    // A file that cannot be opened throws std::system_error.
    bool Otevri(const std::string& cesta, std::string& chyba);
    std::uint64_t Ohlaseno() const;
    // Inflates the next `bajtu` bytes into `cil`. False, with the reason,
    // when the stream is corrupted or ends sooner.
    bool Rozbal(void* cil, std::uint64_t bajtu, std::string& chyba);
    // Inflates what is left, dropping it, and checks that the stream ends
    // with its CRC exactly at the announced size.
    bool Dokonci(std::string& chyba);

private:
    // One call of the inflater into `bajtu` bytes at `kam`, reading on in the
    // file when its input is used up.
    bool Krok(std::uint8_t* kam, std::uint32_t bajtu, std::uint32_t& rozbaleno, std::string& chyba);

    struct Stav;
    std::unique_ptr<Stav> stav_;
};

// Whole gzip streams held in memory inflated into places of a fixed size
// (the tiles of compressed images); one per thread, reused.
class InflaceVPameti {
public:
    InflaceVPameti();
    ~InflaceVPameti();
    InflaceVPameti(const InflaceVPameti&) = delete;
    InflaceVPameti& operator=(const InflaceVPameti&) = delete;

    // True when the `delka` bytes at `vstup` are one gzip stream that
    // inflates, its CRC right, to exactly `bajtu` bytes; nothing is written
    // beyond them.
    bool Rozbal(const std::uint8_t* vstup, std::uint64_t delka, void* cil, std::uint64_t bajtu);

private:
    struct Stav;
    std::unique_ptr<Stav> stav_;
};

// Fills `cil` with the whole inflated content. False, with the reason in
// `chyba`, when the file is not gzip, is truncated or corrupted, or inflates
// to another size than it announces; nothing beyond the announced size is
// allocated.
bool RozbalGzip(const std::string& cesta, SampleBuffer& cil, std::string& chyba);

} // namespace kveldor
