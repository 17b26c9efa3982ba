/*
 * Reads, prints and stores dynamic values. The typed reads test which alternative the variant
 * holds and fall back when it is another, converting only between the two number kinds. KtRecord
 * keeps its fields in a plain vector searched from the front, which preserves order and makes each
 * lookup linear; set normalises small whole numbers before storing them.
 */
#include "kite/util/KtDynamic.h"

#include "kite/math/KtNumeric.h"
#include "kite/util/KtStringUtil.h"

#include <cmath>

namespace kite {

KtDynamic KtDynamic::list(std::initializer_list<KtDynamic> items) {
    // The items are copied into a new vector, but a list or record among them is still shared with
    // its other holders.
    return KtDynamic(std::make_shared<KtList>(items));
}

bool KtDynamic::asBool(bool fallback) const {
    // No truthiness: an Int 1 or the string "true" gives the fallback.
    if (auto b = std::get_if<bool>(&v_)) return *b;
    return fallback;
}

int32_t KtDynamic::asInt(int32_t fallback) const {
    if (auto i = std::get_if<int32_t>(&v_)) return *i;
    if (auto d = std::get_if<double>(&v_)) return toInt32(*d);
    return fallback;
}

double KtDynamic::asNumber(double fallback) const {
    if (auto i = std::get_if<int32_t>(&v_)) return *i;
    if (auto d = std::get_if<double>(&v_)) return *d;
    return fallback;
}

// NaN compares false with everything, itself included, so test the result with std::isnan.
double KtDynamic::asNumber() const { return asNumber(std::nan("")); }

std::string KtDynamic::asString(std::string fallback) const {
    if (auto s = std::get_if<std::string>(&v_)) return *s;
    return fallback;
}

std::shared_ptr<KtList> KtDynamic::asList() const {
    // Hands out the shared list itself: a change made through it shows in every value holding it.
    if (auto l = std::get_if<std::shared_ptr<KtList>>(&v_)) return *l;
    return nullptr;
}

std::shared_ptr<KtRecord> KtDynamic::asRecord() const {
    if (auto r = std::get_if<std::shared_ptr<KtRecord>>(&v_)) return *r;
    return nullptr;
}

std::string KtDynamic::toString(int depth) const {
    // Depth starts at 0 and grows by one per nested list or record, so a cycle ends at depth 33
    // instead of exhausting the stack.
    if (depth > 32) return "...";
    switch (kind()) {
    case Kind::Null: return "null";
    case Kind::Bool: return std::get<bool>(v_) ? "true" : "false";
    case Kind::Int: return std::to_string(std::get<int32_t>(v_));
    case Kind::Float: return KtStringUtil::formatNumber(std::get<double>(v_));
    case Kind::String: return std::get<std::string>(v_);
    case Kind::List: {
        std::string text = "[";
        bool first = true;
        // The unchecked dereference relies on the constructors storing a null pointer as Null.
        for (const auto& item : *std::get<std::shared_ptr<KtList>>(v_)) {
            if (!first) text += ",";
            first = false;
            text += item.toString(depth + 1);
        }
        return text + "]";
    }
    case Kind::Record: {
        std::string text = "{";
        bool first = true;
        for (const auto& [key, value] : *std::get<std::shared_ptr<KtRecord>>(v_)) {
            if (!first) text += ", ";
            first = false;
            text += key + ": " + value.toString(depth + 1);
        }
        return text + "}";
    }
    }
    return {};
}

void KtRecord::set(std::string_view key, KtDynamic value) {
    if (value.kind() == KtDynamic::Kind::Float) {
        double d = value.asNumber();
        // 255.0 becomes the Int 255, while 256.0, 0.5 and NaN stay Float. Only the value itself is
        // converted, not numbers inside a list passed in.
        if (d >= -1 && d <= 255 && d == std::floor(d)) value = KtDynamic(static_cast<int32_t>(d));
    }
    for (auto& field : fields_) {
        if (field.first == key) {
            // Assigned in place, so the key stays unique and keeps its position.
            field.second = std::move(value);
            return;
        }
    }
    fields_.emplace_back(std::string(key), std::move(value));
}

KtDynamic KtRecord::get(std::string_view key) const {
    const KtDynamic* found = find(key);
    // A missing field and one holding null look the same here; has() tells them apart.
    return found ? *found : KtDynamic();
}

bool KtRecord::remove(std::string_view key) {
    for (auto it = fields_.begin(); it != fields_.end(); ++it) {
        if (it->first == key) {
            fields_.erase(it);
            // Returns at once because erase has invalidated the iterator; later fields move up,
            // keeping their order.
            return true;
        }
    }
    return false;
}

const KtDynamic* KtRecord::find(std::string_view key) const {
    for (const auto& field : fields_) {
        // Points into the vector, so it is valid only until fields are added or removed.
        if (field.first == key) return &field.second;
    }
    return nullptr;
}

} // namespace kite
