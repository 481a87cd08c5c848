// The line end the program writes into its text files (declaration, report, log): CR LF on
// Windows, LF elsewhere.
#pragma once

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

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

// The lines of a text file the program wrote (the report, the log), without their line ends
// of either platform.
inline std::vector<std::string> text_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

}  // namespace fixture
