/*
 * Gives nested passes the member list behind an object and logs an attempt to add null.
 */
#include "kite/group/KtGroupBase.h"

#include "kite/KtG.h"
#include "kite/system/debug/log/LogStyle.h"
#include "kite/system/frontEnds/LogFrontEnd.h"

namespace kite {

KtGroupBase* KtGroupBase::resolveGroup(KtBasic* object) {
    if (!object) return nullptr;
    // kiteType is tested before asGroup() is called, so other kinds give null.
    if (object->kiteType == TYPE_GROUP || object->kiteType == TYPE_SPRITE_GROUP) return object->asGroup();
    return nullptr;
}

void KtGroupBase::warnNullMember() {
    if (KtG::log) KtG::log->advanced("Cannot add a `null` object to a KtGroup.", LogStyle::WARNING, true);
}

} // namespace kite
