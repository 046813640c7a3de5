// TStr: the program's text type, an immutable reference-counted byte string.
// Texts inside the program are Windows-1251 bytes; TStr neither knows nor
// checks the code page, it only stores bytes. Copies share one buffer, so a
// TData can be copied along a link without copying its text. Single-threaded
// by design (the whole program runs on the GUI thread): the count is not atomic.
#pragma once

#include <cstddef>
#include <cstring>
#include <iosfwd>
#include <string>
#include <string_view>

class TStr {
  public:
    TStr() noexcept = default;
    TStr(const char* text) : TStr(std::string_view(text ? text : "")) {}
    TStr(std::string_view text);
    TStr(const char* data, std::size_t size) : TStr(std::string_view(data, size)) {}
    TStr(const std::string& text) : TStr(std::string_view(text)) {}

    TStr(const TStr& other) noexcept : Rep(other.Rep) {
        if (Rep)
            ++Rep->Refs;
    }
    TStr(TStr&& other) noexcept : Rep(other.Rep) { other.Rep = nullptr; }
    TStr& operator=(const TStr& other) noexcept {
        TRep* const shared = other.Rep; // other may be *this
        if (shared)
            ++shared->Refs;
        Release();
        Rep = shared;
        return *this;
    }
    TStr& operator=(TStr&& other) noexcept {
        if (this != &other) {
            Release();
            Rep = other.Rep;
            other.Rep = nullptr;
        }
        return *this;
    }
    ~TStr() { Release(); }

    std::size_t size() const noexcept { return Rep ? Rep->Size : 0; }
    bool empty() const noexcept { return size() == 0; }
    // Never null; the empty text points at a static "".
    const char* data() const noexcept { return Rep ? Rep->Bytes() : ""; }
    char operator[](std::size_t i) const noexcept { return data()[i]; }
    std::string_view view() const noexcept { return {data(), size()}; }
    operator std::string_view() const noexcept { return view(); }
    std::string str() const { return std::string(view()); }

    // How many TStr share this buffer (0 for the empty text); for tests.
    std::size_t RefCount() const noexcept { return Rep ? Rep->Refs : 0; }

    // One comparison serves TStr, string_view and literals alike.
    friend bool operator==(const TStr& a, std::string_view b) noexcept { return a.view() == b; }

  private:
    // The bytes (Size of them plus a terminating zero) follow the header in
    // the same allocation.
    struct TRep {
        std::size_t Refs;
        std::size_t Size;
        char* Bytes() noexcept { return reinterpret_cast<char*>(this + 1); }
    };
    // Inline: every copy of a TData ends here, and most only drop a count.
    void Release() noexcept {
        if (Rep && --Rep->Refs == 0)
            Free(Rep);
        Rep = nullptr;
    }
    static void Free(TRep* rep) noexcept;

    TRep* Rep = nullptr;
};

// Writes the bytes as they are (for diagnostics and test messages). A
// template, so that a program which never prints a TStr to a stream does not
// link the stream and locale library (most of a static program's size).
template <class Traits>
std::basic_ostream<char, Traits>& operator<<(std::basic_ostream<char, Traits>& out, const TStr& s) {
    return out << s.view();
}
