#pragma once

#include "kite/util/KtDynamic.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kite {

// How a log report is presented. Only prefix and throwException act here;
// the other fields are kept for a console that may show them.
//
// The three built-in styles are shared objects made by kite::resetStatics();
// a developer may, for instance, set LogStyle::WARNING->throwException to
// turn every engine warning into a KtError while hunting a problem.
class LogStyle {
public:
    std::string prefix;
    std::string color;
    int32_t size;
    bool bold;
    bool italic;
    bool underlined;
    std::optional<std::string> errorSound;
    bool openConsole;
    std::function<void()> callbackFunction;
    bool throwException;

    explicit LogStyle(std::string prefix_ = "", std::string color_ = "FFFFFF", int32_t size_ = 12, bool bold_ = false,
                      bool italic_ = false, bool underlined_ = false,
                      std::optional<std::string> errorSound_ = std::nullopt, bool openConsole_ = false,
                      std::function<void()> callbackFunction_ = nullptr, bool throwException_ = false);

    static inline std::shared_ptr<LogStyle> NORMAL;
    static inline std::shared_ptr<LogStyle> WARNING;
    static inline std::shared_ptr<LogStyle> ERROR;

    // (Re)creates the three built-in styles; part of kite::resetStatics().
    static void initStatics();

    // The prefix, then each value's text with "&", "<", ">" escaped for HTML,
    // joined by single spaces.
    std::string toLogString(const std::vector<KtDynamic>& data) const;
};

} // namespace kite
