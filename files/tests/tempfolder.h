/*
 * Test helpers for the files tests. TempFolder makes a unique folder under the system's temporary
 * folder when it is built and deletes it, with everything in it, when it goes out of scope. The
 * free functions write, read, list and split files inside it as plain strings. Tests build paths
 * with operator/ and check results with these helpers.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <stdlib.h>

namespace ombrevast::files::testing {

// A fresh folder under the system's temporary folder, removed with all it holds.
class TempFolder {
public:
    TempFolder() {
        const std::string base =
            (std::filesystem::temp_directory_path() / "ombrevast-files-XXXXXX");
        // mkdtemp overwrites the trailing XXXXXX in place, so the template is copied into a
        // writable, NUL-terminated buffer.
        std::vector<char> name(base.begin(), base.end());
        name.push_back('\0');
        // mkdtemp returns null on failure; throwing here keeps a test from running without its
        // folder.
        if (::mkdtemp(name.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        m_path = name.data();
    }
    // Not copyable, because each copy would delete the same folder.
    TempFolder(const TempFolder &) = delete;
    TempFolder &operator=(const TempFolder &) = delete;
    ~TempFolder() {
        // Removal errors are ignored because a throwing destructor would terminate the test during
        // stack unwinding.
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }

    const std::string &path() const { return m_path; }
    std::string operator/(const std::string &name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

inline std::string readFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    // If the file cannot be opened, the iterators start at end-of-file and the result is empty.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeFile(const std::string &path, const std::string &content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

// The names in a folder, sorted.
inline std::vector<std::string> listFolder(const std::string &path) {
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(path))
        names.push_back(entry.path().filename().string());
    // Sorted because directory_iterator yields entries in no fixed order.
    std::sort(names.begin(), names.end());
    return names;
}

inline std::vector<std::string> lines(const std::string &text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    // getline drops each newline, and a trailing newline adds no empty last line.
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

} // namespace ombrevast::files::testing
