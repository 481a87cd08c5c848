#include "input/read_error.h"

#include "files/files.h"

namespace input {

std::string to_dutch(const CopyError& error, std::string_view copied_rows) {
    switch (error.fault) {
        case CopyFault::none: return {};
        case CopyFault::unreadable: return "Kan het tijdelijke bestand " + files::text(error.file) + " niet lezen.";
        case CopyFault::incomplete:
            return "Het tijdelijke bestand met de " + std::string(copied_rows) + " is onvolledig.";
    }
    return {};
}

}  // namespace input
