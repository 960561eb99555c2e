/*
 * Loads one named content fixture whole into a string, and throws when it cannot be opened.
 */
#pragma once
// Reading the course content fixtures of tests/data/content.
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include "QuendalPaths.h"

namespace quendal::fixtures {

inline std::string readContentFixture(const std::string &name)
{
    // Binary mode keeps the line endings and UTF-8 bytes as stored.
    std::ifstream in(std::string(QUENDAL_TEST_DATA_DIR) + "/content/" + name, std::ios::binary);
    if (!in)
        throw std::runtime_error("missing fixture " + name);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace quendal::fixtures
