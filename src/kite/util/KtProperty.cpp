/*
 * Resolves dotted property names to an owner and a last segment, then reads or writes the number
 * there. The walk checks the intermediate segments; the last one is looked up afresh on each read
 * or write, so its errors surface only then.
 */
#include "kite/util/KtProperty.h"

#include "kite/util/KtStringUtil.h"
namespace kite {

namespace {

[[noreturn]] void throwMissing(std::string_view field) {
    throw KtError("The object does not have the property " + KtStringUtil::quoted(field));
}

} // namespace

KtPropertyRef KtPropertyTarget::ref() const {
    if (!object_.object) throwMissing(field_);
    KtPropertyRef found = object_.object->findProperty(field_);
    switch (found.kind()) {
    case KtPropertyKind::Missing: throwMissing(field_);
    // An object property with no child counts as missing; one with a child is reported as not
    // numeric.
    case KtPropertyKind::Object:
        if (!found.child().object) throwMissing(field_);
        [[fallthrough]];
    case KtPropertyKind::Other: throw KtError("The property " + KtStringUtil::quoted(field_) + " is not numeric.");
    case KtPropertyKind::Number: break;
    }
    return found;
}

double KtPropertyTarget::read() const { return ref().get(); }

void KtPropertyTarget::write(double value) const {
    KtPropertyRef found = ref();
    if (!found.writable()) throw KtError("The property " + KtStringUtil::quoted(field_) + " is read-only.");
    found.set(value);
}

KtPropertyTarget resolvePropertyPath(IKtProperties& root, std::string_view path) {
    // Root is held without ownership, so it must outlive the returned target.
    KtPropertyChild target{&root, nullptr};
    size_t start = 0;
    // For "scale.x" the loop steps into "scale" and leaves "x" as the field; a path without dots
    // stays at root.
    for (size_t dot = path.find('.'); dot != std::string_view::npos; dot = path.find('.', start)) {
        std::string_view segment = path.substr(start, dot - start);
        KtPropertyChild next = target.object->findProperty(segment).child();
        if (!next.object) {
            throw KtError("The object does not have the property " + KtStringUtil::quoted(segment) + " in " + KtStringUtil::quoted(path));
        }
        target = std::move(next);
        start = dot + 1;
    }
    return KtPropertyTarget(std::move(target), std::string(path.substr(start)));
}

} // namespace kite
