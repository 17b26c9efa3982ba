/*
 * Keeps the identity, life-cycle flags and camera list that engine objects share, with empty
 * update and draw bodies for subclasses to override. kill and revive move the alive and exists
 * flags together, while destroy clears only exists and drops the camera list. All three go through
 * the virtual setters, so a subclass that overrides one sees these changes too.
 */
#include "kite/KtBasic.h"

#include "kite/KtCamera.h"

namespace kite {

int32_t KtBasic::idEnumerator = 0;

void KtBasic::init() {
    active_ = true;
    visible_ = true;
    alive_ = true;
    exists_ = true;
    kiteType = TYPE_BASIC;
    ID = idEnumerator;
    // Wraps instead of overflowing after 2^31 objects.
    idEnumerator = static_cast<int32_t>(static_cast<uint32_t>(idEnumerator) + 1u);
}

void KtBasic::destroy() {
    set_exists(false);
    _cameras = nullptr;
}

void KtBasic::kill() {
    set_alive(false);
    set_exists(false);
}

void KtBasic::revive() {
    set_alive(true);
    set_exists(true);
}

void KtBasic::update(double) {}

void KtBasic::draw() {}

bool KtBasic::set_visible(bool value) { return visible_ = value; }
bool KtBasic::set_active(bool value) { return active_ = value; }
bool KtBasic::set_exists(bool value) { return exists_ = value; }
bool KtBasic::set_alive(bool value) { return alive_ = value; }

// The fallback is read at each call, so an object without its own list follows a later change of
// the default.
KtCameraListPtr KtBasic::get_cameras() const {
    return _cameras ? _cameras : KtCamera::_defaultCameras;
}

KtCameraListPtr KtBasic::set_cameras(KtCameraListPtr value) {
    _cameras = std::move(value);
    return _cameras;
}

KtPropertyRef KtBasic::findProperty(std::string_view name) {
    using Table = KtPropertyTable<KtBasic>;
    static const Table table{
        Table::number("ID", &KtBasic::readID),
        Table::other("active"),
        Table::other("visible"),
        Table::other("alive"),
        Table::other("exists"),
        Table::other("cameras"),
        Table::number("kiteType", &KtBasic::readKiteType),
    };
    return table.find(this, name);
}

} // namespace kite
