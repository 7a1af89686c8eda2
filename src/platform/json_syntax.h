// How the readers of JSON files (the preferences store, the content reader) tell a syntax error.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace fm {

// "line 3, column 7: syntax error while parsing value - invalid literal; last read: "tru"": the parser's
// message from the place on, with the text it last read quoted as every message quotes input (an
// unterminated string of megabytes would otherwise be repeated whole).
std::string JsonSyntaxError(const nlohmann::detail::exception& error, const std::string& lastRead);

}  // namespace fm
