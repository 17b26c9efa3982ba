#pragma once

#include <string>

namespace platform {

// Random identifiers that double as file names.
class GUID {
public:
    // "{XXXXXXXX-XXXX-4XXX-YXXX-XXXXXXXXXXXX}": 38 characters, upper-case hex,
    // Y one of 8, 9, A, B. Safe to call from any thread.
    static std::string uuid();
};

} // namespace platform
