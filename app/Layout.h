// The fixed layout of the calculator window as one constant table: every
// control of the main window in the order the scheme creates it, with its
// kind, rectangle (client coordinates of the main window), font and text.
// The scheme builds the window from it and the end-to-end tests find the
// controls by it. Plain data: no toolkit, no components.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

enum class TLayoutKind : std::uint8_t { Edit, Button, Label, Picture };

struct TLayoutFont {
    const char* Name;
    std::uint8_t Size;    // points
    std::uint8_t Charset; // 1 the default set, 204 Cyrillic
};

struct TLayoutEntry {
    const char* Name; // the component's name in the scheme
    TLayoutKind Kind;
    std::int32_t Left, Top, Width, Height; // a label replaces Width and Height by its text's size
    TLayoutFont Font;
    // Windows-1251. Label and button: the caption; edit box: TagText;
    // picture: the bitmap resource's name.
    const char* Text;
};

// The main window: outer rectangle on the screen, caption (Windows-1251).
inline constexpr std::int32_t kMainFormLeft = 0;
inline constexpr std::int32_t kMainFormTop = 0;
inline constexpr std::int32_t kMainFormWidth = 917;
inline constexpr std::int32_t kMainFormHeight = 748;
// "Расчёт выпрямителя"
inline constexpr const char* kMainFormCaption =
    "\xD0\xE0\xF1\xF7\xB8\xF2 \xE2\xFB\xEF\xF0\xFF\xEC\xE8\xF2\xE5\xEB\xFF";
inline constexpr const char* kMainFormIcon = "ICON0";

inline constexpr TLayoutFont kEditFont{"MS Sans Serif", 8, 1};
inline constexpr TLayoutFont kButtonFont{"MS Sans Serif", 12, 1};
inline constexpr TLayoutFont kLabelFont{"MS Sans Serif", 10, 1};
inline constexpr TLayoutFont kTitleFont{"Arial", 24, 204};
inline constexpr TLayoutFont kPictureFont{"MS Sans Serif", 8, 1};

inline constexpr std::size_t kLayoutCount = 28;

// clang-format off
inline constexpr std::array<TLayoutEntry, kLayoutCount> kLayout = {{
    // "пульс", "частота", "ток", "напряжение"
    {"EditRipple",           TLayoutKind::Edit,    285, 200,  90, 20, kEditFont, "\xEF\xF3\xEB\xFC\xF1"},
    {"EditFrequency",        TLayoutKind::Edit,    285, 260,  90, 20, kEditFont, "\xF7\xE0\xF1\xF2\xEE\xF2\xE0"},
    {"EditCurrent",          TLayoutKind::Edit,    285, 320,  90, 20, kEditFont, "\xF2\xEE\xEA"},
    {"EditVoltage",          TLayoutKind::Edit,    285, 140,  90, 20, kEditFont, "\xED\xE0\xEF\xF0\xFF\xE6\xE5\xED\xE8\xE5"},
    // "Расчёт"
    {"ButtonCalc",           TLayoutKind::Button,  395, 400, 130, 35, kButtonFont, "\xD0\xE0\xF1\xF7\xB8\xF2"},
    // empty, "ток д", "напр д", "напр к"
    {"EditCapacitance",      TLayoutKind::Edit,    700, 260,  90, 20, kEditFont, ""},
    {"EditDiodeCurrent",     TLayoutKind::Edit,    700, 200,  90, 20, kEditFont, "\xF2\xEE\xEA \xE4"},
    {"EditDiodeVoltage",     TLayoutKind::Edit,    700, 140,  90, 20, kEditFont, "\xED\xE0\xEF\xF0 \xE4"},
    {"EditCapacitorVoltage", TLayoutKind::Edit,    700, 320,  90, 20, kEditFont, "\xED\xE0\xEF\xF0 \xEA"},
    // "Амплитуда входного напряжения"
    {"LabelVoltage",         TLayoutKind::Label,    40, 140, 236, 20, kLabelFont,
     "\xC0\xEC\xEF\xEB\xE8\xF2\xF3\xE4\xE0 \xE2\xF5\xEE\xE4\xED\xEE\xE3\xEE \xED\xE0\xEF\xF0\xFF\xE6\xE5\xED\xE8\xFF"},
    // "Пульсации"
    {"LabelRipple",          TLayoutKind::Label,   155, 205,  76, 20, kLabelFont, "\xCF\xF3\xEB\xFC\xF1\xE0\xF6\xE8\xE8"},
    // "Частота тока"
    {"LabelFrequency",       TLayoutKind::Label,   145, 265,  91, 20, kLabelFont, "\xD7\xE0\xF1\xF2\xEE\xF2\xE0 \xF2\xEE\xEA\xE0"},
    // "Выходной ток"
    {"LabelCurrent",         TLayoutKind::Label,   145, 325,  93, 20, kLabelFont, "\xC2\xFB\xF5\xEE\xE4\xED\xEE\xE9 \xF2\xEE\xEA"},
    // Units: Cyrillic "В", "%", "Гц", "А", "В", "А", "В", "мкФ"
    {"UnitVoltage",          TLayoutKind::Label,   395, 145,  13, 20, kLabelFont, "\xC2"},
    {"UnitRipple",           TLayoutKind::Label,   395, 200,  16, 20, kLabelFont, "%"},
    {"UnitFrequency",        TLayoutKind::Label,   395, 265,  19, 20, kLabelFont, "\xC3\xF6"},
    {"UnitCurrent",          TLayoutKind::Label,   395, 325,  13, 20, kLabelFont, "\xC0"},
    {"UnitCapacitorVoltage", TLayoutKind::Label,   820, 320,  13, 20, kLabelFont, "\xC2"},
    {"UnitDiodeCurrent",     TLayoutKind::Label,   820, 205,  13, 20, kLabelFont, "\xC0"},
    {"UnitDiodeVoltage",     TLayoutKind::Label,   820, 145,  13, 20, kLabelFont, "\xC2"},
    {"UnitCapacitance",      TLayoutKind::Label,   820, 265,  31, 20, kLabelFont, "\xEC\xEA\xD4"},
    // "Напряжение конденсатора"
    {"LabelCapacitorVoltage", TLayoutKind::Label,  500, 325, 182, 20, kLabelFont,
     "\xCD\xE0\xEF\xF0\xFF\xE6\xE5\xED\xE8\xE5 \xEA\xEE\xED\xE4\xE5\xED\xF1\xE0\xF2\xEE\xF0\xE0"},
    // "Ток диодов"
    {"LabelDiodeCurrent",    TLayoutKind::Label,   595, 205,  79, 20, kLabelFont, "\xD2\xEE\xEA \xE4\xE8\xEE\xE4\xEE\xE2"},
    // "Напряжение диодов"
    {"LabelDiodeVoltage",    TLayoutKind::Label,   540, 145, 137, 20, kLabelFont,
     "\xCD\xE0\xEF\xF0\xFF\xE6\xE5\xED\xE8\xE5 \xE4\xE8\xEE\xE4\xEE\xE2"},
    // "Ёмкость конденсатора, не менее"
    {"LabelCapacitance",     TLayoutKind::Label,   470, 265, 220, 20, kLabelFont,
     "\xA8\xEC\xEA\xEE\xF1\xF2\xFC \xEA\xEE\xED\xE4\xE5\xED\xF1\xE0\xF2\xEE\xF0\xE0, \xED\xE5 \xEC\xE5\xED\xE5\xE5"},
    {"Schematic",            TLayoutKind::Picture, 335, 475, 260, 125, kPictureFont, "BITMAP0"},
    // "Расчёт выпрямителя"
    {"LabelTitle",           TLayoutKind::Label,   315,  45, 322, 41, kTitleFont,
     "\xD0\xE0\xF1\xF7\xB8\xF2 \xE2\xFB\xEF\xF0\xFF\xEC\xE8\xF2\xE5\xEB\xFF"},
    // "Упрощённый расчёт мостового выпрямителя"
    {"LabelCredit",          TLayoutKind::Label,   295, 620, 337, 20, kLabelFont,
     "\xD3\xEF\xF0\xEE\xF9\xB8\xED\xED\xFB\xE9 \xF0\xE0\xF1\xF7\xB8\xF2 \xEC\xEE\xF1\xF2\xEE\xE2\xEE\xE3\xEE "
     "\xE2\xFB\xEF\xF0\xFF\xEC\xE8\xF2\xE5\xEB\xFF"},
}};
// clang-format on

// The entry of that name, or nullptr.
const TLayoutEntry* FindLayoutEntry(std::string_view name);
