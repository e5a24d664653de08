#pragma once
// Native source paths ("/" separators). Disc and index paths have their own helpers.

#include <string>
#include <string_view>

namespace job::nativepath {

// A full path: it begins with "/". Any other text would be read against the working folder.
inline bool isFull(std::string_view path) {
    return !path.empty() && path.front() == '/';
}

// Last component of `path`, trailing "/" ignored ("/" itself gives "").
std::string_view fileName(std::string_view path);

// The folder that holds `path` ("/" for a top-level entry, "" when there is none).
std::string parentFolder(std::string_view path);

// `folder` + "/" + `name`, without doubling a trailing "/".
std::string join(std::string_view folder, std::string_view name);

// `path` as valid UTF-8 for messages: malformed bytes become U+FFFD.
std::string displayText(std::string_view path);

} // namespace job::nativepath
