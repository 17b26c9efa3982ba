/*
 * Remembers which keys were given in which scope, in one process-wide map of sets. Each function
 * takes the same mutex for its whole body, so a check and the change that follows it can not be
 * split by another thread.
 */
#include "platform/util/SaidOnce.h"

#include <map>
#include <mutex>
#include <set>

namespace platform::said_once {

namespace {

// std::less<> lets a string_view be looked up without building a string.
struct SaidLines {
    std::mutex mutex;
    std::map<std::string, std::set<std::string, std::less<>>, std::less<>> byScope;
};

SaidLines& saidLines() {
    static SaidLines* lines = new SaidLines;  // never destroyed: another thread may still say a line at exit
    return *lines;
}

} // namespace

bool first(std::string_view scope, std::string_view key) {
    SaidLines& s = saidLines();
    std::lock_guard<std::mutex> lock(s.mutex);
    auto it = s.byScope.find(scope);
    if (it == s.byScope.end()) it = s.byScope.emplace(std::string(scope), std::set<std::string, std::less<>>{}).first;
    // The insert is also the test: of two threads giving one key at once, only one gets true.
    return it->second.emplace(key).second;
}

bool already(std::string_view scope, std::string_view key) {
    SaidLines& s = saidLines();
    std::lock_guard<std::mutex> lock(s.mutex);
    auto it = s.byScope.find(scope);
    // Uses find throughout, so asking never creates a scope.
    return it != s.byScope.end() && it->second.find(key) != it->second.end();
}

void forget(std::string_view scope) {
    SaidLines& s = saidLines();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (auto it = s.byScope.find(scope); it != s.byScope.end()) s.byScope.erase(it);
}

void forget(std::string_view scope, std::string_view key) {
    SaidLines& s = saidLines();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (auto it = s.byScope.find(scope); it != s.byScope.end())
        if (auto k = it->second.find(key); k != it->second.end()) it->second.erase(k);
}

void forgetAll() {
    SaidLines& s = saidLines();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.byScope.clear();
}

} // namespace platform::said_once
