#include "platform/ui/Viewport.h"

#include <cmath>

namespace engine {

Viewport LetterboxViewport(int width, int height) {
    Viewport v;
    if (width <= 0 || height <= 0) return v;
    // 16:9 exactly when the window allows it; bars above and below, or left and right.
    if (static_cast<long long>(width) * 9 > static_cast<long long>(height) * 16) {
        v.height = height;
        v.width = static_cast<int>(std::lround(height * 16.0 / 9.0));
    } else {
        v.width = width;
        v.height = static_cast<int>(std::lround(width * 9.0 / 16.0));
    }
    v.x = (width - v.width) / 2;
    v.y = (height - v.height) / 2;
    return v;
}

}  // namespace engine
