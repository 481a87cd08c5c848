// The line end the program writes into its text files (declaration, report, log): CR LF on
// Windows, LF elsewhere.
#pragma once

#include <string>
#include <string_view>

namespace fixture {

#ifdef _WIN32
inline constexpr std::string_view line_end = "\r\n";
#else
inline constexpr std::string_view line_end = "\n";
#endif

// `text` as the program writes it into a file: every LF becomes the platform's line end.
inline std::string platform_lines(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '\n')
            out.append(line_end);
        else
            out.push_back(c);
    }
    return out;
}

}  // namespace fixture
