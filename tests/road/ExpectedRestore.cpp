/*
 * Works out from a backed-up item's source the tree a restore should give back, with its entry and
 * byte counts, noting each entry left out with its reason. expectedFrom fingerprints a lone file
 * directly; for a folder it hands a Walk the rules and the result, whose folder and entry methods
 * recurse into each other, and then adds the top folder's own key when that folder stays.
 */
#include "ExpectedRestore.h"

#include "tests/restore/TreeFingerprint.h"

#include "job/plan/DiscPath.h"

#include <sys/stat.h>

#include <algorithm>

namespace roadtest {

namespace fs = std::filesystem;

namespace {

class Walk {
public:
    Walk(const ItemRules& rules, ExpectedRestore& out) : rules_(rules), out_(out) {}

    // Adds the folder's kept entries under `prefix`; true when something below it is kept
    // (a file, or a folder that stays).
    bool folder(const fs::path& source, const std::string& prefix) {
        std::vector<fs::path> children;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(source, ec))
            children.push_back(entry.path());
        if (ec)
            out_.leftOut.push_back("unreadable folder: " + source.string());
        // Sorted so that the left-out entries come in a fixed order whatever order the directory
        // gives.
        std::sort(children.begin(), children.end());
        bool kept = false;
        // entry is called before the ||, so every child is visited even once kept is already true.
        for (const fs::path& child : children)
            kept = entry(child, prefix) || kept;
        return kept;
    }

private:
    bool entry(const fs::path& source, const std::string& prefix) {
        ++out_.entries;
        const std::string name = source.filename().string();
        const std::string path = prefix + name;
        struct stat st {};
        if (::lstat(source.c_str(), &st) != 0) {
            out_.leftOut.push_back("gone: " + source.string());
            return false;
        }
        if (S_ISLNK(st.st_mode)) {
            struct stat target {};
            // stat follows the link: a broken link or one to a folder is left out, and a link to a
            // file is taken with its target's size.
            if (::stat(source.c_str(), &target) != 0 || !S_ISREG(target.st_mode)) {
                out_.leftOut.push_back("link not followed: " + source.string());
                return false;
            }
            st = target;
        }
        if (!S_ISDIR(st.st_mode) && !S_ISREG(st.st_mode)) {
            out_.leftOut.push_back("neither file nor folder: " + source.string());
            return false;
        }
        // Checked before any recursion, so nothing below a folder with such a name is counted,
        // fingerprinted or listed.
        if (!job::discpath::isIndexableName(name)) {
            out_.leftOut.push_back("name the index cannot hold: " + source.string());
            out_.unindexable.push_back(source.string());
            return false;
        }
        if (S_ISREG(st.st_mode)) {
            out_.bytes += st.st_size;
            out_.tree[path] = restoretest::fileFingerprint(source.string());
            return true;
        }
        const bool kept = folder(source, path + "/");
        // A kept folder becomes a key ending in "/" with an empty fingerprint; an empty one stays
        // only when empty folders are not excluded.
        if (kept || !rules_.excludeEmptyFolders) {
            out_.tree[path + "/"] = "";
            return true;
        }
        out_.leftOut.push_back("empty folder: " + source.string());
        return false;
    }

    const ItemRules& rules_;
    ExpectedRestore& out_;
};

} // namespace

ExpectedRestore expectedFrom(const fs::path& item, const ItemRules& rules) {
    ExpectedRestore out;
    if (!fs::is_directory(item)) {
        out.tree[item.filename().string()] = restoretest::fileFingerprint(item.string());
        out.bytes = static_cast<long long>(fs::file_size(item));
        return out;
    }
    // With keepTopFolder, a folder "Data" gives keys "Data/x" and its own "Data/"; without it,
    // keys start at its contents.
    const std::string prefix = rules.keepTopFolder ? item.filename().string() + "/" : "";
    const bool kept = Walk(rules, out).folder(item, prefix);
    if (rules.keepTopFolder && (kept || !rules.excludeEmptyFolders))
        out.tree[prefix] = "";
    return out;
}

} // namespace roadtest
