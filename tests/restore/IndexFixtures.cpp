/*
 * Builds fixtures for the index tests: index text made of a header line plus one entry line per
 * name, zip archives written through libzip, and raw file writes and reads. indexText passes each
 * name to entryLine with an empty origin, and the single-entry writeArchive forwards to the vector
 * form. Failures raise gtest assertions, so these helpers must run inside a test.
 */
#include "IndexFixtures.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <fstream>
#include <sstream>

namespace restoretest {

std::string entryLine(const std::string& name, const std::string& origin) {
    // A name ending in a backslash counts as a folder and gets "1", "0" and "1" in the type, size
    // and fifth fields; any other name gets "2", "1234" and "2".
    const bool folder = !name.empty() && name.back() == '\\';
    return std::string(folder ? "1" : "2") + "\t" + name + "\t" + origin + "\t" +
           (folder ? "0" : "1234") + "\t" + (folder ? "1" : "2") + "\t20091130080100\t\t\t\t1\r\n";
}

std::string indexText(const std::string& jobName, const std::vector<std::string>& names) {
    // The name count fills both the third and ninth fields, so the three default names give "3" in
    // each.
    std::string text = "VORKAN2.0\t" + jobName + "\t" + std::to_string(names.size()) +
                       "\t1234\t0\t20091201103000\t0\t0\t" + std::to_string(names.size()) +
                       "\t1\r\n";
    for (const std::string& name : names)
        text += entryLine(name);
    return text;
}

void writeArchive(const std::string& path, const std::string& entryName, const std::string& content,
                  Encryption encryption, const std::string& password) {
    writeArchive(path, {{entryName, content}}, encryption, password);
}

void writeArchive(const std::string& path, const std::vector<ArchiveEntry>& entries,
                  Encryption encryption, const std::string& password) {
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr);
    for (const ArchiveEntry& entry : entries) {
        // libzip does not copy or free this buffer and reads it only at zip_close, so the entries
        // must outlive that call.
        zip_source_t* source =
            zip_source_buffer(archive, entry.content.data(), entry.content.size(), 0);
        ASSERT_NE(source, nullptr);
        const zip_int64_t index =
            zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        ASSERT_GE(index, 0);
        ASSERT_EQ(
            zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 9),
            0);
        if (encryption != Encryption::None) {
            const zip_uint16_t method =
                encryption == Encryption::Aes256 ? ZIP_EM_AES_256 : ZIP_EM_TRAD_PKWARE;
            ASSERT_EQ(zip_file_set_encryption(archive, static_cast<zip_uint64_t>(index), method,
                                              password.c_str()),
                      0);
        }
    }
    // The archive reaches disk only here, and libzip's error text is shown if closing fails.
    ASSERT_EQ(zip_close(archive), 0) << zip_strerror(archive);
}

void writeBytes(const std::string& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    ASSERT_TRUE(out.good());
}

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

} // namespace restoretest
