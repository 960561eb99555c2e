// The language package's manifest ("manifest.json"), fetched from the network. Whatever decodes
// names only paths inside the package folder and sizes in range, and encodes to a manifest that
// decodes the same.
#include <QByteArray>

#include "app/package/PackageManifest.h"
#include "fuzz/FuzzChecks.h"

using namespace quendal;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const auto manifest = fuzz::decodedOrRefused([&] { return PackageManifest::decode(bytes); });
    if (!manifest)
        return 0;
    for (const auto &file : manifest->files) {
        fuzz::check(PackageManifest::isSafePath(file.path), "a manifest path outside the package folder");
        fuzz::check(file.bytes >= 0 && file.bytes <= PackageManifest::kMaxFileBytes, "a file size out of range");
    }
    fuzz::expectRoundTrip(*manifest, "manifest.json");
    return 0;
}
