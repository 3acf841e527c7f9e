#pragma once
// The stand-in for the executable's resource functions. There is no resource section on this
// platform: the firmware image is linked into the program at build time (an object assembled
// with .incbin, see fdu_add_carried_image in firmware/CMakeLists.txt) and found here by its id.
// Only raw-data resources exist, so the type is implied.
//
// The calls mirror the steps of the system's resource API so that each way it can fail stays a
// step of its own: no module, no such resource, not loadable, not addressable.

#include <cstddef>
#include <cstdint>
#include <map>
#include <span>

namespace platform {

struct Module;          // the program's own executable
struct ResourceEntry;   // one resource found in it
struct LoadedResource;  // a resource made ready for reading

// The program's own executable; nullptr when it is not available.
const Module* ownModule();
// The raw-data resource with this id; nullptr when the program carries none.
const ResourceEntry* findResource(const Module* module, int id);
// nullptr when the resource cannot be loaded.
const LoadedResource* loadResource(const Module* module, const ResourceEntry* entry);
// Size in bytes; 0 for a null entry.
std::size_t sizeofResource(const Module* module, const ResourceEntry* entry);
// The address of the first byte; nullptr when the bytes are not addressable.
const std::uint8_t* lockResource(const LoadedResource* loaded);
// Releases a loaded resource. Accepts nullptr.
void freeResource(const LoadedResource* loaded);

// Tests stand in for what is linked into the program, and make each step fail on demand.
struct ResourcesForTesting {
    bool moduleAvailable = true;
    bool loadFails = false;
    bool lockFails = false;
    // The resources by id; an id that is not listed is missing. The bytes must outlive the use.
    std::map<int, std::span<const std::uint8_t>> resources;
};

// Not owned; the record is read at every call, so it must outlive its use. nullptr goes back
// to the resources linked into the program. Not safe while a transfer is running.
void setResourcesForTesting(const ResourcesForTesting* resources);

}  // namespace platform
