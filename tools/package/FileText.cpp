/*
 * Reads a file through its stream buffer, in binary mode so that no line ending is translated on
 * the way.
 */
#include "FileText.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace quendal::tools {

std::string fileText(const std::filesystem::path &file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + file.string());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace quendal::tools
