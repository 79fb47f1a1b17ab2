/*
 * Finds a store page by the number its banner carries and passes addresses on to the platform,
 * turning away an empty one first.
 */
#include "frontend/WebLinks.h"

#include <array>
#include <string>

#include "BuildSettings.h"
#include "platform/system/OpenUrl.h"

namespace tundra {
namespace {

struct StorePageRow {
    int no;
    const char* url;
};
// The numbers jump from 7 to 201, so StorePage compares them row by row instead of using them as
// an index. A new page needs only a new row.
constexpr std::array<StorePageRow, 12> kStorePages = {{
    {1, BuildSettings::STORE_PAGE_1},
    {2, BuildSettings::STORE_PAGE_2},
    {3, BuildSettings::STORE_PAGE_3},
    {4, BuildSettings::STORE_PAGE_4},
    {5, BuildSettings::STORE_PAGE_5},
    {6, BuildSettings::STORE_PAGE_6},
    {7, BuildSettings::STORE_PAGE_7},  // this game's own page
    {201, BuildSettings::STORE_PAGE_201},
    {202, BuildSettings::STORE_PAGE_202},
    {203, BuildSettings::STORE_PAGE_203},
    {204, BuildSettings::STORE_PAGE_204},
    {205, BuildSettings::STORE_PAGE_205},
}};

}  // namespace

bool WebLinks::Open(std::string_view url) {
    if (url.empty()) return false;
    return platform::OpenUrl(std::string(url));
}

std::string_view WebLinks::StorePage(int no) {
    for (const StorePageRow& row : kStorePages)
        if (row.no == no) return row.url;
    return BuildSettings::STORE_PAGE_DEFAULT;
}

}  // namespace tundra
