// An owned, cache-line aligned block of samples that is never zero-filled.
// Capacity is kept across reuse, so a viewer stepping through frames of one
// size faults its pages in only once. Blocks of a megabyte and more are mapped
// directly and go back to the system the moment they are released: malloc
// would keep freed frames in its arenas (its mmap threshold rises with every
// large block freed), so memory would grow with the number of files read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <sys/mman.h>

namespace kveldor {

class SampleBuffer {
public:
    SampleBuffer() = default;

    // Makes room for `bytes`; keeps the old block when it is large enough.
    // Returns false (and holds nothing) when the memory cannot be had.
    bool Reserve(std::size_t bytes)
    {
        if (bytes <= capacity_ && block_) {
            size_ = bytes;
            return true;
        }
        Release();
        const std::size_t rounded = (bytes + kAlign - 1) / kAlign * kAlign;
        void* p = nullptr;
        if (rounded >= kMapovatOd) {
            p = ::mmap(nullptr, rounded, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (p == MAP_FAILED) return false;
        } else {
            p = std::aligned_alloc(kAlign, rounded == 0 ? kAlign : rounded);
            if (!p) return false;
        }
        block_ = std::unique_ptr<std::uint8_t, Uvolneni>(static_cast<std::uint8_t*>(p),
                                                         Uvolneni{rounded >= kMapovatOd ? rounded : 0});
        capacity_ = rounded;
        size_ = bytes;
        return true;
    }

    void Release()
    {
        block_.reset();
        capacity_ = size_ = 0;
    }

    std::uint8_t* data() { return block_.get(); }
    const std::uint8_t* data() const { return block_.get(); }
    template <typename T> T* as() { return reinterpret_cast<T*>(block_.get()); }
    template <typename T> const T* as() const { return reinterpret_cast<const T*>(block_.get()); }
    std::size_t size() const { return size_; }
    std::size_t capacity() const { return capacity_; }
    bool empty() const { return size_ == 0; }

private:
    static constexpr std::size_t kAlign = 64;
    static constexpr std::size_t kMapovatOd = std::size_t(1) << 20;
    struct Uvolneni {
        std::size_t namapovano; // bytes of a mapped block; 0 (value-initialised) for malloc's
        void operator()(std::uint8_t* p) const
        {
            if (namapovano) ::munmap(p, namapovano);
            else std::free(p);
        }
    };
    std::unique_ptr<std::uint8_t, Uvolneni> block_;
    std::size_t capacity_ = 0;
    std::size_t size_ = 0;
};

} // namespace kveldor
