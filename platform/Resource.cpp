/*
 * Serves resources by id, either from the image linked in through weak begin/end symbols or, once
 * setResourcesForTesting has been called, from a test record that can also make each step fail.
 * Callers go ownModule, findResource, loadResource, sizeofResource and lockResource, then
 * freeResource. Each returns null or 0 when handed a null from the step before, so a failure
 * surfaces at the first step that hits it.
 */
#include "platform/Resource.h"

// The carried image of the build, defined by the object that fdu_add_carried_image assembles.
// Weak, so that a program linked without that object (most tests) simply carries no image.
extern "C" {
extern const std::uint8_t fdu_resource_111_begin[] __attribute__((weak));
extern const std::uint8_t fdu_resource_111_end[] __attribute__((weak));
}

namespace platform {

// Has no content: only its address matters, and ownModule hands out the one static instance.
struct Module {
    int unused = 0;
};

struct ResourceEntry {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
};

struct LoadedResource {
    const ResourceEntry* entry = nullptr;
};

namespace {

constexpr int kCarriedImageId = 111;

const Module theModule;
const ResourcesForTesting* testResources = nullptr;
// Entries handed out for the test resources; rebuilt whenever the test record changes.
std::map<int, ResourceEntry> testEntries;

const ResourceEntry* linkedEntry(int id)
{
    // Built once, on the first call. When the image object is not linked, the weak symbols leave
    // both addresses null, so the entry stays empty and id 111 is reported missing.
    static const ResourceEntry carried = [] {
        ResourceEntry entry;
        if (fdu_resource_111_begin != nullptr && fdu_resource_111_end != nullptr) {
            entry.data = fdu_resource_111_begin;
            entry.size = static_cast<std::size_t>(fdu_resource_111_end - fdu_resource_111_begin);
        }
        return entry;
    }();
    if (id != kCarriedImageId || carried.data == nullptr)
        return nullptr;
    return &carried;
}

}  // namespace

const Module* ownModule()
{
    if (testResources && !testResources->moduleAvailable)
        return nullptr;
    return &theModule;
}

const ResourceEntry* findResource(const Module* module, int id)
{
    if (module == nullptr)
        return nullptr;
    if (testResources == nullptr)
        return linkedEntry(id);
    // Points into testEntries, so the entry stays valid only until the next setResourcesForTesting
    // call clears the map.
    auto found = testEntries.find(id);
    return found == testEntries.end() ? nullptr : &found->second;
}

const LoadedResource* loadResource(const Module* module, const ResourceEntry* entry)
{
    if (module == nullptr || entry == nullptr || (testResources && testResources->loadFails))
        return nullptr;
    // Allocated on every call and released by freeResource; the entry it points to is not owned by
    // it.
    return new LoadedResource{entry};
}

std::size_t sizeofResource(const Module* module, const ResourceEntry* entry)
{
    return module != nullptr && entry != nullptr ? entry->size : 0;
}

const std::uint8_t* lockResource(const LoadedResource* loaded)
{
    if (loaded == nullptr || (testResources && testResources->lockFails))
        return nullptr;
    return loaded->entry->data;
}

void freeResource(const LoadedResource* loaded)
{
    delete loaded;
}

void setResourcesForTesting(const ResourcesForTesting* resources)
{
    testResources = resources;
    testEntries.clear();
    if (resources == nullptr)
        return;
    for (const auto& [id, bytes] : resources->resources)
        testEntries[id] = ResourceEntry{bytes.data(), bytes.size()};
}

}  // namespace platform
