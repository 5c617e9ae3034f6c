#pragma once
#include <string>
#include <string_view>

namespace platform {

// A text kept as a pointer into one process-wide set of every such text used so far, for the names
// and tags of objects and the ids of blocks: they come by the tens of thousands, their texts by the
// tens (most are copies of a few templates), so each keeps a pointer instead of a string of its own.
// Equal texts are the same pointer.
class SharedText {
public:
    SharedText() : m_text(Empty()) {}
    SharedText(std::string_view text) : m_text(&Intern(text)) {}
    SharedText(const std::string& text) : m_text(&Intern(text)) {}
    SharedText(const char* text) : m_text(&Intern(text)) {}
    // An object's tag until one is given.
    static SharedText Untagged();

    operator const std::string&() const { return *m_text; }
    const std::string& Str() const { return *m_text; }
    bool operator==(const SharedText& other) const { return m_text == other.m_text; }
    bool operator==(std::string_view other) const { return *m_text == other; }
    bool operator==(const std::string& other) const { return *m_text == other; }
    bool operator==(const char* other) const { return *m_text == other; }

private:
    static const std::string& Intern(std::string_view text);
    static const std::string* Empty();
    const std::string* m_text;
};

}  // namespace platform
