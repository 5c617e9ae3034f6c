#include "platform/core/SharedText.h"

#include <functional>
#include <mutex>
#include <set>

namespace platform {

const std::string* SharedText::Empty() {
    static const std::string* empty = &Intern({});
    return empty;
}

SharedText SharedText::Untagged() {
    static const SharedText untagged(std::string_view("Untagged"));
    return untagged;
}

const std::string& SharedText::Intern(std::string_view text) {
    // A set's elements never move, so the pointers objects keep stay good for the whole run.
    static std::set<std::string, std::less<>> texts;
    static std::mutex lock;
    std::lock_guard<std::mutex> guard(lock);
    auto it = texts.find(text);
    if (it == texts.end()) it = texts.emplace(text).first;
    return *it;
}

}  // namespace platform
