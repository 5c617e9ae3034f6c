#pragma once
// Runs the tessarel binary headless in a temporary folder, the way the README's commands do, and
// reads what it wrote: its exit status, its standard error, PNG sizes and JSON files.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "tests/TestSupport.h"

namespace binary_test {

namespace fs = std::filesystem;
using nlohmann::json;

// Runs of the binary, for any fixture.
class BinaryRunner {
public:
    // Runs tessarel in the temporary folder (so the script's relative names land there); returns its
    // exit status and keeps its standard error. `launch` comes before the program (xvfb-run for a
    // window), `display` is how it shows its picture.
    int Run(const std::string& script, const std::string& extra = "", const std::string& launch = "",
            const std::string& display = "--headless") {
        std::ofstream(m_dir / "run.script") << script;
        return RunWith(display + " --data-dir data --script run.script " + extra, launch);
    }
    // Runs tessarel with just these arguments, the same way.
    int RunWith(const std::string& arguments, const std::string& launch = "") {
        const std::string command = "cd '" + m_dir.string() + "' && " + launch + " '" + TESSAREL_BINARY + "' " +
                                    arguments + " >stdout.txt 2>stderr.txt";
        const int status = std::system(command.c_str());
        std::ifstream err(m_dir / "stderr.txt");
        std::stringstream text;
        text << err.rdbuf();
        stderrText = text.str();
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    fs::path File(const std::string& name) const { return m_folder.Path() / name; }

    test_support::TemporaryFolder m_folder;
    const fs::path& m_dir = m_folder.Path();
    std::string stderrText;
};

class BinaryRun : public ::testing::Test, protected BinaryRunner {
protected:
    using BinaryRunner::Run;  // not the test's own
};

// Width and height from a PNG's header chunk.
inline bool PngSize(const fs::path& path, uint32_t& width, uint32_t& height) {
    std::ifstream in(path, std::ios::binary);
    unsigned char header[24] = {};
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return false;
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (std::memcmp(header, signature, 8) != 0 || std::memcmp(header + 12, "IHDR", 4) != 0) return false;
    width = (uint32_t(header[16]) << 24) | (uint32_t(header[17]) << 16) | (uint32_t(header[18]) << 8) | header[19];
    height = (uint32_t(header[20]) << 24) | (uint32_t(header[21]) << 16) | (uint32_t(header[22]) << 8) | header[23];
    return true;
}

inline json ReadJson(const fs::path& path) {
    std::ifstream in(path);
    return json::parse(in, nullptr, /*allow_exceptions=*/false);
}


}  // namespace binary_test
