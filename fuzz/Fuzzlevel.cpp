// Any bytes as a level file's last line: descrambling and reading never fail unsafely, the
// scrambling undoes itself, and a level read back from its own text, in either layout, keeps its pieces.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "flow/EncryptorDecryptor.h"
#include "flow/LevelFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view raw(reinterpret_cast<const char*>(data), size);
    const std::string plain = vl::EncryptorDecryptor::EncryptDecrypt(raw);
    if (vl::EncryptorDecryptor::EncryptDecrypt(vl::EncryptorDecryptor::EncryptDecrypt(plain)) != plain) std::abort();
    for (const std::string_view text : {raw, std::string_view(plain)}) {
        const vl::level::Document doc = vl::level::Parse(text);
        for (const auto layout : {vl::level::Layout::OneLine, vl::level::Layout::FieldPerLine}) {
            const vl::level::Document again = vl::level::Parse(vl::level::Format(doc, layout));
            if (again.pieces.size() != doc.pieces.size()) std::abort();
            for (std::size_t i = 0; i < doc.pieces.size(); ++i)
                if (again.pieces[i].kind != doc.pieces[i].kind || again.pieces[i].position != doc.pieces[i].position)
                    std::abort();
        }
    }
    return 0;
}
