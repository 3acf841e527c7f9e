// Writes the sample firmware image that builds carry when no real image is given: a printer
// download stream of the same shape and size as the real one, made of deterministic bytes.
//
//   make_sample_image OUTPUT
//
// Layout: 3,417 text lines, each ended by a line feed alone (7 "SA" records, one S0 header,
// 3,405 S3 data records, one S7 end record, all with a correct byte count and checksum, then
// three short text lines), and a binary body from byte offset 187,842 to the end, 77,062,723
// bytes in all.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::uint64_t kImageSize = 77'062'723;
constexpr std::uint64_t kBodyOffset = 187'842;
constexpr int kDataRecords = 3'405;

// splitmix64: fast, and the same bytes on every machine.
struct Random {
    std::uint64_t state;
    std::uint64_t next()
    {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
};

void appendHex(std::string& out, std::uint8_t byte)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    out += kDigits[byte >> 4];
    out += kDigits[byte & 0x0F];
}

// One S-record: type, then the count of the bytes that follow it (address, data, checksum),
// the address, the data and the ones' complement of the low byte of the sum of all of them.
std::string record(std::string_view type, std::uint32_t address, int addressBytes,
                   const std::vector<std::uint8_t>& data)
{
    std::vector<std::uint8_t> bytes;
    bytes.push_back(static_cast<std::uint8_t>(addressBytes + data.size() + 1));
    for (int i = addressBytes - 1; i >= 0; --i)
        bytes.push_back(static_cast<std::uint8_t>(address >> (8 * i)));
    bytes.insert(bytes.end(), data.begin(), data.end());
    unsigned sum = 0;
    for (std::uint8_t b : bytes)
        sum += b;
    bytes.push_back(static_cast<std::uint8_t>(~sum & 0xFF));

    std::string line(type);
    for (std::uint8_t b : bytes)
        appendHex(line, b);
    line += '\n';
    return line;
}

std::vector<std::uint8_t> textBytes(std::string_view text)
{
    return {text.begin(), text.end()};
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT\n", argv[0]);
        return 2;
    }

    std::string head;
    static constexpr std::string_view kAttributes[7] = {
        "FORMAT=DOWNLOAD-STREAM", "KIND=SAMPLE",         "NOTE=NOT-A-PRINTER-FIRMWARE", "ORIGIN=BUILD",
        "BODY=BINARY",            "ENDIAN=BIG",          "VERSION=1"};
    for (std::string_view attribute : kAttributes)
        head += record("SA", 0, 2, textBytes(attribute));
    head += record("S0", 0, 2, textBytes("SAMPLE IMAGE"));

    const std::string endRecord = record("S7", 0, 4, {});
    const std::string trailerStart = "BEGIN BODY\nSIZE " + std::to_string(kImageSize - kBodyOffset) + "\n";
    std::string trailerEnd = "END";

    // Size the data records so that the text ends exactly at the body: each S3 line is 15
    // characters plus two per data byte; the last text line takes up an odd character.
    const std::uint64_t fixed = head.size() + endRecord.size() + trailerStart.size() + trailerEnd.size() + 1;
    std::uint64_t forData = kBodyOffset - fixed;
    if ((forData - 15ull * kDataRecords) % 2 != 0) {
        trailerEnd += '.';
        --forData;
    }
    const std::uint64_t dataBytes = (forData - 15ull * kDataRecords) / 2;
    const std::uint64_t perRecord = dataBytes / kDataRecords;
    const std::uint64_t longerRecords = dataBytes % kDataRecords;
    if (perRecord + 1 > 250) {
        std::fprintf(stderr, "data records would not fit the byte count\n");
        return 1;
    }

    Random random{0x5EED'F1A7'0000'0111ull};
    std::string text = head;
    std::uint32_t address = 0;
    for (int i = 0; i < kDataRecords; ++i) {
        std::vector<std::uint8_t> data(perRecord + (static_cast<std::uint64_t>(i) < longerRecords ? 1 : 0));
        for (auto& b : data)
            b = static_cast<std::uint8_t>(random.next());
        text += record("S3", address, 4, data);
        address += static_cast<std::uint32_t>(data.size());
    }
    text += endRecord + trailerStart + trailerEnd + '\n';
    if (text.size() != kBodyOffset) {
        std::fprintf(stderr, "text part is %zu bytes, expected %llu\n", text.size(),
                     static_cast<unsigned long long>(kBodyOffset));
        return 1;
    }

    std::FILE* out = std::fopen(argv[1], "wb");
    if (out == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    bool ok = std::fwrite(text.data(), 1, text.size(), out) == text.size();

    std::vector<std::uint8_t> chunk(1 << 20);
    for (std::uint64_t left = kImageSize - kBodyOffset; ok && left > 0;) {
        const std::size_t n = left < chunk.size() ? static_cast<std::size_t>(left) : chunk.size();
        for (std::size_t i = 0; i < n; i += 8) {
            const std::uint64_t word = random.next();
            for (std::size_t k = 0; k < 8 && i + k < n; ++k)
                chunk[i + k] = static_cast<std::uint8_t>(word >> (8 * k));
        }
        ok = std::fwrite(chunk.data(), 1, n, out) == n;
        left -= n;
    }
    ok = std::fclose(out) == 0 && ok;
    if (!ok) {
        std::fprintf(stderr, "writing %s failed\n", argv[1]);
        std::remove(argv[1]);
        return 1;
    }
    return 0;
}
