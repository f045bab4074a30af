#include "app/home/HomeDataProvider.h"

namespace mirova {

namespace {
std::unique_ptr<HomeDataProvider>& Slot() {
    static std::unique_ptr<HomeDataProvider> instance;
    return instance;
}
}  // namespace

HomeDataProvider& HomeDataProvider::Instance() {
    auto& slot = Slot();
    if (!slot) slot.reset(new HomeDataProvider());
    return *slot;
}

void HomeDataProvider::Destroy() {
    auto& slot = Slot();
    if (!slot) return;
    slot->subscriptions.Dispose();
    slot.reset();
}

HomeDataProvider::HomeDataProvider()
    : homeMenuType(std::make_shared<const mirova::HomeMenuType>(mirova::HomeMenuType::InstanceForDefault())),
      previousHomeMenuType(mirova::HomeMenuType::InstanceForDefault()) {
    // Consecutive pairs of the menu: the first delivery is the starting value,
    // each later one records the menu it replaced.
    auto last = std::make_shared<std::shared_ptr<const mirova::HomeMenuType>>();
    homeMenuType
        .Subscribe([this, last](const std::shared_ptr<const mirova::HomeMenuType>& value) {
            if (*last) previousHomeMenuType = **last;
            *last = value;
        })
        .AddTo(subscriptions);
}

HomeDataProvider::~HomeDataProvider() {
    subscriptions.Dispose();
}

}  // namespace mirova
