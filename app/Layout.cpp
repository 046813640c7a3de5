/*
 * Looks up a control's row in kLayout by exact name.
 */
#include "app/Layout.h"

const TLayoutEntry* FindLayoutEntry(std::string_view name) {
    for (const TLayoutEntry& e : kLayout)
        if (name == e.Name)
            return &e;
    return nullptr;
}
