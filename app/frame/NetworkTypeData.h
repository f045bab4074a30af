#pragma once

#include <cstdint>

namespace mirova {

enum class NetworkType : std::int32_t { Offline = 0, Online = 1 };

// The app's online/offline flag. It starts online; a state may switch it to
// offline, and nothing switches it back.
class NetworkTypeData {
public:
    static constexpr NetworkType DEFAULT_TYPE = NetworkType::Online;

    NetworkTypeData() = default;

    bool IsOffline() const { return networkType == NetworkType::Offline; }
    void SwitchToOffline() { networkType = NetworkType::Offline; }
    NetworkType GetValue() const { return networkType; }

private:
    NetworkType networkType = DEFAULT_TYPE;
};

}  // namespace mirova
