// The message table from the program's string table resource (language
// 1049), the Windows counterpart of resources/Messages.cpp: the .rc is made
// from that file, so both give the same texts. Each text is read once and
// kept for the life of the process.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "resources/Messages.h"
#include "text/Cp1251.h"

#include <array>
#include <string>

namespace {

constexpr std::uint16_t kFirstId = 65504;
constexpr int kCount = 32; // ids 65504..65535: two blocks of sixteen

// A string table block holds sixteen counted UTF-16 strings.
std::u16string ReadString(std::uint16_t id) {
    const WORD lang = MAKELANGID(LANG_RUSSIAN, SUBLANG_DEFAULT);
    HRSRC res = FindResourceExW(nullptr, MAKEINTRESOURCEW(6), // RT_STRING
                                MAKEINTRESOURCEW(id / 16 + 1), lang);
    if (!res)
        res = FindResourceW(nullptr, MAKEINTRESOURCEW(id / 16 + 1), MAKEINTRESOURCEW(6));
    HGLOBAL mem = res ? LoadResource(nullptr, res) : nullptr;
    const auto* p = mem ? static_cast<const WORD*>(LockResource(mem)) : nullptr;
    if (!p)
        return {};
    const DWORD size = SizeofResource(nullptr, res) / sizeof(WORD);
    const WORD* end = p + size;
    for (int i = 0; i < id % 16; ++i) {
        if (p >= end)
            return {};
        p += 1 + *p;
    }
    if (p >= end || p + 1 + *p > end)
        return {};
    return std::u16string(reinterpret_cast<const char16_t*>(p + 1), *p);
}

struct Table {
    std::array<std::string, kCount> text;
    std::array<bool, kCount> present{};
    std::array<TMessageRec, kCount> recs{};
    int count = 0;
    Table() {
        for (int i = 0; i < kCount; ++i) {
            const auto id = static_cast<std::uint16_t>(kFirstId + i);
            const std::u16string s = ReadString(id);
            if (s.empty())
                continue;
            text[static_cast<std::size_t>(i)] = Utf16ToCp1251(s);
            present[static_cast<std::size_t>(i)] = true;
        }
        for (int i = 0; i < kCount; ++i)
            if (present[static_cast<std::size_t>(i)])
                recs[static_cast<std::size_t>(count++)] = {
                    static_cast<std::uint16_t>(kFirstId + i),
                    text[static_cast<std::size_t>(i)].c_str()};
    }
};

const Table& Get() {
    static const Table table;
    return table;
}

} // namespace

const char* MessageText(std::uint16_t id) {
    if (id < kFirstId)
        return nullptr;
    const Table& t = Get();
    const auto i = static_cast<std::size_t>(id - kFirstId);
    return t.present[i] ? t.text[i].c_str() : nullptr;
}

const TMessageRec* MessageTable(int& count) {
    const Table& t = Get();
    count = t.count;
    return t.recs.data();
}
