#pragma once

#include <string>
#include <string_view>

namespace platform {

// The one record of what has been said in this run, so that a cause met again
// and again (a missing asset asked for every frame, a write refused at every
// save) gives its line once. Keys live in named scopes so that a part of the
// program can forget its own lines when it starts over; platform::resetStatics
// forgets them all. Safe from any thread: sounds decode off the main one.
namespace said_once {

// True the first time the key is given in its scope since the last reset,
// false every later time.
bool first(std::string_view scope, std::string_view key);

// Whether the key has been given in its scope (without giving it).
bool already(std::string_view scope, std::string_view key);

// Forgets the keys of one scope.
void forget(std::string_view scope);

// Forgets one key of a scope: the cause it stands for was mended, and its
// line is said again if it comes back.
void forget(std::string_view scope, std::string_view key);

// Forgets every key (part of platform::resetStatics).
void forgetAll();

} // namespace said_once

} // namespace platform
