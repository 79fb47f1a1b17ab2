#pragma once
#include <string_view>

namespace tundra {

// The web pages the front end opens. Every address is a build setting and empty by
// default: an unset address is no fault, the button simply does nothing.
class WebLinks {
public:
    // Hands a set address to the browser (which takes only http and https); false when
    // the address is unset or refused.
    static bool Open(std::string_view url);
    // The store page of the maker's game `no` (1 to 7, 201 to 205); any other number
    // gives the default page.
    static std::string_view StorePage(int no);
};

}  // namespace tundra
