// The program's message string table as data: id -> English text. The error
// module reads it at start-up; a Windows build may load the same ids from a
// real string table instead. Plain data, no dependencies.
#pragma once

#include <cstdint>

struct TMessageRec {
    std::uint16_t Id;
    const char* Text;
};

// The text of id, or nullptr when the table has none.
const char* MessageText(std::uint16_t id);

// The whole table, sorted by id; for tests.
const TMessageRec* MessageTable(int& count);
