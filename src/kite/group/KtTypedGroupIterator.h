#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace kite {

// Walks a member array, skipping free slots and members the filter refuses.
// Entries appended after its creation are not visited.
template <class T>
class KtTypedGroupIterator {
public:
    using MemberPtr = std::shared_ptr<T>;
    using Filter = std::function<bool(const MemberPtr&)>;

    KtTypedGroupIterator(const std::vector<MemberPtr>& memberArray, Filter filter = {})
        : _groupMembers(&memberArray), _filter(std::move(filter)), _length(memberArray.size()) {}

    bool hasNext() {
        while (_cursor < limit()) {
            const MemberPtr& member = (*_groupMembers)[_cursor];
            if (member && (!_filter || _filter(member))) break;
            ++_cursor;
        }
        return _cursor < limit();
    }

    MemberPtr next() { return hasNext() ? (*_groupMembers)[_cursor++] : nullptr; }

private:
    // The array may have shrunk since creation.
    std::size_t limit() const { return std::min(_length, _groupMembers->size()); }

    const std::vector<MemberPtr>* _groupMembers;
    Filter _filter;
    std::size_t _cursor = 0;
    std::size_t _length;
};

} // namespace kite
