/*
 * Keeps one provider for the whole program and creates the local one on demand.
 */
#include "platform/ads/Adverts.h"

#include "platform/ads/LocalAdvertProvider.h"

namespace vl {

namespace {

std::unique_ptr<AdvertProvider>& Provider() {
    static std::unique_ptr<AdvertProvider> provider;
    return provider;
}

}  // namespace

// Replaces and destroys the previous provider, so references from Current end here.
void Adverts::SetProvider(std::unique_ptr<AdvertProvider> provider) { Provider() = std::move(provider); }

AdvertProvider& Adverts::Current() {
    if (!Provider()) Provider() = std::make_unique<LocalAdvertProvider>();
    return *Provider();
}

}  // namespace vl
