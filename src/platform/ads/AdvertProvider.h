// What the game asks of an advertising service: start it, load adverts ahead of time and show them.
// Callbacks arrive on the main thread.
#pragma once

#include <functional>
#include <string>

namespace vl {

enum class AdvertKind { Interstitial, Rewarded };

struct AdvertCallbacks {
    std::function<void()> onReward;  // rewarded adverts only, once, before onClosed
    std::function<void()> onClosed;  // always, once, when the advert is gone (shown or failed)
};

class AdvertProvider {
public:
    virtual ~AdvertProvider() = default;

    virtual void Initialize() = 0;
    [[nodiscard]] virtual bool IsInitialized() const = 0;
    virtual void Load(AdvertKind kind) = 0;
    [[nodiscard]] virtual bool IsLoaded(AdvertKind kind) const = 0;
    // Shows a loaded advert; false when none is loaded (nothing is shown and no callback runs).
    virtual bool Show(AdvertKind kind, AdvertCallbacks callbacks) = 0;
    [[nodiscard]] virtual bool IsShowing() const = 0;
};

}  // namespace vl
