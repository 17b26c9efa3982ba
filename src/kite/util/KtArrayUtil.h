#pragma once

#include <type_traits>
#include <vector>

namespace kite {

// Empties arrays in place, so holders of the same vector see it empty.
class KtArrayUtil {
public:
    KtArrayUtil() = delete;

    // Removes the elements from the last one down; with recursive, nested
    // vectors are emptied the same way first. Returns the array (null for null).
    template <class T>
    static std::vector<T>* clearArray(std::vector<T>* array, bool recursive = false) {
        if (!array) return nullptr;
        while (!array->empty()) {
            if constexpr (isVector<T>::value) {
                if (recursive) clearArray(&array->back(), true);
            }
            array->pop_back();
        }
        return array;
    }

private:
    template <class T>
    struct isVector : std::false_type {};
    template <class T, class A>
    struct isVector<std::vector<T, A>> : std::true_type {};
};

} // namespace kite
