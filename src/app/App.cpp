#include "app/App.h"

#include "app/AppOptions.h"
#include "app/Headless.h"
#include "app/Windowed.h"

namespace vl {

int RunApp(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
    const AppOptionsResult parsed = ParseAppOptions(args);
    if (!parsed.ok()) {
        err << "vaultline: " << parsed.error << '\n';
        return 2;
    }
    if (parsed.options.help) {
        out << AppUsage();
        return 0;
    }
    return parsed.options.headless ? RunHeadless(parsed.options, out, err) : RunWindowed(parsed.options);
}

}  // namespace vl
