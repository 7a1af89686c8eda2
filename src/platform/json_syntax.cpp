/*
 * Cuts a JSON parser exception's message down to its place and cause, and requotes the text last
 * read.
 */
#include "platform/json_syntax.h"

#include "platform/report.h"

namespace fm {

std::string JsonSyntaxError(const nlohmann::detail::exception& error, const std::string& lastRead) {
    std::string what = error.what();
    // "[json.exception.parse_error.101] parse error at line 3, column 7: ..." -> from "line".
    if (const auto at = what.find(" at line "); at != std::string::npos) what.erase(0, at + 4);
    // Everything from the first marker on is dropped, so the parser's own copy of the input goes.
    if (const auto at = what.find("; last read: '"); at != std::string::npos)
        what = what.substr(0, at) + "; last read: " + Quoted(lastRead);
    return what;
}

}  // namespace fm
