#pragma once
// The carried image proves itself before any printer is touched: its SHA-256, hashed where it
// lies in the program, must equal the digest computed when the program was built. A damaged
// executable (a bad copy, a bad disk) would otherwise send a broken image to every printer, and
// a printer given a broken image may never start again.

#include <string>

namespace firmware {

struct CarriedImageCheck {
    bool intact = true;
    std::string expectedSha256;  // hex, as built into the program
    std::string foundSha256;     // hex, of the bytes the program carries now
};

// Hashes the carried image in place (no copy) and compares it with the built-in digest. A
// program that carries no image or no digest has nothing to prove and passes: the transfer
// reports a missing image on its own. Also remembers the verdict for carriedImageFoundDamaged().
CarriedImageCheck checkCarriedImage();

// True once checkCarriedImage() has found the image damaged in this process.
bool carriedImageFoundDamaged();

}  // namespace firmware
