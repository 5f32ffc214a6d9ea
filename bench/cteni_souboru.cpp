// The physical floor of a load: the file read into memory with one read,
// nothing converted.
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: cteni_souboru FILE\n");
        return 2;
    }
    const int fd = open(argv[1], O_RDONLY);
    struct stat info {};
    if (fd < 0 || fstat(fd, &info) != 0) return 1;
    auto* blok = static_cast<unsigned char*>(std::malloc(static_cast<std::size_t>(info.st_size)));
    ssize_t celkem = 0;
    while (blok && celkem < info.st_size) {
        const ssize_t n = read(fd, blok + celkem, static_cast<std::size_t>(info.st_size - celkem));
        if (n <= 0) return 1;
        celkem += n;
    }
    std::printf("%d\n", blok ? blok[celkem / 2] : 0);
    std::free(blok);
    close(fd);
    return 0;
}
