/*
 * Chooses the progress text, testing completion first; a progress of 0.256 is shown as 25.60
 * percent.
 */
#include "app/assets/AssetLoadingMessage.h"

#include <fmt/format.h>

namespace mirova {

std::string AssetLoadingMessage::GetLoadingMessage() const {
    if (isDone) return "ダウンロード完了";
    if (progress == 0.0f) return "ダウンロードファイルチェック中";
    return fmt::format("ダウンロード中({:.2f}%)", static_cast<double>(progress) * 100.0);
}

}  // namespace mirova
