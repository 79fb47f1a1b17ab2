/*
 * Aligns the rows' top with their parent's.
 */
#include "aids/WarpRows.h"

#include "platform/core/SceneObject.h"

namespace tundra {

void WarpRows::Pin() {
    const platform::SceneObject* content = Object()->Parent();
    if (!content) return;
    // Content 600 and rows 400 give 100: both tops at 300.
    Object()->Local().position.y = (content->Local().size.y - Object()->Local().size.y) / 2;
}

}  // namespace tundra
