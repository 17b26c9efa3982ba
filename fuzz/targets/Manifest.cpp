#include "FuzzTargets.h"

#include "platform/app/AssetManifest.h"
#include "platform/errors/Error.h"

#include <set>
#include <string>

namespace fuzz {

// The asset manifest: refused with platform::Error naming it, or entries with
// non-empty, distinct ids.
int manifest(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    platform::AssetManifest m;
    try {
        m = platform::AssetManifest::parse(text, "fuzz.json");
    } catch (const platform::Error&) {
        return 0;
    }
    std::set<std::string> ids;
    for (const auto& e : m.assets) {
        if (e.id.empty() || e.path.empty()) fail("a manifest entry without id or path");
        if (!ids.insert(e.id).second) fail("a manifest id listed twice");
    }
    return 0;
}

} // namespace fuzz
