/*
 * Puts the caller's reason into one fixed Dutch sentence and ends it.
 */
#include "xlsx/append_package.h"

namespace xlsx::append {

std::string damaged_template(std::string_view what) {
    return "Het printsjabloon is beschadigd: " + std::string(what) + ".";
}

}  // namespace xlsx::append
