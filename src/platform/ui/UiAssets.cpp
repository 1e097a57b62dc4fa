/*
 * Replaces the asset root and advances the counter that caches compare.
 */
#include "platform/ui/UiAssets.h"

namespace sq {

void UiAssets::SetRoot(const AssetRoot* root) {
    root_ = root;
    ++generation_;
}

}  // namespace sq
