// Makes a damaged copy of a program: finds the image the program carries by its bytes, flips
// one bit in the middle of it, and writes the copy (executable) and the image as it now stands.
//
//   flip_carried_byte PROGRAM IMAGE DAMAGED_PROGRAM DAMAGED_IMAGE
//
// Prints the offset of the image in the program and of the flipped byte in the image.

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

namespace {

bool readFile(const char* path, std::string& out)
{
    std::ifstream in(path, std::ios::binary);
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return in.good() || in.eof();
}

bool writeFile(const char* path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return out.good();
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s PROGRAM IMAGE DAMAGED_PROGRAM DAMAGED_IMAGE\n", argv[0]);
        return 2;
    }
    std::string program;
    std::string image;
    if (!readFile(argv[1], program) || !readFile(argv[2], image) || image.empty()) {
        std::fprintf(stderr, "cannot read %s or %s (or the image is empty)\n", argv[1], argv[2]);
        return 1;
    }

    // Found by its opening bytes, then confirmed whole: the copy in the program is the image.
    const std::size_t head = std::min<std::size_t>(image.size(), 4096);
    const std::boyer_moore_horspool_searcher searcher(image.begin(), image.begin() + static_cast<std::ptrdiff_t>(head));
    std::size_t at = std::string::npos;
    for (auto from = program.begin();;) {
        const auto found = std::search(from, program.end(), searcher);
        if (found == program.end())
            break;
        const auto offset = static_cast<std::size_t>(found - program.begin());
        if (program.compare(offset, image.size(), image) == 0) {
            at = offset;
            break;
        }
        from = found + 1;
    }
    if (at == std::string::npos) {
        std::fprintf(stderr, "the image is not in %s\n", argv[1]);
        return 1;
    }

    const std::size_t flipped = image.size() / 2;
    image[flipped] = static_cast<char>(image[flipped] ^ 0x01);
    program[at + flipped] = image[flipped];
    if (!writeFile(argv[3], program) || chmod(argv[3], 0755) != 0 || !writeFile(argv[4], image)) {
        std::fprintf(stderr, "cannot write the damaged copies\n");
        return 1;
    }
    std::printf("image at offset %zu of the program; byte %zu of the image flipped\n", at, flipped);
    return 0;
}
